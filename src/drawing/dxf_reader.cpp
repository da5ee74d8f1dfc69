// The DXF token reader: one pass over the bytes, a state for the element being read, and
// the drawing extents merged from the values that the elements bring.
#include "drawing/dxf_reader.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "drawing/arc_bounding_box.h"

namespace vantok {
namespace {

// A token is compared and converted from at most this many characters. A longer token
// is cut to its first 79 characters: at that length it can never equal a keyword or a
// group code, and its value is read from what is kept (a long zero-padded fraction still
// reads right; anything longer is a damaged file, and the cut keeps its value finite).
constexpr std::size_t TOKEN_LIMIT = 79;

constexpr std::array<bool, 256> WhiteSpaceTable() {
  std::array<bool, 256> table{};
  for (unsigned char c : {' ', '\t', '\r', '\n', '\f', '\v'}) table[c] = true;
  return table;
}
constexpr std::array<bool, 256> WHITE_SPACE = WhiteSpaceTable();

inline bool IsWhiteSpace(char c) { return WHITE_SPACE[static_cast<unsigned char>(c)]; }

// Splits the bytes of a source into tokens, reading it in chunks. A token that lies inside
// one chunk is handed out as a view into the chunk; one that crosses a chunk boundary is
// gathered in a small buffer of TOKEN_LIMIT characters.
class TokenStream {
 public:
  explicit TokenStream(ByteSource& source) : source_(source) {}

  // The next token, valid until the next call; false at the end or after a read error.
  bool Next(std::string_view& token) {
    const std::size_t start = SkipWhiteSpace(pos_);
    const std::size_t stop = SkipToken(start);
    if (stop < end_) {
      pos_ = stop;
      token = std::string_view(chunk_.data() + start, std::min(stop - start, TOKEN_LIMIT));
      return true;
    }
    pos_ = start;
    return NextAcrossChunks(token);
  }

  bool failed() const { return failed_; }

 private:
  // The token, or the white space before it, runs to the end of the chunk: the rare case,
  // kept out of line so that the common one stays small.
  [[gnu::noinline]] bool NextAcrossChunks(std::string_view& token) {
    for (;;) {
      pos_ = SkipWhiteSpace(pos_);
      if (pos_ < end_) break;
      if (!Refill()) return false;
    }
    const std::size_t start = pos_;
    pos_ = SkipToken(pos_);
    if (pos_ < end_) {
      token = std::string_view(chunk_.data() + start, std::min(pos_ - start, TOKEN_LIMIT));
      return true;
    }
    // The token runs to the end of the chunk and may go on in the next one.
    std::size_t kept = 0;
    Keep(start, pos_, kept);
    for (;;) {
      if (!Refill()) {
        if (failed_) return false;  // a token cut off by a read error is not used
        break;                      // the end of the stream ends the token
      }
      pos_ = SkipToken(pos_);
      Keep(0, pos_, kept);
      if (pos_ < end_) break;
    }
    token = std::string_view(carry_.data(), kept);
    return true;
  }

  // The scans work on locals: stores through the chunk's chars could otherwise alias the
  // members and keep them from staying in registers.
  std::size_t SkipWhiteSpace(std::size_t pos) const {
    const char* data = chunk_.data();
    const std::size_t end = end_;
    while (pos < end && IsWhiteSpace(data[pos])) ++pos;
    return pos;
  }
  std::size_t SkipToken(std::size_t pos) const {
    const char* data = chunk_.data();
    const std::size_t end = end_;
    while (pos < end && !IsWhiteSpace(data[pos])) ++pos;
    return pos;
  }

  void Keep(std::size_t from, std::size_t to, std::size_t& kept) {
    const std::size_t n = std::min(to - from, TOKEN_LIMIT - kept);
    std::memcpy(carry_.data() + kept, chunk_.data() + from, n);
    kept += n;
  }

  bool Refill() {
    pos_ = end_ = 0;
    if (finished_) return false;
    const std::ptrdiff_t n = source_.Read(chunk_.data(), chunk_.size());
    if (n <= 0) {
      finished_ = true;
      failed_ = n < 0;
      return false;
    }
    end_ = std::min(static_cast<std::size_t>(n), chunk_.size());
    return true;
  }

