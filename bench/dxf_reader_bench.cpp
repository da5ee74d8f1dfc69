// Reading speed of the DXF reader on a generated drawing of 100,000 elements (about
// 10 MB), beside the floor: a loop that only splits the same bytes at white space.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "drawing/dxf_reader.h"
#include "dxf_groups.h"

namespace {

using vantok::bench::Group;

// Elements as a CAD program of the AutoCAD 2000 family writes them: handle, subclass
// markers, layer, one group a line; lines, arcs, circles and points in turn.
const std::string& Drawing() {
  static const std::string text = [] {
    std::string out;
    out.reserve(11 << 20);
    Group(out, 0, "SECTION");
    Group(out, 2, "HEADER");
    Group(out, 9, "$EXTMIN");
    Group(out, 10, 0.0);
    Group(out, 20, 0.0);
    Group(out, 9, "$EXTMAX");
    Group(out, 10, 5000.0);
    Group(out, 20, 5000.0);
    Group(out, 0, "ENDSEC");
    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    for (int k = 0; k < 100000; ++k) {
      const double x = (k * 37) % 5000;
      const double y = (k * 53) % 5000;
      char handle[16];
      std::snprintf(handle, sizeof handle, "%X", 0x100 + k);
      const char* types[] = {"LINE", "ARC", "CIRCLE", "POINT"};
      Group(out, 0, types[k % 4]);
      Group(out, 5, handle);
      Group(out, 100, "AcDbEntity");
      Group(out, 8, "CONTOUR");
      switch (k % 4) {
        case 0:
          Group(out, 100, "AcDbLine");
          Group(out, 10, x);
          Group(out, 20, y);
          Group(out, 11, x + 12.5);
          Group(out, 21, y + 7.25);
          break;
        case 1:
          Group(out, 100, "AcDbCircle");
          Group(out, 10, x);
          Group(out, 20, y);
          Group(out, 40, 8.0);
          Group(out, 100, "AcDbArc");
          Group(out, 50, 30.0);
          Group(out, 51, 120.0);
          break;
        case 2:
          Group(out, 6, "CONTINUOUS");
          Group(out, 100, "AcDbCircle");
          Group(out, 10, x);
          Group(out, 20, y);
          Group(out, 40, 4.5);
          break;
        default:
          Group(out, 100, "AcDbPoint");
          Group(out, 10, x);
          Group(out, 20, y);
          break;
      }
    }
    Group(out, 0, "ENDSEC");
    Group(out, 0, "EOF");
    return out;
  }();
  return text;
}

void BM_DxfReader(benchmark::State& state) {
  const std::string& text = Drawing();
  auto table = std::make_unique<vantok::EntityTable>();
  vantok::DrawingExtents extents;
  for (auto _ : state) {
    const vantok::DxfReadResult result = vantok::ReadDxfText(text, *table, extents);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(extents);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_DxfReader)->Unit(benchmark::kMillisecond);

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The floor: split the same bytes into tokens at white space and hand each one on, with
// nothing else done.
void BM_SplitAtWhiteSpace(benchmark::State& state) {
  const std::string& text = Drawing();
  for (auto _ : state) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
      while (p < end && IsWhiteSpace(*p)) ++p;
      const char* start = p;
      while (p < end && !IsWhiteSpace(*p)) ++p;
      if (p > start) {
        std::string_view token(start, static_cast<std::size_t>(p - start));
        benchmark::DoNotOptimize(token);
      }
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SplitAtWhiteSpace)->Unit(benchmark::kMillisecond);

// Below the floor: only count where tokens start, without a branch per token.
void BM_CountTokens(benchmark::State& state) {
  const std::string& text = Drawing();
  for (auto _ : state) {
    std::size_t tokens = 0;
    bool inToken = false;
    for (char c : text) {
      const bool white = IsWhiteSpace(c);
      tokens += !white && !inToken;
      inToken = !white;
    }
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CountTokens)->Unit(benchmark::kMillisecond);

}  // namespace
