// The settings-bar commands through the recording layer: the toggles and their lock after
// the first open, the typed depth and step number with their labels, and the depth change
// that a new depth adds to a router path.
#include "panel/settings_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "resources/texts.h"
#include "core/app_state.h"
#include "platform/recording_window_system.h"

namespace vantok {
namespace {

std::unique_ptr<AppState> FreshState() { return std::make_unique<AppState>(); }

// As right after an open: empty path, step 1.
std::unique_ptr<AppState> OpenedState() {
  auto state = FreshState();
  state->table.drawingLoaded = 1;
  state->settings.stepNumber = 1;
  state->points.pointCount = 1;
  state->steps.nextStep = 1;
  state->pick.pickMode = PICK_ORIGIN;
  return state;
}

struct ToggleCase {
  const char* name;
  int command, label;
  bool lockedByOpen;
  std::function<std::string(const MachiningSettings&)> value;
  std::string first, firstLabel;    // after one press from the defaults
  std::string second, secondLabel;  // after the second press
};

const std::vector<ToggleCase>& ToggleCases() {
  static const std::vector<ToggleCase> cases = {
      {"output coordinates", ids::kButtonCoordinates, ids::kLabelCoordinates, true,
       [](const MachiningSettings& s) { return std::to_string(s.coordinateMode); }, "1",
       std::string(texts::kAbsolute), "0", std::string(texts::kRelative)},
      {"decimal point", ids::kButtonDecimalPoint, ids::kLabelDecimalPoint, true,
       [](const MachiningSettings& s) { return std::to_string(s.decimalPoint); }, "1",
       std::string(texts::kWithPoint), "0", std::string(texts::kNoPoint)},
      {"digits", ids::kButtonDigits, ids::kLabelDigits, true,
       [](const MachiningSettings& s) { return std::to_string(s.digits); }, "3",
       std::string(texts::kThreeDigits), "2", std::string(texts::kTwoDigits)},
      {"tool", ids::kButtonTool, ids::kLabelTool, false,
       [](const MachiningSettings& s) { return std::to_string(s.tool); }, "2",
       std::string(texts::kDrill), "1", std::string(texts::kRouter)},
      {"circle direction", ids::kButtonCircleDirection, ids::kLabelCircleDirection, false,
       [](const MachiningSettings& s) { return s.circleDirection; }, "G03",
       std::string(texts::kG03), "G02", std::string(texts::kG02)},
  };
  return cases;
}

TEST(SettingsCommands, TogglesTwiceInARowBeforeAndAfterAnOpen) {
  for (bool opened : {false, true}) {
    for (const ToggleCase& c : ToggleCases()) {
      SCOPED_TRACE(std::string(c.name) + (opened ? " after an open" : " before an open"));
      auto state = opened ? OpenedState() : FreshState();
      const std::string initial = c.value(state->settings);
      RecordingWindowSystem ws;
      ASSERT_TRUE(RunSettingsCommand(*state, ws, c.command));
      EXPECT_EQ(ws.focusCount, 1);
      if (opened && c.lockedByOpen) {
        // Refused: neither the setting nor the label changes, but the view gets the focus.
        EXPECT_EQ(c.value(state->settings), initial);
        EXPECT_TRUE(ws.controlTexts.empty());
        RunSettingsCommand(*state, ws, c.command);
        EXPECT_EQ(c.value(state->settings), initial);
        EXPECT_EQ(ws.focusCount, 2);
        continue;
      }
      EXPECT_EQ(c.value(state->settings), c.first);
      EXPECT_EQ(ws.controlTexts[c.label], c.firstLabel);
      RunSettingsCommand(*state, ws, c.command);
      EXPECT_EQ(c.value(state->settings), c.second);
      EXPECT_EQ(ws.controlTexts[c.label], c.secondLabel);
      EXPECT_EQ(ws.controlTexts.size(), 1u);  // only its own label
      EXPECT_EQ(ws.focusCount, 2);
    }
  }
}

TEST(SettingsCommands, FormatButtonsEnabledOnlyBeforeTheFirstOpen) {
  EXPECT_TRUE(FormatCommandEnabled(*FreshState()));
  EXPECT_FALSE(FormatCommandEnabled(*OpenedState()));
}

TEST(SettingsCommands, OtherIdsAreNotSettingsCommands) {
  auto state = FreshState();
  RecordingWindowSystem ws;
  for (int id : {ids::kExit, ids::kOpen, ids::kLabelDepth, 0}) {
    EXPECT_FALSE(RunSettingsCommand(*state, ws, id)) << id;
  }
  EXPECT_TRUE(ws.log.empty());
}

struct DepthTextCase {
  std::string typed;
  double depth;
};

TEST(SettingsCommands, TypedDepthSetsTheNumberAtItsStartAndShowsTheText) {
  const DepthTextCase cases[] = {
      {"30abc", 30},
      {"abc", 0},
      {"", 0},
      {".5", 0.5},
      {"1d2", 100},
      {"2.5E1", 25},
      {" 12", 12},
      {"-3", -3},
      {"-0", 0},
      {"+.5e-1", 0.05},
      {"4D-1", 0.4},
      {"5.", 5},
      {"\t7x", 7},
      // An exponent letter without digits is not an exponent.
      {"1e", 1},
      {"1e+", 1},
      {"2dx", 2},
      // No point or sign alone, and none of hexadecimal, inf or nan.
      {".", 0},
      {"-.e1", 0},
      {"0x10", 0},
      {"inf", 0},
      {"nan", 0},
      // The comma is not a decimal point, whatever the locale.
      {"1,5", 1},
      // Out of range: the depth stays finite.
      {"1e999", 1e300},
      {"-1d999", -1e300},
      {"1e-999", 0},
      {"0.00001e-400", 0},
  };
  for (const DepthTextCase& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    auto state = FreshState();
    RecordingWindowSystem ws;
    ws.textAnswers.push_back(c.typed);
    OnZDepth(*state, ws);
    EXPECT_DOUBLE_EQ(state->settings.zDepth, c.depth);
    EXPECT_FALSE(std::signbit(state->settings.zDepth) && c.depth == 0);
    EXPECT_EQ(ws.controlTexts[ids::kLabelDepth], c.typed);
    ASSERT_EQ(ws.textRequests.size(), 1u);
    EXPECT_EQ(ws.textRequests[0], TextDialogKind::Depth);
    EXPECT_EQ(ws.focusCount, 1);
  }
}

struct StepTextCase {
  std::string typed;
  std::int32_t number;
  std::string label;
};

TEST(SettingsCommands, TypedStepNumberIsAtLeastOne) {
  const std::int32_t intMax = std::numeric_limits<std::int32_t>::max();
  const StepTextCase cases[] = {
      {"0", 1, "1"},
      {"-3", 1, "1"},
      {"abc", 1, "1"},
      {"", 1, "1"},
      {"5", 5, "5"},
      {"12x", 12, "12x"},
      {" +7", 7, " +7"},
      {"3.9", 3, "3.9"},
      {"99999999999", intMax, "99999999999"},
      {"-99999999999", 1, "1"},
  };
  for (const StepTextCase& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    auto state = OpenedState();
    RecordingWindowSystem ws;
    ws.textAnswers.push_back(c.typed);
    ASSERT_TRUE(RunSettingsCommand(*state, ws, ids::kButtonStep));
    EXPECT_EQ(state->settings.stepNumber, c.number);
    EXPECT_EQ(ws.controlTexts[ids::kLabelStep], c.label);
    ASSERT_EQ(ws.textRequests.size(), 1u);
    EXPECT_EQ(ws.textRequests[0], TextDialogKind::StepNumber);
    EXPECT_EQ(ws.focusCount, 1);
  }
}

TEST(SettingsCommands, CancelledDialogsChangeNothing) {
  for (int command : {ids::kButtonDepth, ids::kButtonStep}) {
    SCOPED_TRACE(command);
    auto state = OpenedState();
    state->steps.slots[1] = {STEP_LINE, 1, 27.0};
    state->steps.nextStep = 2;
    state->points.pointCount = 3;
    RecordingWindowSystem ws;  // no answer queued: the dialog is cancelled
    RunSettingsCommand(*state, ws, command);
    EXPECT_EQ(state->settings.zDepth, 27.0);
    EXPECT_EQ(state->settings.previousZDepth, 27.0);
    EXPECT_EQ(state->settings.stepNumber, 1);
    EXPECT_EQ(state->steps.nextStep, 2);
    EXPECT_TRUE(ws.controlTexts.empty());
    EXPECT_EQ(ws.focusCount, 1);
  }
}

// A router path of two lines cut at 27 with its current point, as picking leaves it.
std::unique_ptr<AppState> PathAt27() {
  auto state = OpenedState();
  state->pick.pickMode = PICK_PASSING_POINT;
  state->pick.originSet = 1;
  state->points.entries[2] = {0, 0};
  state->points.entries[3] = {10, 0};
  state->points.entries[4] = {10, 10};
  state->points.pointCount = 4;
  state->steps.slots[1] = {STEP_LINE, 1, 27.0, 0, 0, 10, 0};
  state->steps.slots[2] = {STEP_LINE, 1, 27.0, 10, 0, 10, 10};
  state->steps.nextStep = 3;
  return state;
}

void EnterDepth(AppState& state, RecordingWindowSystem& ws, const std::string& typed) {
  ws.textAnswers.push_back(typed);
  OnZDepth(state, ws);
}

TEST(SettingsCommands, DepthChangeInTheMiddleOfARouterPath) {
  auto state = PathAt27();
  RecordingWindowSystem ws;
  EnterDepth(*state, ws, "30");
  ASSERT_EQ(state->steps.nextStep, 4);
  const PathStep& change = state->steps.slots[3];
  EXPECT_EQ(change.kind, STEP_DEPTH_CHANGE);
  EXPECT_DOUBLE_EQ(change.z, -3.0);        // from 27 down to 30
  EXPECT_EQ(state->points.pointCount, 4);  // no point
  EXPECT_DOUBLE_EQ(state->settings.previousZDepth, 27.0);
  EXPECT_DOUBLE_EQ(state->settings.zDepth, 30.0);

  // Right after the first change the tool is at 30, so the second moves it by 5, not by
  // the first change's travel minus the new depth.
  EnterDepth(*state, ws, "25");
  ASSERT_EQ(state->steps.nextStep, 5);
  EXPECT_EQ(state->steps.slots[4].kind, STEP_DEPTH_CHANGE);
  EXPECT_DOUBLE_EQ(state->steps.slots[4].z, 5.0);
  EXPECT_DOUBLE_EQ(state->settings.previousZDepth, 30.0);
  EXPECT_EQ(ws.beeps, 0);
}

TEST(SettingsCommands, NoDepthChangeWithoutARouterPathToChange) {
  struct Case {
    const char* name;
    std::function<void(AppState&)> setUp;
    double previousDepth;  // the previous depth after entering 30
  };
  const Case cases[] = {
      {"drill", [](AppState& s) { s.settings.tool = TOOL_DRILL; }, 27.0},
      // After F8 the point list holds only the start entry: no current point.
      {"move pending",
       [](AppState& s) {
         s.pick.movePending = 1;
         s.points.pointCount = 1;
       },
       30.0},
      {"empty path",
       [](AppState& s) {
         s.steps.nextStep = 1;
         s.points.pointCount = 1;
       },
       30.0},
      // Before the first open both counters are 0: the earlier depth is kept.
      {"no drawing yet", [](AppState& s) { s = AppState{}; }, 27.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = PathAt27();
    c.setUp(*state);
    const std::int32_t nextStep = state->steps.nextStep;
    RecordingWindowSystem ws;
    EnterDepth(*state, ws, "30");
    EXPECT_EQ(state->steps.nextStep, nextStep);
    EXPECT_DOUBLE_EQ(state->settings.zDepth, 30.0);
    EXPECT_DOUBLE_EQ(state->settings.previousZDepth, c.previousDepth);
    EXPECT_EQ(ws.controlTexts[ids::kLabelDepth], "30");
  }
}

TEST(SettingsCommands, FullStepListTakesNoDepthChange) {
  auto state = PathAt27();
  for (int i = 3; i < STEP_SLOTS; ++i) state->steps.slots[i] = {STEP_LINE, 1, 27.0};
  state->steps.nextStep = STEP_SLOTS;
  RecordingWindowSystem ws;
  EnterDepth(*state, ws, "30");
  EXPECT_EQ(state->steps.nextStep, STEP_SLOTS);
  EXPECT_EQ(ws.beeps, 1);
  // The depth itself is still taken for the steps after F9.
  EXPECT_DOUBLE_EQ(state->settings.zDepth, 30.0);
  EXPECT_EQ(ws.focusCount, 1);
}

// A Japanese input method types full-width digits, signs, points and spaces; they read as
// their ASCII forms wherever they stand in the number.
TEST(SettingsCommands, FullWidthTextsReadAsTheirAsciiForms) {
  struct Case {
    const char* typed;
    double decimal;
    long long whole;
  };
  const Case cases[] = {
      {"５", 5, 5},
      {"１２．５", 12.5, 12},
      {"－３", -3, -3},
      {"\u2212３", -3, -3},  // the minus sign, as some input methods give it
      {"＋７", 7, 7},
      {"\u3000３０", 30, 30},  // an ideographic space before the number is skipped
      {"　 \t８", 8, 8},
      {"１2．5", 12.5, 12},  // full-width and half-width mixed
      {"-５", -5, -5},
      {"．５", 0.5, 0},
      {"３０ｍｍ", 30, 30},
      {"１ｅ２", 100, 1},  // a full-width exponent letter too
      {"２Ｄ－１", 0.2, 2},
      // Other full-width marks are no point: the number ends before them.
      {"１，５", 1, 1},
      {"１。５", 1, 1},
      {"－", 0, 0},
      {"９９９９９９９９９９９", 99999999999, 2147483647},
      // A cut-off sequence is no digit.
      {"\xEF\xBC", 0, 0},
      {"\xEF\xBC\x95", 5, 5},
      {"\xEF\xBC\x35", 0, 0},  // the last byte is "5"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    EXPECT_DOUBLE_EQ(LeadingDecimal(c.typed), c.decimal);
    EXPECT_EQ(LeadingInteger(c.typed), c.whole);
  }
}

// The settings take the number, the labels the text as typed, and a depth change in a
// router path moves the tool by the full-width depth.
TEST(SettingsCommands, FullWidthDepthAndStepNumberThroughTheirDialogs) {
  auto state = PathAt27();
  RecordingWindowSystem ws;
  EnterDepth(*state, ws, "３２．５");
  EXPECT_DOUBLE_EQ(state->settings.zDepth, 32.5);
  EXPECT_EQ(ws.controlTexts[ids::kLabelDepth], "３２．５");
  ASSERT_EQ(state->steps.nextStep, 4);
  EXPECT_DOUBLE_EQ(state->steps.slots[3].z, -5.5);

  EnterDepth(*state, ws, "－３");
  EXPECT_DOUBLE_EQ(state->settings.zDepth, -3);
  EXPECT_EQ(ws.controlTexts[ids::kLabelDepth], "－３");

  const StepTextCase steps[] = {
      {"５", 5, "５"},
      {"　１２", 12, "　１２"},
      {"－３", 1, "1"},
      {"０", 1, "1"},
  };
  for (const StepTextCase& c : steps) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    ws.textAnswers.push_back(c.typed);
    OnStepNumber(*state, ws);
    EXPECT_EQ(state->settings.stepNumber, c.number);
    EXPECT_EQ(ws.controlTexts[ids::kLabelStep], c.label);
  }
}

}  // namespace
}  // namespace vantok