  ByteSource& source_;
  std::array<char, 1 << 16> chunk_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool finished_ = false;
  bool failed_ = false;
  std::array<char, TOKEN_LIMIT> carry_;
};

// The number of a token that can be one of the reader's group codes (6, or 10 to 99
// written without a leading zero, so that "06" is no 6), or -1.
int GroupCode(std::string_view token) {
  if (token.size() == 1) return token[0] == '6' ? 6 : -1;
  if (token.size() != 2 || token[0] < '1' || token[0] > '9' || token[1] < '0' || token[1] > '9') {
    return -1;
  }
  return (token[0] - '0') * 10 + (token[1] - '0');
}

enum class ReadState { Idle, HeaderMinimum, HeaderMaximum, Line, Point, Circle, Arc };

// A point of the header ($EXTMIN or $EXTMAX); used only when both coordinates were read.
struct HeaderPoint {
  double x = 0.0;
  double y = 0.0;
  bool hasX = false;
  bool hasY = false;
  bool complete() const { return hasX && hasY; }
};

// Arc angles are brought into 0..360 as they are read, so that the arc box always finds
// its quadrants: -90 is 270, 450 is 90; 0 and 360 stay as they are.
double NormalizeAngle(double a) {
  if (a >= 0.0 && a <= 360.0) return a;
  a = std::fmod(a, 360.0);
  if (a < 0.0) a += 360.0;
  return a == 0.0 ? 0.0 : a;  // no negative zero
}

// A strict merge: a bound moves only for a value beyond it. Values read are finite, but a
// box edge such as centre + radius can overflow; it is held at the largest double so that
// the extents stay finite.
struct Bounds {
  double minX, minY, maxX, maxY;
  static double Finite(double v) { return std::clamp(v, -DBL_MAX, DBL_MAX); }
  void MergeX(double v) {
    v = Finite(v);
    if (v < minX) minX = v;
    if (v > maxX) maxX = v;
  }
  void MergeY(double v) {
    v = Finite(v);
    if (v < minY) minY = v;
    if (v > maxY) maxY = v;
  }
};

class Reader {
 public:
  Reader(ByteSource& source, EntityTable& table) : tokens_(source), table_(table) {}

  DxfReadResult Run(DrawingExtents& extents) {
    std::string_view token;
    while (tokens_.Next(token)) {
      if (StartsElement(token)) continue;
      ReadGroup(token);
    }
    extents = Extents();
    DxfReadResult result;
    result.count = i_;
    result.leftOut = leftOut_;
    result.readError = tokens_.failed();
    return result;
  }

 private:
  // Elements beyond the table's capacity are read into a spare record to find where they
  // end, then counted as left out; they are never stored and never enter the extents.
  bool Storing() const { return i_ < ENTITY_CAPACITY; }
  Entity& Current() { return Storing() ? table_.entities[i_] : spare_; }

  void MergeX(double v) {
    if (Storing()) elements_.MergeX(v);
  }
  void MergeY(double v) {
    if (Storing()) elements_.MergeY(v);
  }

  void Complete() {
    state_ = ReadState::Idle;
    if (Storing()) {
      ++i_;
    } else {
      ++leftOut_;
    }
  }

  // Takes the next token as a value; false at the end of the stream, which ends the read
  // with nothing stored for this group.
  bool ReadValue(double& value) {
    std::string_view token;
    if (!tokens_.Next(token)) return false;
    value = DxfValue(token);
    return true;
  }

  // Writes one field of the current element and records that it was written.
  bool ReadField(double Entity::*field, EntityField bit, double& value) {
    if (!ReadValue(value)) return false;
    Entity& e = Current();
    e.*field = value;
    e.written |= bit;
    return true;
  }

  // Keywords act in every state and wherever they stand. An element keyword starts a
  // fresh record in slot i, dropping an element that was not complete.
  bool StartsElement(std::string_view token) {
    if (token.size() < 3 || token.size() > 7) return false;
    const char first = token[0];
    if (first != '$' && first != 'L' && first != 'P' && first != 'C' && first != 'A') return false;
    if (token == "$EXTMIN") {
      state_ = ReadState::HeaderMinimum;
      headerMinimum_ = {};
      return true;
    }
    if (token == "$EXTMAX") {
      state_ = ReadState::HeaderMaximum;
      headerMaximum_ = {};
      return true;
    }
    std::int32_t type = 0;
    ReadState state = ReadState::Idle;
    if (token == "LINE") {
      type = ENTITY_LINE, state = ReadState::Line;
    } else if (token == "POINT") {
      type = ENTITY_POINT, state = ReadState::Point;
    } else if (token == "CIRCLE") {
      type = ENTITY_CIRCLE, state = ReadState::Circle;
    } else if (token == "ARC") {
      type = ENTITY_ARC, state = ReadState::Arc;
    } else {
      return false;
    }
    Entity& e = Current();
    e = Entity{};
    e.type = type;
    state_ = state;
    return true;
  }

