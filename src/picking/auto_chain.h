// One click in automatic mode: the nearest element and every element connected to it end
// to end, as long as the connection is unambiguous.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace vantok {

struct AppState;
class WindowSystem;

// How each round of a chain finds the element ends that meet the chain's end: through a tree
// of the elements' ends (the table's index, or one made for the chain from the slots as they
// are), or by measuring every element, which the tree only narrows down.
enum class EndSearch { Indexed, Scanned };

void AutoChain(AppState& state, WindowSystem& ws, std::int32_t e, PointD click,
               EndSearch search = EndSearch::Indexed);

}  // namespace vantok
