// The settings bar's commands: the five toggles, the Z depth and the step number, and the
// enabling of the three output-format buttons.
#pragma once

#include <string>
#include <string_view>

namespace vantok {

struct AppState;
class WindowSystem;

void OnOutputCoordinates(AppState& state, WindowSystem& ws);
void OnDecimalPoint(AppState& state, WindowSystem& ws);
void OnDigits(AppState& state, WindowSystem& ws);
void OnTool(AppState& state, WindowSystem& ws);
void OnCircleDirection(AppState& state, WindowSystem& ws);
void OnZDepth(AppState& state, WindowSystem& ws);
void OnStepNumber(AppState& state, WindowSystem& ws);

// Whether the output-format buttons (1017, 1000, 1001) are enabled: only before the first
// drawing is opened.
bool FormatCommandEnabled(const AppState& state);

// Runs the settings command of a settings-bar button; false for another id.
bool RunSettingsCommand(AppState& state, WindowSystem& ws, int commandId);

// A typed text with the full-width digits, signs, points and spaces that a Japanese input
// method writes (and the minus sign U+2212) in their ASCII forms.
std::string AsciiForm(std::string_view text);

// The number at the start of a typed text, as the two dialogs' texts are read; full-width
// digits, signs, points and spaces count as their ASCII forms.
double LeadingDecimal(std::string_view text);
long long LeadingInteger(std::string_view text);

}  // namespace vantok
