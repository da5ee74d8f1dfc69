// The settings-bar commands. (not yet built)
#include "panel/settings_commands.h"
#include "core/app_state.h"
#include "platform/window_system.h"

namespace vantok {

void OnOutputCoordinates(AppState&, WindowSystem&) {}
void OnDecimalPoint(AppState&, WindowSystem&) {}
void OnDigits(AppState&, WindowSystem&) {}
void OnTool(AppState&, WindowSystem&) {}
void OnCircleDirection(AppState&, WindowSystem&) {}
void OnZDepth(AppState&, WindowSystem&) {}
void OnStepNumber(AppState&, WindowSystem&) {}
bool FormatCommandEnabled(const AppState& state) { return state.table.drawingLoaded != 1; }
bool RunSettingsCommand(AppState&, WindowSystem&, int) { return false; }
double LeadingDecimal(std::string_view) { return 0.0; }
long long LeadingInteger(std::string_view) { return 0; }

}  // namespace vantok
