// The interpreter behind the program checks: strict about the words it accepts, exact in
// whole output units, so that travels that do not add up show as a wrong position.
#include "nc_interpreter.h"

#include <cctype>
#include <optional>

namespace vantok::testnc {
namespace {

struct Words {
  std::optional<std::int64_t> value[26];
  bool Has(char letter) const { return value[letter - 'A'].has_value(); }
  std::int64_t Get(char letter) const { return *value[letter - 'A']; }
};

std::int64_t Power10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// One number at `pos`: G and M take whole codes, the axes take a signed value.
bool ParseNumber(const std::string& line, std::size_t& pos, bool code, int digits,
                 std::int64_t& out, std::string& error) {
  bool negative = false;
  if (!code && pos < line.size() && line[pos] == '-') {
    negative = true;
    ++pos;
  }
  std::int64_t whole = 0;
  int wholeDigits = 0;
  while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos]))) {
    whole = whole * 10 + (line[pos++] - '0');
    if (++wholeDigits > 12) return error = "number too long", false;
  }
  if (wholeDigits == 0) return error = "no digits", false;
  if (pos < line.size() && line[pos] == '.') {
    if (code) return error = "point in a code", false;
    ++pos;
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos]))) {
      fraction = fraction * 10 + (line[pos++] - '0');
      if (++fractionDigits > digits)
        return error = "more fraction digits than the output has", false;
    }
    out = whole * Power10(digits) + fraction * Power10(digits - fractionDigits);
  } else {
    out = whole;
  }
  if (negative) out = -out;
  return true;
}

bool ParseWords(const std::string& line, int digits, Words& words, std::vector<int>& gCodes,
                std::string& error) {
  std::size_t pos = 0;
  while (pos < line.size()) {
    const char letter = line[pos++];
    if (letter < 'A' || letter > 'Z') return error = "not a word letter", false;
    std::int64_t number = 0;
    const bool code = letter == 'G' || letter == 'M';
    if (!ParseNumber(line, pos, code, digits, number, error)) return false;
    if (letter == 'G') {
      gCodes.push_back(static_cast<int>(number));
      continue;
    }
    if (letter != 'M' && letter != 'X' && letter != 'Y' && letter != 'Z' && letter != 'I' &&
        letter != 'J') {
      return error = std::string("unknown word ") + letter, false;
    }
    if (words.Has(letter)) return error = std::string("repeated word ") + letter, false;
    words.value[letter - 'A'] = number;
  }
  return true;
}

}  // namespace

NcRun RunNcProgram(const std::string& text, int digits) {
  NcRun run;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      run.error = "last line without CR LF";
      return run;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }

  bool absolute = false, positionKnown = false, ended = false;
  std::optional<Motion> motion;
  Axes pos;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const int lineNumber = static_cast<int>(n) + 1;
    auto fail = [&](const std::string& why) {
      run.error = "line " + std::to_string(lineNumber) + " \"" + line + "\": " + why;
      return run;
    };
    if (line.find_first_of("\r\n") != std::string::npos) return fail("stray line break");
    if (ended) return fail("after M30");
    if (n == 0) {
      if (line.empty() || line[0] != 'O') return fail("no program name");
      continue;
    }

    Words words;
    std::vector<int> gCodes;
    std::string error;
    if (!ParseWords(line, digits, words, gCodes, error)) return fail(error);
    bool setPosition = false;
    for (int g : gCodes) {
      switch (g) {
        case 0:
          motion = Motion::Rapid;
          break;
        case 1:
          motion = Motion::Feed;
          break;
        case 2:
          motion = Motion::Clockwise;
          break;
        case 3:
          motion = Motion::CounterClockwise;
          break;
        case 17:
        case 40:
          break;
        case 90:
          absolute = true;
          break;
        case 91:
          absolute = false;
          break;
        case 92:
          setPosition = true;
          break;
        default:
          return fail("unknown G code");
      }
    }
    if (words.Has('M')) {
      if (words.Get('M') != 30) return fail("unknown M code");
      ended = true;
      continue;
    }
    const bool named = words.Has('X') || words.Has('Y') || words.Has('Z');
    if (setPosition) {
      if (words.Has('I') || words.Has('J')) return fail("I or J with G92");
      if (words.Has('X')) pos.x = words.Get('X');
      if (words.Has('Y')) pos.y = words.Get('Y');
      if (words.Has('Z')) pos.z = words.Get('Z');
      positionKnown = true;
      continue;
    }
    if (!named && !words.Has('I') && !words.Has('J')) continue;
    if (!positionKnown) return fail("motion before G92");
    if (!motion) return fail("no motion mode");

    NcMove move;
    move.line = lineNumber;
    move.motion = *motion;
    move.from = pos;
    move.inPlane = words.Has('X') || words.Has('Y');
    const auto target = [&](char letter, std::int64_t current) {
      if (!words.Has(letter)) return current;
      return absolute ? words.Get(letter) : current + words.Get(letter);
    };
    move.to = {target('X', pos.x), target('Y', pos.y), target('Z', pos.z)};
    const bool arc = *motion == Motion::Clockwise || *motion == Motion::CounterClockwise;
    if (arc) {
      if (!words.Has('I') || !words.Has('J')) return fail("arc without I and J");
      if (words.Has('Z')) return fail("arc with Z");
      move.i = words.Get('I');
      move.j = words.Get('J');
      move.inPlane = true;
    } else if (words.Has('I') || words.Has('J')) {
      return fail("I or J on a straight move");
    }
    pos = move.to;
    run.moves.push_back(move);
  }
  if (!ended) run.error = "no M30";
  run.end = pos;
  return run;
}

}  // namespace vantok::testnc
