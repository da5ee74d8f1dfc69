// One click in automatic mode: the nearest element and every element connected to it end
// to end, as long as the connection is unambiguous.
#pragma once

#include <cstdint>
#include <optional>

#include "drawing/entity_table.h"
#include "picking/pick_state_machine.h"
#include "platform/geometry.h"

namespace vantok {

struct AppState;
class WindowSystem;

// Where a chain begins when element `e` is clicked at `click`: a line or an arc from its
// nearer end to its far end, a circle at its start point. None for an element that starts
// no chain: a point, a used element.
std::optional<PickedElement> ChainStart(const EntityTable& table, std::int32_t e, PointD click);

// The chain from its first element where ChainStart begins it; nothing is appended without.
void AutoChain(AppState& state, WindowSystem& ws, const std::optional<PickedElement>& start);

}  // namespace vantok
