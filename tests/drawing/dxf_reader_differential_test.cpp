// The reader against the reference reader on random drawings and random numbers: the
// same table, the same extents and the same value for every token, bit for bit, whether
// the bytes come from memory, from a stream in chunks of any size or from a file read in windows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dxf_test_support.h"
#include "reference_dxf_reader.h"

namespace vantok {
namespace {

using Random = std::mt19937_64;

std::size_t Below(Random& random, std::size_t n) { return static_cast<std::size_t>(random() % n); }

std::string Digits(Random& random, std::size_t count) {
  std::string text;
  for (std::size_t k = 0; k < count; ++k) text += static_cast<char>('0' + Below(random, 10));
  return text;
}

std::string Printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A number as drawings write them, or one of the odd forms the conversion must also read
// as before: every length of whole part and fraction, 17 to 25 digits, exponents near
// and far, signs, leading zeros, junk after the number, and things that are no number.
std::string RandomNumber(Random& random) {
  const double magnitude = std::ldexp(static_cast<double>(random() >> 11), -53) *
                           std::pow(10.0, static_cast<double>(Below(random, 12)) - 4);
  const double value = (random() % 2) ? -magnitude : magnitude;
  const char* const signs[] = {"", "", "", "-", "+"};
  const std::string sign = signs[Below(random, 5)];
  switch (Below(random, 16)) {
    case 0:
      return Printed("%.6f", value);
    case 1:
    case 2:
      return Printed("%.17g", value);
    case 3:
      return Printed("%.16g", value);
    case 4:
      return Printed("%.3f", value);
    case 5:  // 17 to 19 digits with the point anywhere, the road of the long doubles
    case 6: {
      std::string digits = Digits(random, 17 + Below(random, 3));
      digits.insert(Below(random, digits.size() + 1), ".");
      return sign + digits;
    }
    case 7: {  // up to 25 digits, leading zeros and a point anywhere
      std::string digits =
          std::string(Below(random, 6), '0') + Digits(random, 1 + Below(random, 25));
      if (random() % 4) digits.insert(Below(random, digits.size() + 1), ".");
      return sign + digits;
    }
    case 8:
      return Printed("%.17e", value);
    case 9:
      return sign + Digits(random, 1 + Below(random, 3)) + "." + Digits(random, Below(random, 6)) +
             ((random() % 2) ? "e" : "E") + signs[Below(random, 5)] +
             Digits(random, Below(random, 4));
    case 10: {
      static const char* const odd[] = {"0",
                                        "-0",
                                        "-0.000",
                                        ".5",
                                        "5.",
                                        "-.5",
                                        ".",
                                        "-",
                                        "+",
                                        "-.e5",
                                        "e5",
                                        "1e",
                                        "1e+",
                                        "nan",
                                        "inf",
                                        "-inf",
                                        "1e999",
                                        "-1e-999",
                                        "0x1A",
                                        "1d5",
                                        "7-3",
                                        "1.2.3",
                                        "0e99999",
                                        "4.9e-324",
                                        "2.2250738585072014e-308",
                                        "1.7976931348623157e308"};
      return odd[Below(random, std::size(odd))];
    }
    case 11:
      return Printed("%.6f", value) + "x" + Digits(random, Below(random, 3));
    case 12:  // whole parts longer than the first word
      return sign + Digits(random, 8 + Below(random, 8)) + "." + Digits(random, Below(random, 10));
    case 13:  // up to and past the 79 characters that are kept
      return sign + Digits(random, 1 + Below(random, 3)) + "." +
             Digits(random, 70 + Below(random, 20));
    case 14:
      return sign + Digits(random, 1 + Below(random, 5));
    default:
      return Printed("%.17g", std::ldexp(value, static_cast<int>(Below(random, 200)) - 100));
  }
}

std::string RandomWhiteSpace(Random& random) {
  static const char* const spaces[] = {"\n", "\n", "\r\n", " ", "  ", "\t", "\f", "\v", "\n  "};
  std::string text = spaces[Below(random, std::size(spaces))];
  if (random() % 40 == 0) text += std::string(60 + Below(random, 140), ' ');
  return text;
}

// Tokens of every kind the reader reacts to, in a random order, with numbers after most
// group codes: every state is entered and left at odd places.
std::string RandomDrawing(Random& random, std::size_t tokens) {
  static const char* const words[] = {
      "LINE", "POINT", "CIRCLE", "ARC",  "$EXTMIN",  "$EXTMAX",    "10",  "20",    "11",
      "21",   "40",    "50",     "51",   "62",       "6",          "0",   "5",     "8",
      "100",  "06",    "LINES",  "line", "AcDbLine", "CONTINUOUS", "EOF", "ENDSEC"};
  std::string text;
  for (std::size_t k = 0; k < tokens; ++k) {
    const std::size_t pick = Below(random, 40);
    if (pick < std::size(words)) {
      text += words[pick];
    } else if (pick < 38) {
      text += RandomNumber(random);
    } else {
      text += std::string(1 + Below(random, 120), static_cast<char>('A' + Below(random, 26)));
    }
    text += RandomWhiteSpace(random);
  }
  return text;
}

// The points of a table of 1000 that carry 2000 random numbers, so that every number's
// value is stored and compared.
std::string RandomPoints(Random& random) {
  std::string text;
  for (int k = 0; k < ENTITY_CAPACITY; ++k) {
    text += "0\nPOINT\n10\n" + RandomNumber(random) + "\n20\n" + RandomNumber(random) + "\n";
  }
  return text;
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

void ExpectSameRead(const DxfRead& read, const DxfRead& reference) {
  EXPECT_EQ(read.result.count, reference.result.count);
  EXPECT_EQ(read.result.leftOut, reference.result.leftOut);
  EXPECT_EQ(read.result.readError, reference.result.readError);
  EXPECT_EQ(Bits(read.extents.minX), Bits(reference.extents.minX));
  EXPECT_EQ(Bits(read.extents.minY), Bits(reference.extents.minY));
  EXPECT_EQ(Bits(read.extents.maxX), Bits(reference.extents.maxX));
  EXPECT_EQ(Bits(read.extents.maxY), Bits(reference.extents.maxY));
  // Every slot, also those the read wrote into without completing an element.
  int differences = 0;
  for (int k = 0; k < ENTITY_CAPACITY && differences < 5; ++k) {
    const Entity& a = read[k];
    const Entity& b = reference[k];
    const bool same = a.type == b.type && a.written == b.written && Bits(a.x) == Bits(b.x) &&
                      Bits(a.y) == Bits(b.y) && Bits(a.p3) == Bits(b.p3) &&
                      Bits(a.p4) == Bits(b.p4) && Bits(a.p5) == Bits(b.p5);
    if (!same) {
      ++differences;
      ADD_FAILURE() << "slot " << k << ": type " << a.type << " x " << a.x << " y " << a.y << " p3 "
                    << a.p3 << " p4 " << a.p4 << " p5 " << a.p5 << ", reference type " << b.type
                    << " x " << b.x << " y " << b.y << " p3 " << b.p3 << " p4 " << b.p4 << " p5 "
                    << b.p5;
    }
  }
}

DxfRead ReferenceRead(const std::string& text) {
  DxfRead read;
  read.result = reference::ReadDxfText(text, *read.table, read.extents);
  return read;
}

std::vector<std::string> RandomChunks(Random& random, const std::string& text) {
  std::vector<std::string> chunks;
  for (std::size_t at = 0; at < text.size();) {
    // Up to the 64 KiB that the reader asks a stream for at a time.
    const std::size_t size = 1 + Below(random, (random() % 4) ? 200 : 65536);
    chunks.push_back(text.substr(at, size));
    at += size;
  }
  return chunks;
}

TEST(DxfReaderDifferential, RandomDrawingsFromMemoryAndStreams) {
  Random random(2024);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE("drawing " + std::to_string(round));
    std::string text;
    if (round % 3 == 0) {
      text = RandomPoints(random);
    } else if (round % 3 == 1) {
      // Elements past the table's capacity, and header extents after them, which count.
      text = RandomPoints(random) + RandomDrawing(random, 200 + Below(random, 6000)) +
             "\n$EXTMIN\n10\n" + RandomNumber(random) + "\n20\n" + RandomNumber(random) +
             "\n$EXTMAX\n10\n" + RandomNumber(random) + "\n20\n" + RandomNumber(random) + "\n";
    } else {
      text = RandomDrawing(random, 200 + Below(random, 6000));
    }
    const DxfRead expected = ReferenceRead(text);
    ExpectSameRead(ReadText(text), expected);
    ChunkSource chunks(RandomChunks(random, text), false);
    ExpectSameRead(ReadFrom(chunks), expected);
  }
}

// Mapped in windows of one page and of the usual size: tokens that cross a window's end
// read as in one piece.
TEST(DxfReaderDifferential, RandomDrawingsFromFiles) {
  Random random(7);
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("vantok-differential-" + std::to_string(::getpid()) + ".dxf");
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("drawing " + std::to_string(round));
    const std::string text = (round % 2 == 0) ? RandomPoints(random)
                                              : RandomDrawing(random, 20000 + Below(random, 20000));
    std::ofstream(path, std::ios::binary) << text;
    const DxfRead expected = ReferenceRead(text);
    for (std::size_t window : {page, DXF_READ_WINDOW}) {
      SCOPED_TRACE("window " + std::to_string(window));
      DxfRead read;
      const auto result = ReadDxfFile(path, *read.table, read.extents, window);
      ASSERT_TRUE(result.has_value());
      read.result = *result;
      ExpectSameRead(read, expected);
    }
  }
  std::filesystem::remove(path);
}

TEST(DxfReaderDifferential, RandomNumbers) {
  Random random(99);
  for (int k = 0; k < 400000; ++k) {
    const std::string token = RandomNumber(random);
    ASSERT_EQ(Bits(DxfValue(token)), Bits(reference::DxfValue(token))) << token;
  }
}

// Numbers of 17 to 19 digits exactly halfway between two doubles, and one unit either
// side: ties must go to the even neighbour, and the others to the nearer one. (Only whole
// numbers beyond 2^53 are halfway with so few digits; the point and zeros after it make
// them take the division.)
TEST(DxfReaderDifferential, HalfwayBetweenDoubles) {
  Random random(3);
  for (int k = 0; k < 20000; ++k) {
    const int exponent = 53 + static_cast<int>(Below(random, 10));  // 2^62 < 10^19
    const std::uint64_t mantissa = (std::uint64_t{1} << 52) | (random() >> 12);
    const std::uint64_t halfway =
        (mantissa << (exponent - 52)) + (std::uint64_t{1} << (exponent - 53));
    for (std::uint64_t value : {halfway - 1, halfway, halfway + 1}) {
      std::string token = std::to_string(value);
      token +=
          "." + std::string(1 + Below(random, 19 - std::min<std::size_t>(token.size(), 18)), '0');
      ASSERT_EQ(Bits(DxfValue(token)), Bits(reference::DxfValue(token))) << token;
      ExpectSameRead(ReadText("POINT 10 " + token + " 20 1\n"),
                     ReferenceRead("POINT 10 " + token + " 20 1\n"));
    }
  }
}

}  // namespace
}  // namespace vantok