  // At most one group code of the current state acts on a token; a code reads the next
  // token as its value, so a value is never taken for a keyword or a code.
  void ReadGroup(std::string_view token) {
    const int code = GroupCode(token);
    if (code < 0) return;
    switch (state_) {
      case ReadState::Idle:
        return;
      case ReadState::HeaderMinimum:
        return ReadHeaderPoint(code, headerMinimum_);
      case ReadState::HeaderMaximum:
        return ReadHeaderPoint(code, headerMaximum_);
      case ReadState::Line:
        return ReadLine(code);
      case ReadState::Point:
        return ReadPoint(code);
      case ReadState::Circle:
        return ReadCircle(code);
      case ReadState::Arc:
        return ReadArc(code);
    }
  }

  void ReadHeaderPoint(int code, HeaderPoint& point) {
    if (code == 10) {
      if (ReadValue(point.x)) point.hasX = true;
    } else if (code == 20) {
      if (ReadValue(point.y)) point.hasY = true;
      state_ = ReadState::Idle;
    }
  }

  void ReadLine(int code) {
    double v;
    if (code == 10) {
      if (ReadField(&Entity::x, FIELD_X, v)) MergeX(v);
    } else if (code == 20) {
      if (ReadField(&Entity::y, FIELD_Y, v)) MergeY(v);
    } else if (code == 11) {
      if (ReadField(&Entity::p3, FIELD_P3, v)) MergeX(v);
    } else if (code == 21) {
      if (!ReadField(&Entity::p4, FIELD_P4, v)) return;
      MergeY(v);
      Complete();
    }
  }

  void ReadPoint(int code) {
    double v;
    if (code == 10) {
      if (ReadField(&Entity::x, FIELD_X, v)) MergeX(v);
    } else if (code == 20) {
      if (!ReadField(&Entity::y, FIELD_Y, v)) return;
      MergeY(v);
      Complete();
    } else if (code == 62) {
      ReadField(&Entity::p3, FIELD_P3, v);  // the colour number
    }
  }

  // A circle comes in two forms, told apart by the linetype flag, which any token "6"
  // in the circle state sets (and which stays set for the next circle when a circle is
  // cut short before its group 40):
  //  - flag 1: 10 and 20 give the centre (remembered, not merged); 40 gives the radius,
  //    merges the circle's box and completes it; the flag returns to 0.
  //  - flag 0: 10 and 20 give the centre and are merged at once. A 62 before the group
  //    20 makes the element a point with that colour number, which its group 20
  //    completes; a 62 after the group 20 is read and ignored. A circle that stays a
  //    circle completes at 40 with its radius and box, like one with flag 1, so a circle
  //    written without linetype and colour keeps its radius. A 40 read while the element
  //    is a point is ignored.
  // A linetype makes the element a circle whatever the order of its groups: a "6" after
  // a 62 that had made it a point turns it back into a circle (QCAD writes 62 before 6),
  // so that the circle keeps its radius instead of a point taking it as its colour.
  // The box at 40 is taken around this circle's own centre whenever it read one; only a
  // circle without group 10 or 20 falls back on the last remembered centre.
  void ReadCircle(int code) {
    Entity& e = Current();
    if (code == 6) {
      linetypeFlag_ = 1;
      if (e.type == ENTITY_POINT) {
        e.type = ENTITY_CIRCLE;
        e.p3 = 0.0;
        e.written &= static_cast<std::uint8_t>(~FIELD_P3);
      }
      return;
    }
    double v;
    if (linetypeFlag_ == 1) {
      if (code == 10) {
        if (ReadField(&Entity::x, FIELD_X, v)) rememberedX_ = v;
      } else if (code == 20) {
        if (ReadField(&Entity::y, FIELD_Y, v)) rememberedY_ = v;
      } else if (code == 40) {
        if (!ReadField(&Entity::p3, FIELD_P3, v)) return;
        CompleteCircle(e, v);
        linetypeFlag_ = 0;
      }
      return;
    }
    if (code == 10) {
      if (ReadField(&Entity::x, FIELD_X, v)) MergeX(v);
    } else if (code == 20) {
      if (!ReadField(&Entity::y, FIELD_Y, v)) return;
      MergeY(v);
      if (e.type == ENTITY_POINT) Complete();
    } else if (code == 62) {
      if (!ReadValue(v) || (e.written & FIELD_Y)) return;
      e.p3 = v;
      e.written |= FIELD_P3;
      e.type = ENTITY_POINT;
    } else if (code == 40) {
      if (!ReadValue(v) || e.type != ENTITY_CIRCLE) return;
      e.p3 = v;
      e.written |= FIELD_P3;
      CompleteCircle(e, v);
    }
  }

