// Drawings generated for the benchmarks: the header and element openings every generated
// drawing shares, and a drawing of 100,000 lines and arcs.
#pragma once

#include <cstdio>
#include <string>

#include "dxf_groups.h"

namespace vantok::bench {

inline void Entity(std::string& out, const char* type, int handle, const char* subclass) {
  char h[16];
  std::snprintf(h, sizeof h, "%X", handle);
  Group(out, 0, type);
  Group(out, 5, h);
  Group(out, 100, "AcDbEntity");
  Group(out, 8, "CONTOUR");
  Group(out, 100, subclass);
}

inline std::string Begin() {
  std::string out;
  Group(out, 0, "SECTION");
  Group(out, 2, "HEADER");
  Group(out, 9, "$ACADVER");
  Group(out, 1, "AC1015");
  Group(out, 9, "$INSUNITS");
  Group(out, 70, "4");
  Group(out, 0, "ENDSEC");
  return out;
}

// 50,000 lines and 50,000 arcs.
inline std::string LinesAndArcs() {
  std::string out = Begin();
  Group(out, 0, "SECTION");
  Group(out, 2, "ENTITIES");
  for (int k = 0; k < 100000; ++k) {
    const double x = (k * 37) % 5000, y = (k * 53) % 5000;
    if (k % 2 == 0) {
      Entity(out, "LINE", 0x100 + k, "AcDbLine");
      Group(out, 10, x);
      Group(out, 20, y);
      Group(out, 11, x + 12.5);
      Group(out, 21, y + 7.25);
    } else {
      Entity(out, "ARC", 0x100 + k, "AcDbCircle");
      Group(out, 10, x);
      Group(out, 20, y);
      Group(out, 40, 8.0);
      Group(out, 100, "AcDbArc");
      Group(out, 50, 30.0);
      Group(out, 51, 120.0);
    }
  }
  Group(out, 0, "ENDSEC");
  Group(out, 0, "EOF");
  return out;
}

}  // namespace vantok::bench
