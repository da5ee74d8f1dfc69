// Cost of picking on a full entity table: the nearest-element search of every click, one
// passing-point click through the whole frame, and the longest automatic chain the point
// list allows, whose every round scans the whole table.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/app_state.h"
#include "picking/hit_test.h"
#include "picking/pick_state_machine.h"
#include "platform/recording_window_system.h"
#include "view/view_mapping.h"

namespace vantok {
namespace {

// A staircase of 500 connected lines from (0, 0), then 500 arcs that touch nothing: every
// round of a chain along the stairs measures all the arcs' ends.
std::unique_ptr<AppState> StairsAndArcs() {
  auto state = std::make_unique<AppState>();
  EntityTable& table = state->table;
  double x = 0, y = 0;
  for (int i = 0; i < ENTITY_CAPACITY / 2; ++i) {
    Entity& e = table.entities[table.entityCount++];
    const double nx = i % 2 == 0 ? x + 3.0 : x, ny = i % 2 == 0 ? y : y + 2.0;
    e = {ENTITY_LINE, x, y, nx, ny, 0.0, 0};
    x = nx;
    y = ny;
  }
  for (int i = 0; table.entityCount < ENTITY_CAPACITY; ++i) {
    table.entities[table.entityCount++] = {
        ENTITY_ARC, 1000.0 + i % 25 * 20.0, i / 25 * 20.0, 5.0, 30.0, 300.0, 0};
  }
  table.drawingLoaded = 1;
  state->extents = {0, 0, 1500, 1000};
  FitViewToDrawing(state->extents, state->view, {1280, 960});
  state->steps.nextStep = 1;
  state->points.pointCount = 1;
  state->pick.originSet = 1;
  state->settings.stepNumber = 1;
  return state;
}

void BM_NearestEntity(benchmark::State& run) {
  const auto state = StairsAndArcs();
  double x = 0;
  for (auto _ : run) {
    benchmark::DoNotOptimize(NearestEntity(state->table, TOOL_ROUTER, x, 500.0));
    x = x < 1500 ? x + 7 : 0;
  }
}
BENCHMARK(BM_NearestEntity);

void BM_PassingPointClick(benchmark::State& run) {
  const auto state = StairsAndArcs();
  RecordingWindowSystem ws({1280, 960});
  for (auto _ : run) {
    state->points.pointCount = 1;
    state->steps.nextStep = 1;
    state->pick.pickMode = PICK_PASSING_POINT;
    PickAt(*state, ws, 400, 700);
    ws.log.clear();
  }
}
BENCHMARK(BM_PassingPointClick);

// Starts on the first stair and runs until the point list is full (498 elements).
void BM_LongestChain(benchmark::State& run) {
  const auto state = StairsAndArcs();
  RecordingWindowSystem ws({1280, 960});
  auto context = ws.ViewContext();
  ApplyViewMapping(*context, state->view, Conversion::Rounding);
  const PointI start = context->Mapping().LogicalToDevice(1, 0);
  for (auto _ : run) {
    state->points.pointCount = 1;
    state->steps.nextStep = 1;
    state->pick.pickMode = PICK_AUTOMATIC;
    PickAt(*state, ws, start.x, start.y);
    ws.log.clear();
    ws.messages.clear();
  }
  run.counters["steps"] = state->steps.nextStep - 1;
}
BENCHMARK(BM_LongestChain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantok
