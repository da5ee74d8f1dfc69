// Opening speed of the full reader on generated drawings of about 100,000 elements: plain
// lines and arcs, bulged polylines (the form Inkscape and Fusion 360 write), a grid of
// block references, and splines that become lines and arcs.
#include <benchmark/benchmark.h>

#include <string>

#include "drawing/full_dxf_reader.h"
#include "generated_drawings.h"

namespace {

using vantok::bench::Begin;
using vantok::bench::Entity;
using vantok::bench::Group;
using vantok::bench::LinesAndArcs;

// 12,500 closed polylines of four lines and four bulged corners each.
std::string BulgedPolylines() {
  std::string out = Begin();
  Group(out, 0, "SECTION");
  Group(out, 2, "ENTITIES");
  for (int k = 0; k < 12500; ++k) {
    const double x = (k % 100) * 30.0, y = (k / 100) * 30.0;
    Entity(out, "LWPOLYLINE", 0x100 + k, "AcDbPolyline");
    Group(out, 90, "8");
    Group(out, 70, "1");
    const double corners[8][3] = {{2, 0, 0},   {18, 0, 0.414214}, {20, 2, 0}, {20, 18, 0.414214},
                                  {18, 20, 0}, {2, 20, 0.414214}, {0, 18, 0}, {0, 2, 0.414214}};
    for (const auto& c : corners) {
      Group(out, 10, x + c[0]);
      Group(out, 20, y + c[1]);
      if (c[2] != 0) Group(out, 42, c[2]);
    }
  }
  Group(out, 0, "ENDSEC");
  Group(out, 0, "EOF");
  return out;
}

// A block of 100 lines, used in a grid of 100 x 10.
std::string BlockGrid() {
  std::string out = Begin();
  Group(out, 0, "SECTION");
  Group(out, 2, "BLOCKS");
  Group(out, 0, "BLOCK");
  Group(out, 8, "0");
  Group(out, 2, "PART");
  Group(out, 70, "0");
  Group(out, 10, 0.0);
  Group(out, 20, 0.0);
  for (int k = 0; k < 100; ++k) {
    Entity(out, "LINE", 0x100 + k, "AcDbLine");
    Group(out, 10, 0.0);
    Group(out, 20, k * 0.1);
    Group(out, 11, 5.0);
    Group(out, 21, k * 0.1);
  }
  Group(out, 0, "ENDBLK");
  Group(out, 0, "ENDSEC");
  Group(out, 0, "SECTION");
  Group(out, 2, "ENTITIES");
  Entity(out, "INSERT", 0x1000, "AcDbBlockReference");
  Group(out, 2, "PART");
  Group(out, 10, 0.0);
  Group(out, 20, 0.0);
  Group(out, 50, 15.0);
  Group(out, 70, "100");
  Group(out, 71, "10");
  Group(out, 44, 20.0);
  Group(out, 45, 20.0);
  Group(out, 0, "ENDSEC");
  Group(out, 0, "EOF");
  return out;
}

// 2,000 cubic splines of 8 control points, about 50 elements each at 0.005.
std::string Splines() {
  std::string out = Begin();
  Group(out, 0, "SECTION");
  Group(out, 2, "ENTITIES");
  for (int k = 0; k < 2000; ++k) {
    const double x = (k % 50) * 100.0, y = (k / 50) * 100.0;
    Entity(out, "SPLINE", 0x100 + k, "AcDbSpline");
    Group(out, 70, "8");
    Group(out, 71, "3");
    for (const double knot : {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5}) Group(out, 40, knot);
    for (int i = 0; i < 8; ++i) {
      Group(out, 10, x + i * 10.0);
      Group(out, 20, y + ((i % 2) ? 40.0 : 0.0));
      Group(out, 30, 0.0);
    }
  }
  Group(out, 0, "ENDSEC");
  Group(out, 0, "EOF");
  return out;
}

void Read(benchmark::State& state, const std::string& text) {
  std::size_t elements = 0;
  for (auto _ : state) {
    const vantok::FullDrawing d = vantok::ReadFullDxf(text);
    elements = d.entities.size();
    benchmark::DoNotOptimize(d.extents);
  }
  state.counters["elements"] = static_cast<double>(elements);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

void BM_FullReaderLinesAndArcs(benchmark::State& state) {
  static const std::string text = LinesAndArcs();
  Read(state, text);
}
BENCHMARK(BM_FullReaderLinesAndArcs)->Unit(benchmark::kMillisecond);

void BM_FullReaderBulgedPolylines(benchmark::State& state) {
  static const std::string text = BulgedPolylines();
  Read(state, text);
}
BENCHMARK(BM_FullReaderBulgedPolylines)->Unit(benchmark::kMillisecond);

void BM_FullReaderBlockGrid(benchmark::State& state) {
  static const std::string text = BlockGrid();
  Read(state, text);
}
BENCHMARK(BM_FullReaderBlockGrid)->Unit(benchmark::kMillisecond);

void BM_FullReaderSplines(benchmark::State& state) {
  static const std::string text = Splines();
  Read(state, text);
}
BENCHMARK(BM_FullReaderSplines)->Unit(benchmark::kMillisecond);

}  // namespace
