// The blocks of single motions in every output form: words, signs, directions and the
// rounding of travels and centres.
#include "ncout/motion_blocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "ncout/machining_settings.h"

namespace vantok {
namespace {

MachiningSettings Settings(int mode, int decimalPoint, int digits) {
  MachiningSettings s;
  s.coordinateMode = static_cast<std::int16_t>(mode);
  s.decimalPoint = static_cast<std::int16_t>(decimalPoint);
  s.digits = static_cast<std::int16_t>(digits);
  return s;
}
const MachiningSettings kRelScaled2 = Settings(0, 0, 2);
const MachiningSettings kRelPoint2 = Settings(0, 1, 2);
const MachiningSettings kAbsPoint3 = Settings(1, 1, 3);
const MachiningSettings kAbsScaled2 = Settings(1, 0, 2);

using BlockWriter = std::function<bool(std::string&)>;

struct BlockCase {
  const char* name;
  BlockWriter write;
  const char* text;  // lines joined by CR LF, the last one included
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

const PointD kOrigin0{0, 0};
const PointD kOrigin5{5, 5};
// The arc of the reference contour: centre (40, 40), radius 10, from 0 to 90 degrees.
const PointD kArcCentre{40, 40};
const PointD kArcExit90{40.000000468, 49.999999999999986};

const BlockCase kBlockCases[] = {
    {"LinearRelative",
     [](std::string& o) {
       return WriteLinearBlock(o, kRelScaled2, kOrigin0, {10, 10}, {50, 10}, "G01");
     },
     "G01X4000Y0\r\n"},
    {"LinearAbsoluteIgnoresFrom",
     [](std::string& o) {
       return WriteLinearBlock(o, kAbsPoint3, kOrigin5, {10, 10}, {50, 10}, "G01");
     },
     "G01X45.Y5.\r\n"},
    {"LinearAbsoluteFromElsewhere",
     [](std::string& o) {
       return WriteLinearBlock(o, kAbsPoint3, kOrigin5, {-7, 3}, {50, 10}, "G00");
     },
     "G00X45.Y5.\r\n"},
    {"ZeroTravelIsWritten",
     [](std::string& o) {
       return WriteLinearBlock(o, kRelScaled2, kOrigin0, {50, 10}, {50, 40}, "G01");
     },
     "G01X0Y3000\r\n"},
    {"DrillSequence",
     [](std::string& o) {
       return WriteDrillBlock(o, kRelScaled2, kOrigin0, {20, 20}, {40, 20}, 5, 5);
     },
     "G01Z500\r\nG00X2000Y0\r\nG01Z-500\r\n"},
    {"DrillAbsolute",
     [](std::string& o) {
       return WriteDrillBlock(o, kAbsPoint3, kOrigin0, {20, 20}, {40, 20}, 5, 5);
     },
     "G01Z5.\r\nG00X40.Y20.\r\nG01Z-5.\r\n"},
    {"CircleRelativeKeepsX0Y0WithPoints",
     [](std::string& o) {
       return WriteCircleBlock(o, kRelPoint2, kOrigin0, {30, 30}, 5, 0.0, {35, 30});
     },
     "G02X0Y0I-5.J0.\r\n"},
    {"CircleAbsoluteCounterClockwise",
     [](std::string& o) {
       return WriteCircleBlock(o, kAbsPoint3, kOrigin5, {30, 30}, 5, 1.0, {35, 30});
     },
     "G03X30.Y25.I-5.J0.\r\n"},
    // Only exactly 1.0 means G03.
    {"CircleDirectionNotExactlyOne",
     [](std::string& o) {
       return WriteCircleBlock(o, kRelScaled2, kOrigin0, {30, 30}, 5, 0.999, {35, 30});
     },
     "G02X0Y0I-500J0\r\n"},
    {"ArcEnteredAtStartAngleEnd",
     [](std::string& o) {
       return WriteArcBlock(o, kRelScaled2, kOrigin0, {50, 40}, kArcCentre, 10, 0, 90, {50, 40},
                            kArcExit90);
     },
     "G03X-1000Y1000I-1000J0\r\n"},
    {"ArcEnteredAtEndAngleEnd",
     [](std::string& o) {
       return WriteArcBlock(o, kRelScaled2, kOrigin0, {40, 50}, kArcCentre, 10, 0, 90, {40, 50},
                            {50, 40});
     },
     "G02X1000Y-1000I0J-1000\r\n"},
    {"ArcAbsoluteFromOrigin",
     [](std::string& o) {
       return WriteArcBlock(o, kAbsPoint3, kOrigin5, {40, 50}, kArcCentre, 10, 0, 90, {40, 50},
                            {50, 40});
     },
     "G02X45.Y35.I0.J-10.\r\n"},
};

class BlockTable : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockTable, WritesTheBlock) {
  std::string out = "before\r\n";
  EXPECT_TRUE(GetParam().write(out));
  EXPECT_EQ(out, std::string("before\r\n") + GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Examples, BlockTable, testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A Z word carries the signed value of its motion: a negative depth lies above the
// surface, so its plunge goes up and reads Z300, never Z--300.
TEST(ZLines, SignedWordsInBothModes) {
  struct Case {
    const char* name;
    const MachiningSettings& settings;
    double depth;
    const char* plunge;
    const char* retract;
  };
  const Case cases[] = {
      {"relative", kRelScaled2, 27, "G01Z-2700\r\n", "G01Z2700\r\n"},
      {"relative negative", kRelScaled2, -3, "G01Z300\r\n", "G01Z-300\r\n"},
      {"relative zero", kRelScaled2, 0, "G01Z0\r\n", "G01Z0\r\n"},
      {"absolute", kAbsPoint3, 27, "G01Z-27.\r\n", "G01Z27.\r\n"},
      // The absolute retract never goes below the surface.
      {"absolute negative", kAbsPoint3, -3, "G01Z3.\r\n", "G01Z3.\r\n"},
      {"absolute zero", kAbsScaled2, 0, "G01Z0\r\n", "G01Z0\r\n"},
  };
  for (const Case& c : cases) {
    std::string plunge, retract;
    EXPECT_TRUE(WritePlungeLine(plunge, c.settings, c.depth));
    EXPECT_TRUE(WriteRetractLine(retract, c.settings, c.depth));
    EXPECT_EQ(plunge, c.plunge) << c.name;
    EXPECT_EQ(retract, c.retract) << c.name;
  }
}

// Between two depths: the travel in relative mode, the new position in absolute mode.
TEST(ZLines, DepthMoveIsTravelOrPosition) {
  std::string rel, abs, up;
  EXPECT_TRUE(WriteDepthMoveLine(rel, kRelScaled2, 27, 30));
  EXPECT_TRUE(WriteDepthMoveLine(abs, kAbsPoint3, 27, 30));
  EXPECT_TRUE(WriteDepthMoveLine(up, kRelScaled2, 30, -3));
  EXPECT_EQ(rel, "G01Z-300\r\n");
  EXPECT_EQ(abs, "G01Z-30.\r\n");
  EXPECT_EQ(up, "G01Z3300\r\n");
  // Rounded depths: 27.003 -> 2700 and 30.006 -> 3001, so the tool goes exactly 301 down.
  std::string rounded;
  EXPECT_TRUE(WriteDepthMoveLine(rounded, kRelScaled2, 27.003, 30.006));
  EXPECT_EQ(rounded, "G01Z-301\r\n");
}

struct ArcDirectionCase {
  const char* name;
  PointD centre;
  double radius, startAngle, endAngle;
  bool enterAtStart;
  const char* gCode;
};

// Points on an arc as the drawing computes them, with the same degree factor.
PointD OnArc(PointD c, double r, double degrees) {
  const double a = degrees * 0.017453292;
  return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// The direction follows the end the path enters at, whatever the arc's size or place.
TEST(ArcBlock, DirectionFollowsTheEntryEnd) {
  const ArcDirectionCase cases[] = {
      // Both ends lie within 0.1 % of each other's coordinates: still told apart.
      {"small arc far out, start end", {1000, 500}, 0.3, 0, 90, true, "G03"},
      {"small arc far out, end-angle end", {1000, 500}, 0.3, 0, 90, false, "G02"},
      // An entry coordinate of exactly 0 needs no division.
      {"entry on the y axis, start end", {-10, 40}, 10, 0, 90, true, "G03"},
      {"entry on the x axis, start end", {40, 10}, 10, 270, 90, true, "G03"},
      {"entry on the x axis, end-angle end", {40, 10}, 10, 90, 270, false, "G02"},
      // Through 0 degrees.
      {"arc across 0 degrees, end-angle end", {100, 100}, 20, 300, 30, false, "G02"},
  };
  for (const ArcDirectionCase& c : cases) {
    const PointD s = OnArc(c.centre, c.radius, c.startAngle);
    const PointD e = OnArc(c.centre, c.radius, c.endAngle);
    const PointD entry = c.enterAtStart ? s : e, exit = c.enterAtStart ? e : s;
    for (const MachiningSettings* settings : {&kRelScaled2, &kAbsPoint3}) {
      std::string out;
      EXPECT_TRUE(WriteArcBlock(out, *settings, kOrigin0, entry, c.centre, c.radius, c.startAngle,
                                c.endAngle, entry, exit));
      EXPECT_EQ(out.substr(0, 3), c.gCode) << c.name << ": " << out;
    }
  }
}

// I and J lead from the rounded start to the rounded centre: the machine's centre is the
// drawing's centre rounded, not the start plus a rounded difference (which here would
// land 1.1 units off).
TEST(ArcBlock, CentreIsTheRoundedDrawingCentre) {
  std::string out;
  // Start x 10.0045 rounds to 1001, centre x 10.009 to 1001; their difference 0.45 would
  // round to 1 on its own.
  const PointD centre{10.009, 20};
  const PointD entry{10.0045, 20 - 5};
  EXPECT_TRUE(
      WriteArcBlock(out, kRelScaled2, kOrigin0, entry, centre, 5, 270, 90, entry, {10.0045, 25}));
  EXPECT_EQ(out, "G03X0Y1000I0J500\r\n");
}

TEST(Blocks, ValuesNoNumberCanHoldAreReported) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::string out;
  EXPECT_FALSE(WriteLinearBlock(out, kRelScaled2, kOrigin0, {0, 0}, {nan, 0}, "G01"));
  // 1,000,000 units with two digits and no point is 100000000: nine digits.
  EXPECT_FALSE(WriteLinearBlock(out, kRelScaled2, kOrigin0, {0, 0}, {1e6, 0}, "G01"));
  EXPECT_TRUE(WriteLinearBlock(out, kRelScaled2, kOrigin0, {0, 0}, {999999.99, 0}, "G01"));
  EXPECT_FALSE(WritePlungeLine(out, kRelScaled2, inf));
  EXPECT_FALSE(WriteCircleBlock(out, kRelScaled2, kOrigin0, {nan, 0}, 5, 0, {5, 0}));
  // An angle decides the direction without being written.
  EXPECT_FALSE(
      WriteArcBlock(out, kRelScaled2, kOrigin0, {10, 0}, {0, 0}, 10, nan, 90, {10, 0}, {0, 10}));
  EXPECT_EQ(out.find("nan"), std::string::npos);
  EXPECT_EQ(out.find("inf"), std::string::npos);
}

}  // namespace
}  // namespace vantok
