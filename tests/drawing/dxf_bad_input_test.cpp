// Damaged and hostile input: whatever the bytes, the reader ends, stores at most 1000
// elements, and leaves only finite values in the table and the extents.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "dxf_test_support.h"

namespace vantok {
namespace {

constexpr int ANY_COUNT = -1;

std::string Joined(const char* tokens, char separator) {
  std::string text = tokens;
  for (char& c : text) {
    if (c == ' ') c = separator;
  }
  return text;
}

constexpr const char* SMALL_DRAWING_TOKENS =
    "0 SECTION 2 HEADER 9 $EXTMIN 10 0.0 20 0.0 9 $EXTMAX 10 100.0 20 50.0 0 ENDSEC "
    "0 SECTION 2 ENTITIES 0 LINE 8 0 10 10.0 20 10.0 11 90.0 21 10.0 0 CIRCLE 8 0 6 "
    "CONTINUOUS 10 50.0 20 30.0 40 15.0 0 ARC 8 0 10 50.0 20 30.0 40 20.0 50 0.0 51 90.0 "
    "0 POINT 8 0 62 3 10 20.0 20 40.0 0 ENDSEC 0 EOF";

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// Random bytes with the reader's keywords and codes sown in, so every state is entered
// and left at odd places.
std::string RandomTokens(std::size_t count, unsigned seed) {
  static const char* const words[] = {"LINE", "POINT", "CIRCLE", "ARC",    "$EXTMIN", "$EXTMAX",
                                      "10",   "20",    "11",     "21",     "40",      "50",
                                      "51",   "62",    "6",      "-1e308", "1e999",   "370"};
  std::mt19937 random(seed);
  std::string text;
  for (std::size_t k = 0; k < count; ++k) {
    const unsigned pick = random() % 24;
    if (pick < 18) {
      text += words[pick];
    } else {
      text += RandomBytes(1 + random() % 6, static_cast<unsigned>(k));
    }
    text += (random() % 3 == 0) ? "\r\n" : " ";
  }
  return text;
}

struct BadInput {
  const char* name;
  std::function<std::string()> bytes;
  int count;
};

const BadInput BAD_INPUTS[] = {
    {"empty", [] { return std::string(); }, 0},
    {"white space only", [] { return std::string(" \t\r\n\f\v  \n"); }, 0},
    {"random binary bytes", [] { return RandomBytes(1 << 20, 7); }, ANY_COUNT},
    {"random tokens of the reader's own words", [] { return RandomTokens(200000, 11); }, ANY_COUNT},
    {"NUL bytes inside tokens",
     [] { return std::string("POINT\0 10 1 20 2 POINT 10 1\0x 20 2\0", 36); }, 1},
    {"no white space at all",
     [] {
       std::string text;
       while (text.size() < (1 << 20)) text += "LINE10";
       return text;
     },
     0},
    {"a single 50 MB token, then a point",
     [] { return std::string(50 << 20, '7') + " POINT 10 1 20 2"; }, 1},
    {"huge numbers whose boxes overflow",
     [] {
       return std::string(
           "CIRCLE 10 1e308 20 -1e308 40 1.7e308 ARC 10 -1.7e308 20 1.7e308 40 1.7e308 "
           "50 1e308 51 -1e308 POINT 10 1e999 20 -1e999");
     },
     3},
    {"nan, inf and 1e999 as values",
     [] { return std::string("POINT 10 nan 20 inf LINE 10 -inf 20 infinity 11 1e999 21 -1e999"); },
     2},
    {"CR-only line ends", [] { return Joined(SMALL_DRAWING_TOKENS, '\r'); }, 4},
    {"a UTF-8 byte-order mark before the first group code",
     [] { return "\xEF\xBB\xBF" + Joined(SMALL_DRAWING_TOKENS, '\n'); }, 4},
    {"the end right after an arc's group 51",
     [] { return std::string("ARC 10 1 20 1 40 1 50 0 51"); }, 0},
    {"the end right after a header group code",
     [] { return std::string("$EXTMIN 10 0 20 0 $EXTMAX 10"); }, 0},
};

bool Finite(const DrawingExtents& e) {
  return std::isfinite(e.minX) && std::isfinite(e.minY) && std::isfinite(e.maxX) &&
         std::isfinite(e.maxY);
}

TEST(DxfBadInput, EndsSafelyWithFiniteValues) {
  for (const BadInput& c : BAD_INPUTS) {
    SCOPED_TRACE(c.name);
    const DxfRead read = ReadText(c.bytes());
    EXPECT_FALSE(read.result.readError);
    EXPECT_GE(read.result.count, 0);
    EXPECT_LE(read.result.count, ENTITY_CAPACITY);
    if (c.count != ANY_COUNT) {
      EXPECT_EQ(read.result.count, c.count);
    }
    for (int k = 0; k < read.result.count; ++k) {
      const Entity& e = read[k];
      EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.p3) &&
                  std::isfinite(e.p4) && std::isfinite(e.p5))
          << "slot " << k;
      if (e.type == ENTITY_ARC) {
        EXPECT_TRUE(e.p4 >= 0 && e.p4 <= 360 && e.p5 >= 0 && e.p5 <= 360) << "slot " << k;
      }
    }
    EXPECT_TRUE(Finite(read.extents));
  }
}

// The values that were no numbers read as 0, those out of range as the largest double,
// and the circle's box that overflowed is held at the largest double.
TEST(DxfBadInput, WildValuesAsStored) {
  const DxfRead values =
      ReadText("POINT 10 nan 20 inf LINE 10 -inf 20 infinity 11 1e999 21 -1e999");
  EXPECT_EQ(values[0].x, 0.0);
  EXPECT_EQ(values[0].y, 0.0);
  EXPECT_EQ(values[1].p3, DBL_MAX);
  EXPECT_EQ(values[1].p4, -DBL_MAX);

  const DxfRead boxes = ReadText("CIRCLE 10 1e308 20 -1e308 40 1.7e308");
  EXPECT_EQ(boxes.extents.maxX, DBL_MAX);
  EXPECT_EQ(boxes.extents.minY, -DBL_MAX);
}

}  // namespace
}  // namespace vantok
