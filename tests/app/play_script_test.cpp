// Reading play scripts: every kind of line, comments, and the first unreadable line.
#include "app/play_script.h"

#include <gtest/gtest.h>

#include "resources/ids.h"

namespace vantok {
namespace {

using Kind = PlayStep::Kind;

TEST(PlayScriptTest, ReadsEveryKindOfLine) {
  const PlayScript script = ParsePlayScript(
      "# a session\n"
      "size 800 600\n"
      "open NC/NCDXF/PLATE DRAWING.DXF\n"
      "open-cancel\n"
      "click 1.5 -2   # near the origin\n"
      "click-px 10 20\n"
      "drag 1 2 3 4\n"
      "key PageUp\n"
      "key Ctrl+C\n"
      "key Key_Escape\n"
      "button 1003 30.5 mm\n"
      "button 1013 !cancel\n"
      "button 1002\n"
      "menu about\n"
      "screenshot out.png\n"
      "\n"
      "state\n");
  ASSERT_EQ(script.errorLine, 0) << script.errorText;
  ASSERT_EQ(script.steps.size(), 15u);
  const auto& s = script.steps;
  EXPECT_EQ(s[0].kind, Kind::Size);
  EXPECT_EQ(s[0].lineNumber, 2);
  EXPECT_EQ(s[0].values[0], 800);
  EXPECT_EQ(s[0].values[1], 600);
  EXPECT_EQ(s[1].kind, Kind::Open);
  EXPECT_EQ(s[1].text, "NC/NCDXF/PLATE DRAWING.DXF");
  EXPECT_EQ(s[2].kind, Kind::OpenCancel);
  EXPECT_EQ(s[3].kind, Kind::Click);
  EXPECT_EQ(s[3].values[0], 1.5);
  EXPECT_EQ(s[3].values[1], -2);
  EXPECT_EQ(s[4].kind, Kind::ClickPx);
  EXPECT_EQ(s[5].kind, Kind::Drag);
  EXPECT_EQ(s[5].values[3], 4);
  EXPECT_EQ(s[6].qtKey, Qt::Key_PageUp);
  EXPECT_EQ(s[6].modifiers, Qt::NoModifier);
  EXPECT_EQ(s[7].qtKey, Qt::Key_C);
  EXPECT_EQ(s[7].modifiers, Qt::ControlModifier);
  EXPECT_EQ(s[8].qtKey, Qt::Key_Escape);
  EXPECT_EQ(s[9].commandId, ids::kButtonDepth);
  EXPECT_EQ(s[9].answer, PlayStep::Answer::Text);
  EXPECT_EQ(s[9].text, "30.5 mm");
  EXPECT_EQ(s[10].answer, PlayStep::Answer::Cancel);
  EXPECT_EQ(s[11].answer, PlayStep::Answer::None);
  EXPECT_EQ(s[12].kind, Kind::Menu);
  EXPECT_EQ(s[12].text, "about");
  EXPECT_EQ(s[13].text, "out.png");
  EXPECT_EQ(s[14].kind, Kind::State);
  EXPECT_EQ(s[14].lineNumber, 17);
}

TEST(PlayScriptTest, FirstUnreadableLineIsReportedByNumberAndNothingRuns) {
  struct Case {
    const char* script;
    int line;
  };
  const Case cases[] = {
      {"state\nclik 1 1\n", 2},
      {"size 800\n", 1},
      {"size 0 600\n", 1},
      {"size 800.5 600\n", 1},
      {"click 1 one\n", 1},
      {"click-px 1.5 2\n", 1},
      {"drag 1 2 3\n", 1},
      {"key Hyper\n", 1},
      {"key\n", 1},
      {"button 1005\n", 1},     // a label, not a button
      {"button 1002 30\n", 1},  // the tool button opens no dialog to answer
      {"menu save\n", 1},
      {"open\n", 1},
      {"state now\n", 1},
      {"# fine\n\nstate\nscreenshot\n", 4},
  };
  for (const Case& c : cases) {
    const PlayScript script = ParsePlayScript(c.script);
    EXPECT_EQ(script.errorLine, c.line) << c.script;
    EXPECT_FALSE(script.errorText.empty()) << c.script;
    EXPECT_TRUE(script.steps.empty()) << c.script;
  }
}

}  // namespace
}  // namespace vantok
