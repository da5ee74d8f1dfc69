// The pick state machine. (not yet built)
#include "picking/pick_state_machine.h"
#include "core/app_state.h"
#include "platform/window_system.h"

namespace vantok {

void PickAt(AppState&, WindowSystem&, std::int32_t, std::int32_t) {}

}  // namespace vantok
