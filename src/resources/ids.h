// Command and control identifiers of the menu, the settings bar and the dialogs.
#pragma once

namespace vantok::ids {

// Menu commands.
inline constexpr int kOpen = 57601;
inline constexpr int kExit = 57665;
inline constexpr int kAbout = 57664;
inline constexpr int kPreferences = 32771;

// Settings-bar buttons.
inline constexpr int kButtonCoordinates = 1017;
inline constexpr int kButtonDecimalPoint = 1000;
inline constexpr int kButtonDigits = 1001;
inline constexpr int kButtonTool = 1002;
inline constexpr int kButtonDepth = 1003;
inline constexpr int kButtonCircleDirection = 1004;
inline constexpr int kButtonStep = 1013;

// Settings-bar value labels.
inline constexpr int kLabelCoordinates = 1018;
inline constexpr int kLabelDecimalPoint = 1005;
inline constexpr int kLabelDigits = 1006;
inline constexpr int kLabelTool = 1007;
inline constexpr int kLabelDepth = 1012;
inline constexpr int kLabelCircleDirection = 1009;
inline constexpr int kLabelStep = 1014;

// Edit boxes of the depth and step-number dialogs.
inline constexpr int kDepthEdit = 1011;
inline constexpr int kStepEdit = 1015;

// Status-bar indicators.
inline constexpr int kIndicatorFunctionKeys = 59143;

// The OK and cancel buttons of every dialog.
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;

// The accelerator keys' commands, which have no handler: the keys do nothing.
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditUndo = 57643;
inline constexpr int kNextPane = 57680;
inline constexpr int kPreviousPane = 57681;

}  // namespace vantok::ids
