// The hover hint, switched on by the preference `hover`: what a left click at the pointer
// would pick, drawn over the view. The decision is the click's own (PickTarget); the hint
// never writes into the status bar.
#pragma once

#include <optional>

#include "picking/pick_state_machine.h"
#include "platform/geometry.h"

namespace vantok {

struct AppState;
class WindowSystem;

// Half the side of the hint's square, beyond the half-size of a point's mark, in pixels.
inline constexpr int HOVER_SQUARE_MARGIN = 2;

// What a left click at the client pixel would pick; none with the hint off, without a
// drawing, and wherever the click would take nothing.
std::optional<PickedElement> HoverTarget(const AppState& state, WindowSystem& ws, PointI pixel);

// Draws the hint over the painted view: the element in the hover colour (a point needs
// none: the square is around it) and a square around the point the click takes.
void PaintHoverHint(const AppState& state, WindowSystem& ws, const PickedElement& target);

}  // namespace vantok
