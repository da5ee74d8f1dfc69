// LinuxCNC's own interpreter, rs274 (Debian's linuxcnc-uspace), run on a program: whether it
// takes it, and the canonical moves it would send to the machine.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ncout/nc_writer.h"

namespace vantok::testrs274 {

struct CanonMove {
  enum Kind { Traverse, Feed, Arc } kind = Traverse;
  double x = 0, y = 0, z = 0;
  double cx = 0, cy = 0;  // arcs: the centre
  int rotation = 0;       // arcs: 1 counter-clockwise, -1 clockwise
};

struct Rs274Run {
  int status = -1;
  std::string messages;  // what it said besides "executing": its errors
  std::vector<CanonMove> moves;
};

// The rs274 program on the PATH, or nothing when LinuxCNC is not installed.
std::optional<std::string> FindRs274();

Rs274Run RunRs274(const std::string& rs274, const std::string& program);

// rs274 takes the program without a word of complaint and sends the machine the moves our
// interpreter reads, one for one, to the same places.
::testing::AssertionResult Rs274Agrees(const std::string& rs274, const NcProgram& program);

}  // namespace vantok::testrs274
