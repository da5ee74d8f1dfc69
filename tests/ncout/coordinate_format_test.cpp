// Rounding with the 0.4 rule, the 8-digit text of NC numbers, travels between rounded
// positions, and the machining defaults.
#include "ncout/coordinate_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ncout/machining_settings.h"

namespace vantok {
namespace {

MachiningSettings Settings(int digits, int decimalPoint) {
  MachiningSettings s;
  s.digits = static_cast<std::int16_t>(digits);
  s.decimalPoint = static_cast<std::int16_t>(decimalPoint);
  return s;
}

struct RoundCase {
  const char* name;
  double value;
  int digits;
  int decimalPoint;
  double rounded;
  const char* text;
};

// Reference cases of the number format, then the cases the threshold and the sign
// make interesting.
const RoundCase kRoundCases[] = {
    {"ScaledTwoDigits", 12.345, 2, 0, 1235, "1235"},
    {"PointTwoDigits", 12.345, 2, 1, 12.35, "12.35"},
    {"ScaledThreeDigits", 12.345, 3, 0, 12345, "12345"},
    {"PointThreeDigits", 12.345, 3, 1, 12.345, "12.345"},
    {"NegativeScaled", -12.345, 2, 0, -1235, "-1235"},
    {"NegativePoint", -12.345, 3, 1, -12.345, "-12.345"},
    {"ZeroScaled", 0.0, 2, 0, 0, "0"},
    {"ZeroKeepsItsPoint", 0.0, 2, 1, 0, "0."},
    {"DepthScaled", 27.0, 2, 0, 2700, "2700"},
    {"DepthWithPoint", 27.0, 3, 1, 27, "27."},
    // 1234.41: the fraction exceeds 0.4, so up although it is below a half.
    {"FractionJustAboveThreshold", 12.3441, 2, 0, 1235, "1235"},
    // 12344.4 is held as 12344.39999999999964: not above 0.4.
    {"DecimalPointFourHeldBelow", 12.3444, 3, 0, 12344, "12344"},
    {"FractionOfAHalf", 12.3445, 3, 0, 12345, "12345"},
    {"ScaledPointFourStaysDown", 0.004, 2, 1, 0, "0."},
    {"SmallUp", 0.005, 2, 1, 0.01, "0.01"},
    {"SmallKeepsPlainForm", 0.05, 3, 1, 0.05, "0.05"},
    {"SmallWithThreeDigits", 0.004, 3, 1, 0.004, "0.004"},
    {"Half", 1.5, 2, 1, 1.5, "1.5"},
    {"NegativeHalf", -0.5, 2, 1, -0.5, "-0.5"},
    {"NegativeRoundsSymmetrically", -12.3441, 2, 0, -1235, "-1235"},
    // More than 8 significant digits are cut to 8 in the text.
    {"EightSignificantDigits", 123456.789, 3, 1, 123456.789, "123456.79"},
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class RoundToDigitsTable : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundToDigitsTable, RoundsAndFormats) {
  const RoundCase& c = GetParam();
  EXPECT_DOUBLE_EQ(RoundToDigits(c.value, c.digits, c.decimalPoint), c.rounded);
  EXPECT_EQ(FormatCoordinate(c.value, Settings(c.digits, c.decimalPoint)), c.text);
}

INSTANTIATE_TEST_SUITE_P(Reference, RoundToDigitsTable, testing::ValuesIn(kRoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With 0 digits (the display's whole units) decimalPoint changes nothing.
TEST(RoundToDigits, ZeroDigitsGiveWholeUnitsWhateverThePoint) {
  struct Case {
    double value, whole;
  };
  const Case cases[] = {{2.4, 2},
                        {2.41, 3},
                        {2.5, 3},
                        {-2.4, -2},
                        {-2.45, -3},
                        // 1234.4 keeps a fraction of 0.40000000000009: up.
                        {1234.4, 1235}};
  for (const Case& c : cases) {
    for (int decimalPoint : {0, 1}) {
      EXPECT_EQ(RoundToDigits(c.value, 0, decimalPoint), c.whole)
          << c.value << " with decimalPoint " << decimalPoint;
    }
  }
  // Digits outside 1..6 do not scale either.
  EXPECT_EQ(RoundToDigits(2.41, 7, 1), 3);
  EXPECT_EQ(RoundToDigits(2.41, -1, 1), 3);
}

TEST(NumberText, PlainDigitsForEveryMagnitude) {
  EXPECT_EQ(NumberText(1e-6), "0.000001");
  EXPECT_EQ(NumberText(-0.0), "0.");
  EXPECT_EQ(NumberText(99999999), "99999999.");
  EXPECT_EQ(NumberText(-1234567), "-1234567.");
  for (double v : {1e-6, 0.1, 1e7, 99999999.0, -5e-3}) {
    const std::string text = NumberText(v);
    EXPECT_EQ(text.find('e'), std::string::npos) << text;
  }
}

// The digits are those of printf's %.7e, which numbers were once written with: the same
// correct rounding to nearest, ties to even, at every magnitude.
TEST(SignificantDigits, AreThoseOfPrintfForEveryDouble) {
  std::mt19937_64 random(3);
  std::uniform_int_distribution<int> digits(0, 999999999), power(-12, 12);
  std::vector<double> values = {1e-6,        0.1,   99999999.0, 99999999.5, 123456785.0,
                                123456775.0, 0.125, 1.5,        5e-324,     1.7976931348623157e308,
                                1e23,        2.5e-5};
  for (int k = 0; k < 200000; ++k) {
    double v;
    if (k % 2 == 0) {
      const std::uint64_t bits = random() & 0x7FEFFFFFFFFFFFFFULL;  // positive and finite
      std::memcpy(&v, &bits, sizeof v);
    } else {
      // Whole numbers of output units scaled back, as RoundToDigits leaves them.
      v = digits(random) * std::pow(10.0, power(random));
    }
    if (v > 0) values.push_back(v);
  }
  for (double v : values) {
    char printed[48];
    std::snprintf(printed, sizeof printed, "%.7e", v);
    char digitsOut[NUMBER_DIGITS];
    const int exponent = SignificantDigits(v, digitsOut);
    const std::string expected = std::string(1, printed[0]) + std::string(printed + 2, 7);
    ASSERT_EQ(std::string(digitsOut, NUMBER_DIGITS), expected) << printed;
    ASSERT_EQ(exponent, std::atoi(std::strchr(printed, 'e') + 1)) << printed;
  }
}

TEST(FitsNumberText, OnlyFiniteValuesOfAtMostEightWholeDigits) {
  EXPECT_TRUE(FitsNumberText(0.0));
  EXPECT_TRUE(FitsNumberText(99999999));
  EXPECT_TRUE(FitsNumberText(-99999999));
  EXPECT_TRUE(FitsNumberText(123456.789));  // the fraction is cut, the whole part holds
  EXPECT_FALSE(FitsNumberText(100000000));
  EXPECT_FALSE(FitsNumberText(99999999.5));  // its 8-digit text would read 100000000.
  EXPECT_FALSE(FitsNumberText(-1e20));
  EXPECT_FALSE(FitsNumberText(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(FitsNumberText(std::numeric_limits<double>::infinity()));
}

TEST(RemoveDecimalPoints, DropsEveryPointAndNothingElse) {
  std::string block = "G01X1000.Y-250.";
  RemoveDecimalPoints(block);
  EXPECT_EQ(block, "G01X1000Y-250");
  std::string plain = "G92X0Y0Z0";
  RemoveDecimalPoints(plain);
  EXPECT_EQ(plain, "G92X0Y0Z0");
}

// Each position rounds by itself, so three travels along 0 -> 0.006 -> 0.012 -> 0 add up
// to nothing, where rounding each travel would give 1 + 1 - 1.
TEST(RoundedTravel, TravelsBetweenRoundedPositionsAddUp) {
  const double path[] = {0.0, 0.006, 0.012, 0.0};
  double sum = 0;
  for (int i = 0; i < 3; ++i) sum += RoundedTravel(path[i], path[i + 1], 2, 0);
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(RoundedTravel(0.006, 0.012, 2, 0), 0);
  // With the point the whole-unit difference is divided back once: exactly -0.2.
  EXPECT_EQ(RoundedTravel(0.3, 0.1, 2, 1), -0.2);
  EXPECT_EQ(RoundedTravel(50.0, 40.000000468, 3, 1), -10.0);
}

TEST(MachiningSettings, DefaultsOfEveryStart) {
  const MachiningSettings s;
  EXPECT_EQ(s.coordinateMode, 0);
  EXPECT_EQ(s.decimalPoint, 0);
  EXPECT_EQ(s.digits, 2);
  EXPECT_EQ(s.tool, 1);
  EXPECT_EQ(s.zDepth, 27.0);
  EXPECT_EQ(s.previousZDepth, 27.0);
  EXPECT_EQ(s.circleDirection, "G02");
  EXPECT_EQ(s.stepNumber, 0);
}

}  // namespace
}  // namespace vantok
