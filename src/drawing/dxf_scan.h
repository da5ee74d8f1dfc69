// The scanner that both DXF readers share: the bytes of a drawing as a run of chunks (from
// memory, from a stream, or from a file read a window at a time), scanned 64 bytes at a
// time for the bytes that end a token or a line, and decimal values converted in the same
// pass over their characters.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "drawing/dxf_reader.h"

namespace vantok::scan {

// Bytes that PlainDecimal may read from the start of its token: a sign, the word with the
// point and two words of digits after it.
inline constexpr std::size_t PLAIN_DECIMAL_READ = 1 + 8 + 16;

constexpr std::array<bool, 256> WhiteSpaceTable() {
  std::array<bool, 256> table{};
  for (unsigned char c : {' ', '\t', '\r', '\n', '\f', '\v'}) table[c] = true;
  return table;
}
inline constexpr std::array<bool, 256> WHITE_SPACE = WhiteSpaceTable();

inline bool IsWhiteSpace(char c) { return WHITE_SPACE[static_cast<unsigned char>(c)]; }

// Bytes are scanned in blocks of 64; a block's mask has bit k set when its byte k is white
// space, so that the start and the end of each token are found with one bit search.
inline constexpr std::size_t BLOCK = 64;
inline constexpr std::uint64_t ALL_BITS = ~std::uint64_t{0};

#if defined(__SSE2__)
inline std::uint64_t WhiteSpaceMask(const char* block) {
  // White space is the blank and the five control characters 9 to 13 (tab to carriage
  // return): a byte less 9 lies in 0..4 exactly for those five.
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i four = _mm_set1_epi8(4);
  std::uint64_t mask = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
    const __m128i control = _mm_sub_epi8(bytes, nine);
    const __m128i white = _mm_or_si128(_mm_cmpeq_epi8(bytes, blank),
                                       _mm_cmpeq_epi8(_mm_min_epu8(control, four), control));
    mask |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(white))} << (16 * k);
  }
  return mask;
}
#else
inline std::uint64_t WhiteSpaceMask(const char* block) {
  std::uint64_t mask = 0;
  for (std::size_t k = 0; k < BLOCK; ++k) mask |= std::uint64_t{IsWhiteSpace(block[k])} << k;
  return mask;
}
#endif

// The mask of the last block of a chunk, `size` < 64 bytes; the bytes past the end count
// as white space, so a token never seems to go on there.
inline std::uint64_t TailMask(const char* block, std::size_t size) {
  std::uint64_t mask = ALL_BITS << size;
  for (std::size_t k = 0; k < size; ++k) mask |= std::uint64_t{IsWhiteSpace(block[k])} << k;
  return mask;
}

// The line ends and the NUL bytes of a block of 64: bit k of `newlines` is set when byte k
// is a line feed, of `nuls` when it is 0.
#if defined(__SSE2__)
inline void LineMasks(const char* block, std::uint64_t& newlines, std::uint64_t& nuls) {
  const __m128i feed = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  newlines = 0;
  nuls = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
    newlines |=
        std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed)))}
        << (16 * k);
    nuls |=
        std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)))}
        << (16 * k);
  }
}
#else
inline void LineMasks(const char* block, std::uint64_t& newlines, std::uint64_t& nuls) {
  newlines = 0;
  nuls = 0;
  for (std::size_t k = 0; k < BLOCK; ++k) {
    newlines |= std::uint64_t{block[k] == '\n'} << k;
    nuls |= std::uint64_t{block[k] == '\0'} << k;
  }
}
#endif

// The same for the last block of a chunk, `size` < 64 bytes; nothing past the end is read.
inline void TailLineMasks(const char* block, std::size_t size, std::uint64_t& newlines,
                          std::uint64_t& nuls) {
  newlines = 0;
  nuls = 0;
  for (std::size_t k = 0; k < size; ++k) {
    newlines |= std::uint64_t{block[k] == '\n'} << k;
    nuls |= std::uint64_t{block[k] == '\0'} << k;
  }
}