  void CompleteCircle(const Entity& e, double r) {
    const double cx = (e.written & FIELD_X) ? e.x : rememberedX_;
    const double cy = (e.written & FIELD_Y) ? e.y : rememberedY_;
    MergeX(cx - r);
    MergeX(cx + r);
    MergeY(cy - r);
    MergeY(cy + r);
    Complete();
  }

  // An arc enters the extents only through its box, taken at group 51 from the values
  // remembered from this or (for a group it lacks) an earlier circle or arc.
  void ReadArc(int code) {
    double v;
    if (code == 10) {
      if (ReadField(&Entity::x, FIELD_X, v)) rememberedX_ = v;
    } else if (code == 20) {
      if (ReadField(&Entity::y, FIELD_Y, v)) rememberedY_ = v;
    } else if (code == 40) {
      if (ReadField(&Entity::p3, FIELD_P3, v)) rememberedRadius_ = v;
    } else if (code == 50) {
      if (!ReadValue(v)) return;
      Entity& e = Current();
      e.p4 = rememberedStart_ = NormalizeAngle(v);
      e.written |= FIELD_P4;
    } else if (code == 51) {
      if (!ReadValue(v)) return;
      Entity& e = Current();
      e.p5 = NormalizeAngle(v);
      e.written |= FIELD_P5;
      // Both angles lie in 0..360, so a case always matches.
      ArcBox box;
      if (ArcBoundingBox(rememberedX_, rememberedY_, rememberedRadius_, rememberedStart_, e.p5,
                         box)) {
        MergeX(box.minX);
        MergeX(box.maxX);
        MergeY(box.minY);
        MergeY(box.maxY);
      }
      Complete();
    }
  }

  // The extents as the read leaves them. The header's minimum point seeds the maxima and
  // its maximum point the minima, so that a drawing lying inside its header extents ends
  // with exactly its elements' box. Header extents that are no box (a minimum above the
  // maximum, such as the +-1e20 written for unset extents) or that lack a coordinate are
  // ignored, and the seeds 9999 and 0 stay. Merging is order-free, so the elements' box
  // is merged into the seeds once, at the end.
  DrawingExtents Extents() const {
    Bounds seeds{9999.0, 9999.0, 0.0, 0.0};
    if (headerMinimum_.complete() && headerMaximum_.complete() &&
        headerMinimum_.x <= headerMaximum_.x && headerMinimum_.y <= headerMaximum_.y) {
      seeds = {headerMaximum_.x, headerMaximum_.y, headerMinimum_.x, headerMinimum_.y};
    }
    DrawingExtents extents{seeds.minX, seeds.minY, seeds.maxX, seeds.maxY};
    if (elements_.minX < extents.minX) extents.minX = elements_.minX;
    if (elements_.minY < extents.minY) extents.minY = elements_.minY;
    if (elements_.maxX > extents.maxX) extents.maxX = elements_.maxX;
    if (elements_.maxY > extents.maxY) extents.maxY = elements_.maxY;
    return extents;
  }

