// One click in automatic mode: the nearest element and every element connected to it end
// to end, as long as the connection is unambiguous.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace vantok {

struct AppState;
class WindowSystem;

void AutoChain(AppState& state, WindowSystem& ws, std::int32_t e, PointD click);

}  // namespace vantok