// Hands a reader the bytes of a drawing as a run of chunks.
class ChunkFeed {
 public:
  virtual ~ChunkFeed() = default;
  // The next chunk, valid until the next call; empty at the end and after a read error,
  // and from then on.
  virtual std::string_view Next() = 0;
  bool failed() const { return failed_; }

 protected:
  bool failed_ = false;
};

// Bytes in memory, read where they lie: in one chunk, or in chunks of `window` bytes.
class TextFeed final : public ChunkFeed {
 public:
  explicit TextFeed(std::string_view text, std::size_t window = std::string_view::npos)
      : text_(text), window_(std::max<std::size_t>(window, 1)) {}
  std::string_view Next() override {
    const std::string_view chunk = text_.substr(0, window_);
    text_.remove_prefix(chunk.size());
    return chunk;
  }

 private:
  std::string_view text_;
  std::size_t window_;
};

// A stream, read through a buffer of the feed's own.
class StreamFeed final : public ChunkFeed {
 public:
  explicit StreamFeed(ByteSource& source);
  std::string_view Next() override;

 private:
  static constexpr std::size_t BUFFER_SIZE = 1 << 16;
  ByteSource& source_;
  std::unique_ptr<char[]> buffer_;
  bool finished_ = false;
};

// An open file from where it stands, `window` bytes at a time, so that no more than one
// window of it is held whatever its size: a regular file that held `size` bytes when it
// was looked at is read in windows of its own buffer, and one that holds fewer by the time
// they are read fails; a file whose size says 0 (as those of /proc) is read to its end.
std::unique_ptr<ChunkFeed> FileFeed(int fd, std::uint64_t size, std::size_t window);

// Per byte of a 64-bit word (little-endian: the first character in the lowest byte), the
// top bit set where the byte is no digit, or where it is a '.'. Unlike a plain subtraction
// neither lets a byte borrow from the next one.
inline constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7F;
inline constexpr std::uint64_t TOP = 0x8080808080808080;
inline std::uint64_t NoDigitBytes(std::uint64_t word) {
  const std::uint64_t x = word ^ 0x3030303030303030;  // digits become 0..9
  return (((x & LOW7) + 0x7676767676767676) | x) & TOP;
}
inline std::uint64_t PointBytes(std::uint64_t word) {
  const std::uint64_t x = word ^ 0x2E2E2E2E2E2E2E2E;  // '.' becomes 0
  return ~(((x & LOW7) + LOW7) | x) & TOP;
}

// The low `count` (0..8) bytes of a word set, the others clear.
inline constexpr std::array<std::uint64_t, 9> LOW_BYTES = [] {
  std::array<std::uint64_t, 9> masks{};
  for (std::size_t count = 1; count <= 8; ++count) masks[count] = ALL_BITS >> (64 - 8 * count);
  return masks;
}();
inline std::uint64_t LowBytes(std::size_t count) { return LOW_BYTES[count]; }

