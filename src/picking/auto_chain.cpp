// The automatic chain. (not yet built)
#include "picking/auto_chain.h"
#include "core/app_state.h"
#include "platform/window_system.h"

namespace vantok {

void AutoChain(AppState&, WindowSystem&, std::int32_t, PointD) {}

}  // namespace vantok