  TokenStream tokens_;
  EntityTable& table_;
  Entity spare_;
  std::int32_t i_ = 0;
  std::int64_t leftOut_ = 0;
  ReadState state_ = ReadState::Idle;
  int linetypeFlag_ = 0;
  double rememberedX_ = 0.0;
  double rememberedY_ = 0.0;
  double rememberedRadius_ = 0.0;
  double rememberedStart_ = 0.0;
  HeaderPoint headerMinimum_;
  HeaderPoint headerMaximum_;
  // The box of the stored elements' values; empty (inverted) until the first value.
  Bounds elements_{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min(size, bytes_.size() - offset_);
    std::memcpy(buffer, bytes_.data() + offset_, n);
    offset_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  std::string_view bytes_;
  std::size_t offset_ = 0;
};

class FileSource final : public ByteSource {
 public:
  explicit FileSource(std::FILE* file) : file_(file) {}
  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::fread(buffer, 1, size, file_);
    if (n == 0 && std::ferror(file_)) return -1;
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  std::FILE* file_;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

DxfReadResult DxfReader(ByteSource& source, EntityTable& table, DrawingExtents& extents) {
  // The reader stores up to 1000 elements whatever table it is given.
  if (table.entities.size() < ENTITY_CAPACITY) table.entities.resize(ENTITY_CAPACITY);
  // The reader holds a 64 KiB chunk; keep it off the caller's stack.
  auto reader = std::make_unique<Reader>(source, table);
  return reader->Run(extents);
}

DxfReadResult ReadDxfText(std::string_view text, EntityTable& table, DrawingExtents& extents) {
  MemorySource source(text);
  return DxfReader(source, table, extents);
}

std::optional<DxfReadResult> ReadDxfFile(const std::filesystem::path& path, EntityTable& table,
                                         DrawingExtents& extents) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  FileSource source(file);
  DxfReadResult result = DxfReader(source, table, extents);
  if (std::fclose(file) != 0) result.readError = true;
  return result;
}

double DxfValue(std::string_view token) {
  const std::size_t n = token.size();
  std::size_t p = 0;
  bool negative = false;
  if (p < n && (token[p] == '+' || token[p] == '-')) negative = token[p++] == '-';
  // The digits are gathered as they are scanned (wrapping harmlessly past 19 digits; they
  // are used only for short numbers).
  std::uint64_t digits = 0;
  const std::size_t mantissa = p;
  for (; p < n && IsDigit(token[p]); ++p) digits = digits * 10 + (token[p] - '0');
  const std::size_t wholeDigits = p - mantissa;
  std::size_t fractionDigits = 0;
  if (p < n && token[p] == '.') {
    std::size_t q = p + 1;
    for (; q < n && IsDigit(token[q]); ++q) digits = digits * 10 + (token[q] - '0');
    fractionDigits = q - p - 1;
    if (wholeDigits + fractionDigits > 0) p = q;
  }
  if (wholeDigits + fractionDigits == 0) return 0.0;  // no digit: not a number
  const std::size_t mantissaEnd = p;
  // An exponent counts only with at least one digit ("1e" and "1e+" read as 1).
  if (p < n && (token[p] == 'e' || token[p] == 'E')) {
    std::size_t q = p + 1;
    if (q < n && (token[q] == '+' || token[q] == '-')) ++q;
    const std::size_t digits = q;
    while (q < n && IsDigit(token[q])) ++q;
    if (q > digits) p = q;
  }

  // Most values are short plain decimals: up to 15 digits fit a double exactly, and so
  // does a power of ten up to 1e22, so one division gives the correctly rounded value,
  // the same that from_chars would give.
  if (p == mantissaEnd && wholeDigits + fractionDigits <= 15) {
    static constexpr double POWERS_OF_TEN[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double value = static_cast<double>(digits) / POWERS_OF_TEN[fractionDigits];
    return negative ? -value : value;
  }

  // from_chars rather than strtod: the decimal point must not depend on the locale.
  double value = 0.0;
  const auto [end, ec] =
      std::from_chars(token.data() + mantissa, token.data() + p, value, std::chars_format::general);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small for a double. Which one is told by the decimal position of
    // the first significant digit plus the exponent: too large becomes DBL_MAX, so that
    // every value stays finite; too small becomes 0.
    long long position = 0;
    bool significant = false;
    for (std::size_t k = mantissa; k < mantissaEnd && !significant; ++k) {
      if (token[k] == '.') continue;
      const bool whole = k < mantissa + wholeDigits;
      if (token[k] != '0') {
        significant = true;
        position = whole ? static_cast<long long>(mantissa + wholeDigits - k)
                         : -static_cast<long long>(k - (mantissa + wholeDigits + 1));
      }
    }
    long long exponent = 0;
    bool exponentNegative = false;
    for (std::size_t k = mantissaEnd + 1; k < p; ++k) {
      if (token[k] == '-') exponentNegative = true;
      if (IsDigit(token[k]) && exponent < 1'000'000'000)
        exponent = exponent * 10 + (token[k] - '0');
    }
    if (exponentNegative) exponent = -exponent;
    value = (significant && position + exponent > 0) ? DBL_MAX : 0.0;
  } else if (ec != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

}  // namespace vantok
