// The drawings shipped in samples/NC/NCDXF: each reads with its count and extents, and
// every contour closes: each end of a line or arc meets exactly one other end once
// rounded to three digits, as the picking compares them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "drawing/arc_bounding_box.h"
#include "dxf_test_support.h"
#include "ncout/coordinate_format.h"

namespace vantok {
namespace {

DxfRead ReadSample(const std::string& name) {
  DxfRead read;
  const auto result = ReadDxfFile(std::string(VANTOK_SOURCE_DIR) + "/samples/NC/NCDXF/" + name,
                                  *read.table, read.extents);
  EXPECT_TRUE(result.has_value()) << name;
  if (result) read.result = *result;
  return read;
}

struct Sample {
  const char* file;
  int lines, points, circles, arcs;
  double minX, minY, maxX, maxY;
};

const Sample SAMPLES[] = {
    {"SMALL.DXF", 1, 1, 1, 1, 10, 10, 90, 50},
    {"PLATE.DXF", 4, 1, 0, 1, 0, 0, 50, 50},
    {"BRACKET.DXF", 6, 5, 2, 6, 0, 0, 180, 120},
};

using RoundedPoint = std::pair<double, double>;

RoundedPoint Rounded(double x, double y) {
  return {RoundToDigits(x, 3, 0), RoundToDigits(y, 3, 0)};
}

TEST(Samples, ReadWithTheirCountsAndExtents) {
  for (const Sample& s : SAMPLES) {
    SCOPED_TRACE(s.file);
    const DxfRead read = ReadSample(s.file);
    EXPECT_FALSE(read.result.readError);
    int count[5] = {};
    std::map<RoundedPoint, int> ends;
    for (int k = 0; k < read.result.count; ++k) {
      const Entity& e = read[k];
      ASSERT_GE(e.type, ENTITY_LINE);
      ASSERT_LE(e.type, ENTITY_ARC);
      ++count[e.type];
      if (e.type == ENTITY_CIRCLE) {
        EXPECT_GT(e.p3, 0.0) << "circle " << k << " has a radius";
      }
      if (e.type == ENTITY_LINE) {
        ++ends[Rounded(e.x, e.y)];
        ++ends[Rounded(e.p3, e.p4)];
      }
      if (e.type == ENTITY_ARC) {
        for (double angle : {e.p4, e.p5}) {
          ++ends[Rounded(e.x + e.p3 * std::cos(angle * DEG_TO_RAD),
                         e.y + e.p3 * std::sin(angle * DEG_TO_RAD))];
        }
      }
    }
    EXPECT_EQ(count[ENTITY_LINE], s.lines);
    EXPECT_EQ(count[ENTITY_POINT], s.points);
    EXPECT_EQ(count[ENTITY_CIRCLE], s.circles);
    EXPECT_EQ(count[ENTITY_ARC], s.arcs);
    EXPECT_EQ(read.extents.minX, s.minX);
    EXPECT_EQ(read.extents.minY, s.minY);
    EXPECT_EQ(read.extents.maxX, s.maxX);
    EXPECT_EQ(read.extents.maxY, s.maxY);
    if (std::string(s.file) == "SMALL.DXF") continue;  // its line and arc are no contour
    for (const auto& [point, meeting] : ends) {
      EXPECT_EQ(meeting, 2) << "open end at " << point.first << ", " << point.second;
    }
  }
}

// The plate keeps its elements in the order the contour is drawn: the origin point first,
// then the contour from (10, 10) round counter-clockwise.
TEST(Samples, PlateInDrawingOrder) {
  const DxfRead read = ReadSample("PLATE.DXF");
  ASSERT_EQ(read.result.count, 6);
  const struct {
    std::int32_t type;
    double x, y, p3, p4, p5;
  } expected[] = {
      {ENTITY_POINT, 0, 0, 0, 0, 0},    {ENTITY_LINE, 10, 10, 50, 10, 0},
      {ENTITY_LINE, 50, 10, 50, 40, 0}, {ENTITY_ARC, 40, 40, 10, 0, 90},
      {ENTITY_LINE, 40, 50, 10, 50, 0}, {ENTITY_LINE, 10, 50, 10, 10, 0},
  };
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(read[k].type, expected[k].type);
    EXPECT_EQ(read[k].x, expected[k].x);
    EXPECT_EQ(read[k].y, expected[k].y);
    EXPECT_EQ(read[k].p3, expected[k].p3);
    EXPECT_EQ(read[k].p4, expected[k].p4);
    EXPECT_EQ(read[k].p5, expected[k].p5);
  }
}

}  // namespace
}  // namespace vantok
