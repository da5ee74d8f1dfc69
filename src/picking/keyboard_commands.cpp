// The keyboard commands. (not yet built)
#include "picking/keyboard_commands.h"
#include "core/app_state.h"
#include "platform/window_system.h"

namespace vantok {

void HandleKey(AppState&, WindowSystem&, int) {}
void UndoPick(AppState&, WindowSystem&) {}
void BeginMove(AppState&, WindowSystem&) {}
void FinishStep(AppState&, WindowSystem&) {}

}  // namespace vantok
