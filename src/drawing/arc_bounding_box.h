// The axis-aligned box of a circular arc, decided by the quadrants of its two angles.
#pragma once

namespace vantok {

inline constexpr double DEG_TO_RAD = 0.017453292;  // used as written, not pi/180
inline constexpr double RAD_TO_DEG = 57.29578;

struct ArcBox {
  double minX, maxX, maxY, minY;
};

// The box of the arc running counter-clockwise from startAngle to endAngle (degrees).
// Returns false, leaving `box` unwritten, when an angle lies outside 0..360.
bool ArcBoundingBox(double cx, double cy, double r, double startAngle, double endAngle,
                    ArcBox& box);

}  // namespace vantok
