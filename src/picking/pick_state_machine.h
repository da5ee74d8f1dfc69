// What a left click on the drawing does: the machining origin, passing points, circles and
// arcs, and automatic chains, by the current pick mode.
#pragma once

#include <cstdint>

namespace vantok {

struct AppState;
class WindowSystem;

// The left-button release at client pixel (x, y).
void PickAt(AppState& state, WindowSystem& ws, std::int32_t x, std::int32_t y);

}  // namespace vantok
