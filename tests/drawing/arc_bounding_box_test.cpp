// The arc box: named cases on the quadrant bounds, where several cases hold and the last
// one decides, and a sweep over all sixteen quadrant pairs against the arc's true box.
#include "drawing/arc_bounding_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vantok {
namespace {

// The circle of the small sample drawing: centre (50, 30), radius 20.
constexpr double CX = 50.0;
constexpr double CY = 30.0;
constexpr double R = 20.0;

double PointX(double degrees) { return CX + R * std::cos(degrees * DEG_TO_RAD); }
double PointY(double degrees) { return CY + R * std::sin(degrees * DEG_TO_RAD); }

struct NamedArc {
  const char* name;
  double start, end;
  double minX, maxX, minY, maxY;
};

// Exact expectations: on a shared bound the candidate cases differ by a few ULPs (an end
// point computed with the cut factor against the circle's exact extreme), so comparing
// exactly shows which case decided.
const NamedArc NAMED_ARCS[] = {
    // 90 lies in Q1 and Q2: cases 1 and 2 hold, case 2 gives the exact top.
    {"quarter 0 to 90: case 2 decides", 0, 90, PointX(90), CX + R, CY, CY + R},
    // The worked arc of the reader's example drawing.
    {"45 to 300: case 4", 45, 300, CX - R, PointX(45), CY - R, CY + R},
    // Cases 2 and 5 hold; case 5 takes the maximum Y from the start point.
    {"90 to 100: case 5 decides", 90, 100, PointX(100), PointX(90), PointY(100), PointY(90)},
    // 0 lies only in Q1 and 350 only in Q4.
    {"350 to 0: case 14", 350, 0, PointX(350), CX + R, PointY(350), PointY(0)},
    // Cases 6, 7, 9 and 10 hold; case 10 takes minimum X from the start point and the
    // exact bottom of the circle.
    {"180 to 270: case 10 decides", 180, 270, PointX(180), PointX(270), CY - R, PointY(180)},
    // 360 lies only in Q4: case 15 with the start point's Y as minimum.
    {"360 to 90: case 15 decides", 360, 90, PointX(90), CX + R, PointY(360), CY + R},
    // Same quadrant with the end before the start: nearly the whole way round.
    {"60 to 30 in Q1: whole circle", 60, 30, CX - R, CX + R, CY - R, CY + R},
    {"200 to 190 in Q3: whole circle", 200, 190, CX - R, CX + R, CY - R, CY + R},
    // Equal angles, inside a quadrant and on every bound.
    {"45 to 45: whole circle", 45, 45, CX - R, CX + R, CY - R, CY + R},
    {"0 to 0: whole circle", 0, 0, CX - R, CX + R, CY - R, CY + R},
    // On a bound the last matching case is a cross-quadrant one, which takes one edge
    // from the end points: the whole circle up to the hair of the cut factor.
    {"90 to 90: case 8 decides", 90, 90, CX - R, CX + R, CY - R, PointY(90)},
    {"180 to 180: case 12 decides", 180, 180, PointX(180), CX + R, CY - R, CY + R},
    {"270 to 270: case 16 decides", 270, 270, CX - R, CX + R, PointY(270), CY + R},
    {"360 to 360: whole circle", 360, 360, CX - R, CX + R, CY - R, CY + R},
};

TEST(ArcBoundingBox, NamedCases) {
  for (const NamedArc& c : NAMED_ARCS) {
    SCOPED_TRACE(c.name);
    ArcBox box{};
    ASSERT_TRUE(ArcBoundingBox(CX, CY, R, c.start, c.end, box));
    EXPECT_DOUBLE_EQ(box.minX, c.minX);
    EXPECT_DOUBLE_EQ(box.maxX, c.maxX);
    EXPECT_DOUBLE_EQ(box.minY, c.minY);
    EXPECT_DOUBLE_EQ(box.maxY, c.maxY);
  }
}

// The cut factor 0.017453292 leaves the end point at 90 degrees a hair right of the
// centre: 20 x cos(1.57079628) = 9.359e-7; with pi/180 it would be 1e-15.
TEST(ArcBoundingBox, UsesTheCutDegreeFactor) {
  ArcBox box{};
  ASSERT_TRUE(ArcBoundingBox(CX, CY, R, 0, 90, box));
  EXPECT_NEAR(box.minX - CX, 9.359e-7, 1e-10);
}

// The true box of the counter-clockwise arc from S to E: the end points plus every
// extreme of the circle that the sweep passes.
ArcBox TrueBox(double start, double end) {
  ArcBox box{std::min(PointX(start), PointX(end)), std::max(PointX(start), PointX(end)),
             std::max(PointY(start), PointY(end)), std::min(PointY(start), PointY(end))};
  const double sweep = std::fmod(end - start + 360.0, 360.0);
  for (int k = 0; k < 4; ++k) {
    const double extreme = 90.0 * k;
    if (std::fmod(extreme - start + 360.0, 360.0) > sweep) continue;
    if (k == 0) box.maxX = CX + R;
    if (k == 1) box.maxY = CY + R;
    if (k == 2) box.minX = CX - R;
    if (k == 3) box.minY = CY - R;
  }
  return box;
}

// Away from the bounds every case must give the box the arc really covers.
TEST(ArcBoundingBox, EveryQuadrantPairGivesTheTrueBox) {
  const double inQuadrant[] = {10, 35, 80};
  for (int qs = 0; qs < 4; ++qs) {
    for (int qe = 0; qe < 4; ++qe) {
      for (double a : inQuadrant) {
        for (double b : inQuadrant) {
          const double start = 90.0 * qs + a;
          const double end = 90.0 * qe + b;
          if (qs == qe && end <= start) continue;  // the whole-circle rule, named above
          SCOPED_TRACE(std::to_string(start) + " to " + std::to_string(end));
          ArcBox box{};
          ASSERT_TRUE(ArcBoundingBox(CX, CY, R, start, end, box));
          const ArcBox expected = TrueBox(start, end);
          EXPECT_NEAR(box.minX, expected.minX, 1e-9);
          EXPECT_NEAR(box.maxX, expected.maxX, 1e-9);
          EXPECT_NEAR(box.minY, expected.minY, 1e-9);
          EXPECT_NEAR(box.maxY, expected.maxY, 1e-9);
        }
      }
    }
  }
}

TEST(ArcBoundingBox, AnglesOutsideTheCircleMatchNoCaseAndWriteNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double start, end;
  } outside[] = {{-1, 90}, {45, 360.5}, {-90, -10}, {400, 45}, {nan, 45}, {45, nan}};
  for (const auto& c : outside) {
    SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
    ArcBox box{1, 2, 3, 4};
    EXPECT_FALSE(ArcBoundingBox(CX, CY, R, c.start, c.end, box));
    EXPECT_EQ(box.minX, 1);
    EXPECT_EQ(box.maxX, 2);
    EXPECT_EQ(box.maxY, 3);
    EXPECT_EQ(box.minY, 4);
  }
}

}  // namespace
}  // namespace vantok
