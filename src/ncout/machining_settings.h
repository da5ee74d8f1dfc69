// The machining settings: how the path is picked and how its NC program is written.
// They live in memory only; every run starts from these defaults.
#pragma once

#include <cstdint>
#include <string>

namespace vantok {

inline constexpr std::int16_t COORDINATES_RELATIVE = 0;
inline constexpr std::int16_t COORDINATES_ABSOLUTE = 1;
inline constexpr std::int16_t TOOL_ROUTER = 1;
inline constexpr std::int16_t TOOL_DRILL = 2;

struct MachiningSettings {
  std::int16_t coordinateMode = COORDINATES_RELATIVE;  // 0 relative, 1 absolute
  std::int16_t decimalPoint = 0;        // 0 scaled whole numbers, 1 numbers with a point
  std::int16_t digits = 2;              // digits after the point: 2 or 3
  std::int16_t tool = TOOL_ROUTER;      // 1 router, 2 drill
  double zDepth = 27.0;                 // drawing units, positive downward
  double previousZDepth = 27.0;         // the depth before the last change
  std::string circleDirection = "G02";  // "G02" or "G03", for full circles
  // The machining step whose program F9 writes next. The step-number dialog sets at most
  // the 32-bit maximum and F9 adds one at a time, so this never wraps around to the name of
  // an earlier step.
  std::int64_t stepNumber = 0;
};

}  // namespace vantok
