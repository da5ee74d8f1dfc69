// A small G-code interpreter for the dialect the NC writer emits, so tests can follow
// the tool through a program: G90/G91, G92, G00-G03 with I/J from the start, Z words,
// and numbers either with a point (drawing units) or scaled to whole output units.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vantok::testnc {

enum class Motion { Rapid, Feed, Clockwise, CounterClockwise };

// A position in whole output units (10^-digits drawing units), program coordinates.
struct Axes {
  std::int64_t x = 0, y = 0, z = 0;
  friend bool operator==(const Axes&, const Axes&) = default;
  friend void PrintTo(const Axes& a, std::ostream* os) {
    *os << "(" << a.x << ", " << a.y << ", " << a.z << ")";
  }
};

struct NcMove {
  int line = 0;  // 1-based line number in the program
  Motion motion = Motion::Rapid;
  Axes from, to;
  bool inPlane = false;       // the block names X or Y: a move in the plane, not only in Z
  std::int64_t i = 0, j = 0;  // arcs: centre minus start
};

struct NcRun {
  std::string error;  // empty when the program ran cleanly to M30 on its last line
  std::vector<NcMove> moves;
  Axes end;  // where the tool stands after the last block
};

// Runs the program text (CR LF line ends required). Numbers without a point count in
// units of 10^-digits; numbers with a point in drawing units and may carry at most
// `digits` fraction digits.
NcRun RunNcProgram(const std::string& text, int digits);

}  // namespace vantok::testnc