// The number that eight digits spell, each byte already less '0' (the first digit in the
// lowest byte): pairs, then fours, then the eight, combined by multiplications.
inline std::uint64_t EightDigitValue(std::uint64_t less0) {
  const std::uint64_t pairs = less0 * 10 + (less0 >> 8);  // in bytes 0, 2, 4 and 6
  return ((((pairs & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
           (((pairs >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
          32) &
         0xFFFFFFFF;
}

// The number that the first `count` (0..8) bytes of a word spell, digits all: they are
// moved to the top of the word, so that the cleared bytes below stand for leading zeros.
// (Bytes after them may borrow in the subtraction, but a borrow only runs upward, into the
// bytes that the move drops.)
inline std::uint64_t LeadingDigits(std::uint64_t word, std::size_t count) {
  const auto half = static_cast<unsigned>(32 - 4 * count);
  return EightDigitValue((word - 0x3030303030303030) << half << half);
}

inline std::uint64_t Load8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Whether the eight characters at p are all digits, and if so their value.
inline bool EightDigits(const char* p, std::uint64_t& value) {
  const std::uint64_t word = Load8(p);
  const std::uint64_t less0 = word - 0x3030303030303030;
  // A byte below '0' borrows into its top bit, one above '9' carries into it; the first
  // byte that is no digit always shows, and that is all this needs to know.
  if (((word + 0x4646464646464646) | less0) & 0x8080808080808080) return false;
  value = EightDigitValue(less0);
  return true;
}

// Gathers the digits from p on into `digits` (wrapping past 19 digits, which the caller
// tells by their count), eight at a time while eight more characters of the token are
// digits; returns the end of the digits.
inline const char* GatherDigits(const char* p, const char* end, std::uint64_t& digits) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t eight;
    while (end - p >= 8 && EightDigits(p, eight)) {
      digits = digits * 100'000'000 + eight;
      p += 8;
    }
  }
  for (; p < end && IsDigit(*p); ++p) digits = digits * 10 + static_cast<unsigned char>(*p - '0');
  return p;
}

// Powers of ten that a double holds exactly.
inline constexpr double POWERS_OF_TEN[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

#if defined(__SIZEOF_INT128__)
using Wide = unsigned __int128;

// The largest power of five whose reciprocal is kept: 10^27 is the last power of ten whose
// five part fits 64 bits.
inline constexpr int RECIPROCAL_POWERS = 27;

// 5^k for k = 1 .. 27, with its reciprocal as a 128-bit fraction that has its top bit set:
// floor(2^(127 + bits) / 5^k), where 5^k has `bits` bits.
struct Reciprocal {
  Wide value;
  int bits;
};

constexpr Reciprocal ReciprocalOfFivePower(int k) {
  std::uint64_t five = 1;
  for (int n = 0; n < k; ++n) five *= 5;
  const int bits = 64 - std::countl_zero(five);
  // Long division of 2^(127 + bits) by 5^k, a bit at a time.
  Wide quotient = 0;
  Wide remainder = 1;
  for (int n = 0; n < 127 + bits; ++n) {
    remainder <<= 1;
    quotient <<= 1;
    if (remainder >= five) {
      remainder -= five;
      quotient |= 1;
    }
  }
  return {quotient, bits};
}

inline constexpr std::array<Reciprocal, RECIPROCAL_POWERS + 1> RECIPROCALS = [] {
  std::array<Reciprocal, RECIPROCAL_POWERS + 1> table{};
  for (int k = 1; k <= RECIPROCAL_POWERS; ++k) table[k] = ReciprocalOfFivePower(k);
  return table;
}();

// digits / 10^k (k = 1 .. 27, digits above 2^53) rounded to the nearest double: digits
// times the reciprocal of 5^k gives the quotient to within two units of its 128th bit,
// which decides the rounding unless the quotient lies that close to halfway between two
// doubles; false then.
inline bool DivideByPowerOfTen(std::uint64_t digits, int k, double& value) {
  const Reciprocal& r = RECIPROCALS[k];
  const Wide low = static_cast<Wide>(digits) * static_cast<std::uint64_t>(r.value);
  const Wide high = static_cast<Wide>(digits) * static_cast<std::uint64_t>(r.value >> 64);
  // The top 128 of the product's 192 bits, cut short by less than one unit.
  const Wide top = high + (low >> 64);
  const int shift = std::countl_zero(static_cast<std::uint64_t>(top >> 64));
  // Shifted up to its top bit, of which the mantissa keeps 53.
  const Wide normal = top << shift;
  std::uint64_t mantissa = static_cast<std::uint64_t>(normal >> 75);
  const Wide rest = normal & ((Wide{1} << 75) - 1);
  const Wide half = Wide{1} << 74;
  // The product falls short of the exact quotient by less than two units before the shift.
  // Whether the rest lies within that of halfway is one comparison: the rest below
  // half - error wraps round to a large number. (Two comparisons joined by && make a branch
  // that goes either way half the time, which costs more than the rest of the division.)
  const Wide error = Wide{2} << shift;
  if (rest - (half - error) <= 2 * error) return false;
  // The quotient is normal / 2^(127 + bits + k - 64 + shift); the mantissa keeps 53 bits.
  const int exponent = 64 - shift - r.bits - k;  // of the mantissa's top bit
  // Rounded without a branch, which would go either way as often: the mantissa's top bit
  // is added into the exponent's lowest, so that a mantissa rounded up to 2^53 carries
  // into the next exponent with a mantissa of zero, as it should.
  mantissa += rest > half;
  const std::uint64_t bits = (static_cast<std::uint64_t>(exponent + 1023 - 1) << 52) + mantissa;
  value = std::bit_cast<double>(bits);
  return true;
}
#else
inline constexpr int RECIPROCAL_POWERS = 0;
inline bool DivideByPowerOfTen(std::uint64_t, int, double&) { return false; }
#endif

// digits x 10^scale as the nearest double, where a quick road gives it exactly (the same
// value that the full conversion gives); false where none does.
inline bool QuickValue(std::uint64_t digits, long long scale, double& value) {
  if (digits == 0) {
    value = 0.0;
    return true;
  }
  if (digits <= (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
    // Up to 15 or 16 digits and a power of ten up to 1e22 are exact doubles: one operation
    // rounds once. Most values of a drawing take this road.
    const auto w = static_cast<double>(digits);
    value = scale < 0 ? w / POWERS_OF_TEN[-scale] : w * POWERS_OF_TEN[scale];
    return true;
  }
  if (scale < 0 && scale >= -RECIPROCAL_POWERS) {
    // 17 to 19 digits, as CAD programs write them, with a point.
    return DivideByPowerOfTen(digits, static_cast<int>(-scale), value);
  }
  return false;
}

// 10^0 to 10^16.
inline constexpr std::array<std::uint64_t, 17> INTEGER_POWERS_OF_TEN = [] {
  std::array<std::uint64_t, 17> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

// The value of a token of the form that CAD programs write coordinates in, [sign] digits
// '.' digits, with the point among the first eight characters after the sign, at most 16
// digits after it and 19 in all, read a word at a time without a branch per character;
// the same value that DxfValue gives. PLAIN_DECIMAL_READ bytes from p must be readable
// (the token's and those after it). False for every other token (DxfValue reads those).
inline bool PlainDecimal(const char* p, std::size_t size, double& value) {
  if constexpr (std::endian::native != std::endian::little) return false;
  const bool negative = p[0] == '-';
  const std::size_t sign = (p[0] == '-') | (p[0] == '+');
  p += sign;
  const std::size_t n = size - sign;
  const std::uint64_t head = Load8(p);
  const std::uint64_t points = PointBytes(head) & LowBytes(std::min<std::size_t>(n, 8));
  if (points == 0) return false;
  const auto point = static_cast<std::size_t>(std::countr_zero(points)) / 8;
  const std::size_t fraction = n - point - 1;  // the digits after the point
  if (fraction > 16 || point + fraction == 0 || point + fraction > 19) return false;
  const std::size_t fraction0 = std::min<std::size_t>(fraction, 8);
  const std::uint64_t word0 = Load8(p + point + 1);
  if (((NoDigitBytes(head) & LowBytes(point)) | (NoDigitBytes(word0) & LowBytes(fraction0))) != 0) {
    return false;
  }
  std::uint64_t fractionDigits = LeadingDigits(word0, fraction0);
  if (fraction > 8) {
    const std::size_t fraction1 = fraction - 8;
    const std::uint64_t word1 = Load8(p + point + 9);
    if (NoDigitBytes(word1) & LowBytes(fraction1)) return false;
    fractionDigits =
        fractionDigits * INTEGER_POWERS_OF_TEN[fraction1] + LeadingDigits(word1, fraction1);
  }
  const std::uint64_t digits =
      LeadingDigits(head, point) * INTEGER_POWERS_OF_TEN[fraction] + fractionDigits;
  double v;
  if (!QuickValue(digits, -static_cast<long long>(fraction), v)) return false;
  value = negative ? -v : v;
  return true;
}

}  // namespace vantok::scan
