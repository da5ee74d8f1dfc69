// The window layouts as plain data: the settings bar (130), the About box (100) and the
// two input dialogs (131, 132), positions and sizes in dialog units.
#pragma once

#include <span>
#include <string_view>

#include "resources/ids.h"
#include "resources/texts.h"

namespace vantok::templates {

enum class ControlKind {
  PushButton,
  DefaultPushButton,
  Label,
  SunkenLabel,
  GroupBox,  // flat, without a title
  Edit,      // bordered, scrolls horizontally
  Icon,      // the application icon
};

enum class Align { Left, Centre };

// Static controls without an id of their own.
inline constexpr int kNoId = -1;

struct ControlTemplate {
  int id;
  ControlKind kind;
  std::string_view text;
  Align align;
  int x, y, width, height;  // dialog units
};

struct DialogTemplate {
  int id;
  std::string_view caption;  // empty for the settings bar, which has none
  int width, height;         // dialog units
  int fontPoints;
  std::span<const ControlTemplate> controls;  // template order, which is the tab order
};

using enum ControlKind;
using enum Align;

// The settings bar at the right edge of the main window.
inline constexpr ControlTemplate kSettingsBarControls[] = {
    {ids::kButtonCoordinates, PushButton, texts::kButtonCoordinates, Centre, 16, 7, 52, 14},
    {ids::kLabelCoordinates, SunkenLabel, texts::kRelative, Left, 33, 23, 18, 8},
    {ids::kButtonDecimalPoint, PushButton, texts::kButtonDecimalPoint, Centre, 16, 35, 52, 14},
    {ids::kLabelDecimalPoint, SunkenLabel, texts::kNoPoint, Left, 33, 51, 17, 8},
    {ids::kButtonDigits, PushButton, texts::kButtonDigits, Centre, 16, 63, 52, 14},
    {ids::kLabelDigits, SunkenLabel, texts::kTwoDigits, Left, 37, 79, 9, 8},
    {ids::kButtonTool, PushButton, texts::kButtonTool, Centre, 16, 90, 52, 14},
    {ids::kLabelTool, SunkenLabel, texts::kRouter, Centre, 29, 105, 26, 8},
    {ids::kButtonDepth, PushButton, texts::kButtonDepth, Centre, 16, 115, 52, 14},
    {ids::kLabelDepth, SunkenLabel, texts::kDefaultDepth, Centre, 29, 129, 26, 11},
    {ids::kButtonCircleDirection, PushButton, texts::kButtonCircleDirection, Centre, 16, 141, 52,
     14},
    {ids::kLabelCircleDirection, SunkenLabel, texts::kG02, Left, 29, 157, 25, 8},
    {ids::kButtonStep, PushButton, texts::kButtonStep, Centre, 16, 168, 52, 14},
    {ids::kLabelStep, SunkenLabel, texts::kDefaultStep, Centre, 29, 183, 25, 9},
    {kNoId, GroupBox, "", Left, 7, 197, 70, 134},
    {kNoId, Label, texts::kLegendArc, Left, 13, 303, 55, 8},
    {kNoId, Label, texts::kLegendSpace, Left, 13, 206, 62, 8},
    {kNoId, Label, texts::kLegendRight, Left, 13, 248, 44, 8},
    {kNoId, Label, texts::kLegendLeft, Left, 13, 262, 40, 8},
    {kNoId, Label, texts::kLegendUp, Left, 13, 276, 40, 8},
    {kNoId, Label, texts::kLegendDown, Left, 13, 290, 42, 8},
    {kNoId, Label, texts::kLegendBackspace, Left, 13, 318, 52, 8},
    {ids::kExit, PushButton, texts::kButtonExit, Centre, 16, 342, 52, 14},
    {kNoId, Label, texts::kLegendPageUp, Left, 13, 220, 62, 8},
    {kNoId, Label, texts::kLegendPageDown, Left, 13, 234, 62, 8},
};
inline constexpr DialogTemplate kSettingsBar{130, "", 84, 363, 9, kSettingsBarControls};

// The About box. The two notice lines are placed where the box has room for them.
inline constexpr ControlTemplate kAboutControls[] = {
    {kNoId, Icon, "", Left, 10, 10, 21, 20},
    {kNoId, Label, texts::kAboutVersion, Left, 40, 10, 112, 8},
    {kNoId, Label, texts::kAboutNotice1, Left, 40, 22, 112, 8},
    {ids::kDialogOk, DefaultPushButton, texts::kOk, Centre, 105, 35, 39, 14},
    {kNoId, Label, texts::kAboutNotice2, Left, 10, 50, 140, 8},
};
inline constexpr DialogTemplate kAbout{100, texts::kAboutCaption, 157, 61, 9, kAboutControls};

inline constexpr ControlTemplate kDepthControls[] = {
    {kNoId, Label, texts::kDepthLabel, Left, 13, 13, 65, 20},
    {ids::kDepthEdit, Edit, "", Left, 24, 37, 40, 14},
    {ids::kDialogOk, DefaultPushButton, texts::kOk, Centre, 80, 16, 50, 14},
    {ids::kDialogCancel, PushButton, texts::kCancel, Centre, 80, 37, 50, 14},
};
inline constexpr DialogTemplate kDepthDialog{131, texts::kDepthCaption, 143, 65, 9, kDepthControls};

inline constexpr ControlTemplate kStepControls[] = {
    {kNoId, Label, texts::kStepLabel, Left, 16, 13, 79, 12},
    {ids::kStepEdit, Edit, "", Left, 32, 25, 40, 14},
    {ids::kDialogOk, DefaultPushButton, texts::kOk, Centre, 13, 49, 34, 14},
    {ids::kDialogCancel, PushButton, texts::kCancel, Centre, 60, 49, 34, 14},
};
inline constexpr DialogTemplate kStepDialog{132, texts::kStepCaption, 107, 77, 9, kStepControls};

}  // namespace vantok::templates
