// Writing DXF group codes and values for the generated drawings of the reader benchmarks.
#pragma once

#include <cstdio>
#include <string>

namespace vantok::bench {

inline void Group(std::string& out, int code, const char* value) {
  char line[96];
  std::snprintf(line, sizeof line, "%3d\n%s\n", code, value);
  out += line;
}

inline void Group(std::string& out, int code, double value) {
  char number[48];
  std::snprintf(number, sizeof number, "%.6f", value);
  Group(out, code, number);
}

}  // namespace vantok::bench
