// Painting a full table of 1000 mixed elements into an 800 x 600 view through the Qt
// drawing context, as the view's paint pass does (erase, then the renderer). A frame at
// 60 Hz leaves 16 ms. And a drawing of 100,000 elements opened with the full reader, from
// the file to the first picture the operator sees.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/drawing_view.h"
#include "app/qt_window_system.h"
#include "core/app_state.h"
#include "drawing/open_drawing.h"
#include "generated_drawings.h"
#include "view/view_mapping.h"

namespace {

using namespace vantok;

// 400 lines, 200 circles, 200 arcs and 200 points spread over a 1000 x 700 drawing.
void FillMixedTable(AppState& state) {
  EntityTable& t = state.table;
  for (int i = 0; i < ENTITY_CAPACITY; ++i) {
    Entity& e = t.entities[i];
    const double x = (i * 37) % 1000, y = (i * 53) % 700;
    switch (i % 5) {
      case 0:
      case 1:
        e = {ENTITY_LINE, x, y, x + 40 + i % 30, y + 25, 0, 0};
        break;
      case 2:
        e = {ENTITY_CIRCLE, x, y, 5.0 + i % 40, 0, 0, 0};
        break;
      case 3:
        e = {ENTITY_ARC, x, y, 10.0 + i % 30, double((i * 7) % 360), double((i * 11) % 360), 0};
        break;
      default:
        e = {ENTITY_POINT, x, y, static_cast<double>(i % 8), 0, 0, 0};
        break;
    }
  }
  t.entityCount = ENTITY_CAPACITY;
  t.drawingLoaded = 1;
  state.extents = {0, 0, 1040, 725};
  state.points.pointCount = 1;
  state.steps.nextStep = 1;
}

void BM_PaintFullTable(benchmark::State& bench) {
  auto state = std::make_unique<AppState>();
  FillMixedTable(*state);
  QtWindowSystem ws;
  CDrawingView view(*state, ws);
  ws.AttachView(&view);
  view.ResizeClient(800, 600);
  FitViewToDrawing(state->extents, state->view, ws.ViewClientSize());
  for (auto _ : bench) {
    view.Invalidate();
    view.RepaintScreenIfNeeded();
    benchmark::DoNotOptimize(view.Screen().constBits());
  }
  bench.SetItemsProcessed(bench.iterations() * ENTITY_CAPACITY);
}
BENCHMARK(BM_PaintFullTable)->Unit(benchmark::kMillisecond);

// 50,000 lines and 50,000 arcs in a file.
class FullDrawingFile {
 public:
  FullDrawingFile()
      : path_(std::filesystem::temp_directory_path() /
              ("vantok-bench-" + std::to_string(::getpid()) + ".dxf")) {
    const std::string text = bench::LinesAndArcs();
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  ~FullDrawingFile() { std::filesystem::remove(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A view of 800 x 600 pixels on a state whose open command runs the full reader.
struct FullReaderView {
  std::unique_ptr<AppState> state = std::make_unique<AppState>();
  QtWindowSystem ws;
  CDrawingView view{*state, ws};
  FullReaderView() {
    state->preferences.reader = DxfReaderKind::Full;
    ws.AttachView(&view);
    view.ResizeClient(800, 600);
  }
};

// The open command with the full reader (the read, the index, the fit and the picture it
// draws at once), then the view's paint that shows the picture.
void BM_OpenFullDrawingToFirstPaint(benchmark::State& bench) {
  const FullDrawingFile file;
  for (auto _ : bench) {
    FullReaderView v;
    OpenDrawingFile(*v.state, v.ws, file.Path());
    v.view.RepaintScreenIfNeeded();
    benchmark::DoNotOptimize(v.view.Screen().constBits());
  }
}
BENCHMARK(BM_OpenFullDrawingToFirstPaint)->Unit(benchmark::kMillisecond);

// One paint of the same drawing, as every repaint after a click or a key makes it.
void BM_PaintFullDrawing(benchmark::State& bench) {
  const FullDrawingFile file;
  FullReaderView v;
  OpenDrawingFile(*v.state, v.ws, file.Path());
  for (auto _ : bench) {
    v.view.Invalidate();
    v.view.RepaintScreenIfNeeded();
    benchmark::DoNotOptimize(v.view.Screen().constBits());
  }
  bench.SetItemsProcessed(bench.iterations() * v.state->table.entityCount);
}
BENCHMARK(BM_PaintFullDrawing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
