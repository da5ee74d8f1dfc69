// The arc bounding box by the quadrants of the two angles: an arc that passes the top,
// left, bottom or right of its circle reaches that extreme, otherwise an end point is
// the edge of the box.
#include "drawing/arc_bounding_box.h"

#include <algorithm>
#include <cmath>

namespace vantok {
namespace {

// Quadrant ranges include both bounds, so 90, 180 and 270 belong to two quadrants.
bool InQuadrant(double angle, int quadrant) {
  const double low = 90.0 * (quadrant - 1);
  return angle >= low && angle <= low + 90.0;
}

}  // namespace

bool ArcBoundingBox(double cx, double cy, double r, double startAngle, double endAngle,
                    ArcBox& box) {
  const double s = startAngle * DEG_TO_RAD;
  const double e = endAngle * DEG_TO_RAD;
  const double xs = cx + r * std::cos(s);
  const double ys = cy + r * std::sin(s);
  const double xe = cx + r * std::cos(e);
  const double ye = cy + r * std::sin(e);
  const double left = cx - r;
  const double right = cx + r;
  const double bottom = cy - r;
  const double top = cy + r;

  // One row per case, in the order they are tested: start quadrant, end quadrant and the
  // box as minimum X, maximum X, minimum Y, maximum Y.
  struct Case {
    int startQuadrant, endQuadrant;
    double minX, maxX, minY, maxY;
  };
  // clang-format off
  const Case cases[16] = {
      {1, 1, xe, xs, ys, ye},                              //  1
      {1, 2, xe, xs, std::min(ys, ye), top},               //  2
      {1, 3, left, xs, ye, top},                           //  3
      {1, 4, left, std::max(xs, xe), bottom, top},         //  4
      {2, 2, xe, xs, ye, ys},                              //  5
      {2, 3, left, std::max(xs, xe), ye, ys},              //  6
      {2, 4, left, xe, bottom, ys},                        //  7
      {2, 1, left, right, bottom, std::max(ys, ye)},       //  8
      {3, 3, xs, xe, ye, ys},                              //  9
      {3, 4, xs, xe, bottom, std::max(ys, ye)},            // 10
      {3, 1, xs, right, bottom, ye},                       // 11
      {3, 2, std::min(xs, xe), right, bottom, top},        // 12
      {4, 4, xs, xe, ys, ye},                              // 13
      {4, 1, std::min(xs, xe), right, ys, ye},             // 14
      {4, 2, xe, right, ys, top},                          // 15
      {4, 3, left, right, std::min(ys, ye), top},          // 16
  };
  // clang-format on

  // Every matching case writes the box; on a shared bound the last match decides.
  bool matched = false;
  for (const Case& c : cases) {
    if (!InQuadrant(startAngle, c.startQuadrant) || !InQuadrant(endAngle, c.endQuadrant)) {
      continue;
    }
    matched = true;
    if (c.startQuadrant == c.endQuadrant && !(endAngle > startAngle)) {
      // Both ends in one quadrant with the end not after the start: the arc runs nearly
      // the whole way round, so it reaches all four extremes.
      box = {left, right, top, bottom};
    } else {
      box = {c.minX, c.maxX, c.maxY, c.minY};
    }
  }
  return matched;
}

}  // namespace vantok
