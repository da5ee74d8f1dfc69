// The command line (words to a mode and its arguments, or to the error an operator reads),
// --help and --version, the NC root's sources in order, and the file dialog's filter text.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/qt_window_system.h"
#include "app/version.h"
#include "resources/texts.h"

namespace vantok {
namespace {

using Mode = CommandLine::Mode;
using Overrides = std::vector<std::pair<std::string, std::string>>;

// GCC warns about every member that a designated initializer leaves at its
// default, which is the point of writing the expected lines that way.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

struct ParseCase {
  const char* name;
  std::vector<std::string> words;
  CommandLine expected;
};

TEST(CommandLineTest, WordsGiveTheModeAndItsArguments) {
  const ParseCase cases[] = {
      {"no words: the window with nothing open", {}, {}},
      {"a drawing and a root",
       {"PLATE.dxf", "--nc-root", "/srv/nc"},
       {.drawing = "PLATE.dxf", .ncRoot = "/srv/nc"}},
      {"a value after '='",
       {"--nc-root=/srv/nc", "PLATE.dxf"},
       {.drawing = "PLATE.dxf", .ncRoot = "/srv/nc"}},
      {"a later option of the same name wins",
       {"--nc-root", "a", "--nc-root", "b"},
       {.ncRoot = "b"}},
      {"a blank in a name stays in it",
       {"--dump", "a b.dxf"},
       {.mode = Mode::Dump, .drawing = "a b.dxf"}},
      {"screenshot with the default size",
       {"--screenshot", "out.png", "PLATE.DXF"},
       {.mode = Mode::Screenshot, .drawing = "PLATE.DXF", .output = "out.png"}},
      {"size as two words",
       {"--screenshot", "o.png", "--size", "640", "480", "P.DXF"},
       {.mode = Mode::Screenshot,
        .drawing = "P.DXF",
        .output = "o.png",
        .width = 640,
        .height = 480}},
      {"size as WxH",
       {"--screenshot", "o.png", "--size", "640x480", "P.DXF"},
       {.mode = Mode::Screenshot,
        .drawing = "P.DXF",
        .output = "o.png",
        .width = 640,
        .height = 480}},
      {"size as =WxH",
       {"--size=1x10000", "--screenshot=o.png", "P.DXF"},
       {.mode = Mode::Screenshot,
        .drawing = "P.DXF",
        .output = "o.png",
        .width = 1,
        .height = 10000}},
      {"play with a root",
       {"--play", "demo.play", "--nc-root", "root"},
       {.mode = Mode::Play, .script = "demo.play", .ncRoot = "root"}},
      {"after '--' a word that looks like an option is the drawing",
       {"--", "--help"},
       {.drawing = "--help"}},
      {"a lone '-' is a name", {"-"}, {.drawing = "-"}},
      {"an option's value may begin with '-'",
       {"--dump", "--help"},
       {.mode = Mode::Dump, .drawing = "--help"}},
      // --lang is the preference entry "language", kept in order with every --set, so that
      // the last word about an entry decides it.
      {"preferences, settings and language in order",
       {"--preferences", "p.conf", "--set", "profile=grbl", "--lang", "en", "--set",
        "feed=", "--set=language=ja", "--lang=xx"},
       {.preferencesFile = "p.conf",
        .preferenceOverrides = Overrides{{"profile", "grbl"},
                                         {"language", "en"},
                                         {"feed", ""},
                                         {"language", "ja"},
                                         {"language", "xx"}}}},
      {"a setting's value keeps its own '='",
       {"--set", "a=b=c"},
       {.preferenceOverrides = Overrides{{"a", "b=c"}}}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandLine line = ParseCommandLine(c.words);
    EXPECT_EQ(line.mode, c.expected.mode) << line.message;
    EXPECT_EQ(line.drawing, c.expected.drawing);
    EXPECT_EQ(line.output, c.expected.output);
    EXPECT_EQ(line.script, c.expected.script);
    EXPECT_EQ(line.width, c.expected.width);
    EXPECT_EQ(line.height, c.expected.height);
    EXPECT_EQ(line.ncRoot, c.expected.ncRoot);
    EXPECT_EQ(line.preferencesFile, c.expected.preferencesFile);
    EXPECT_EQ(line.preferenceOverrides, c.expected.preferenceOverrides);
  }
}

struct ErrorCase {
  std::vector<std::string> words;
  const char* message;  // exactly what the operator reads
};

TEST(CommandLineTest, WrongWordsAreErrorsThatNameWhatIsWrong) {
  const ErrorCase cases[] = {
      {{"--bogus"}, "不明なオプションです: --bogus"},
      {{"--bogus=1"}, "不明なオプションです: --bogus"},
      {{"-x", "P.DXF"}, "不明なオプションです: -x"},
      // Names are whole: no abbreviation is taken for an option.
      {{"--nc", "root"}, "不明なオプションです: --nc"},
      {{"--dump"}, "--dump には FILE を指定して下さい"},
      {{"P.DXF", "--nc-root"}, "--nc-root には DIR を指定して下さい"},
      {{"--set"}, "--set には KEY=VALUE を指定して下さい"},
      {{"--lang"}, "--lang には ja|en を指定して下さい"},
      {{"--screenshot", "o.png", "--size", "640"}, "--size には W H を指定して下さい"},
      {{"--screenshot", "o.png", "--size=640", "480", "P.DXF"}, "--size には W H を指定して下さい"},
      {{"--help=all"}, "--help には引数を指定できません: all"},
      {{"--set", "profile"}, "--set には KEY=VALUE の形で指定して下さい: profile"},
      {{"--set", "=grbl"}, "--set には KEY=VALUE の形で指定して下さい: =grbl"},
      {{"--screenshot", "o.png"}, "図面ファイルを指定して下さい"},
      // "P.DXF" is read as the height.
      {{"--screenshot", "o.png", "--size", "640", "P.DXF"},
       "--size には幅と高さを 1 から 10000 の整数で指定して下さい"},
      {{"--screenshot", "o.png", "--size", "0", "480", "P.DXF"},
       "--size には幅と高さを 1 から 10000 の整数で指定して下さい"},
      {{"--screenshot", "o.png", "--size", "10001x480", "P.DXF"},
       "--size には幅と高さを 1 から 10000 の整数で指定して下さい"},
      {{"--screenshot", "o.png", "--size", "640x48a", "P.DXF"},
       "--size には幅と高さを 1 から 10000 の整数で指定して下さい"},
      {{"--size", "640", "480", "P.DXF"}, "--size は --screenshot と共に指定して下さい"},
      {{"--dump", "a.dxf", "--play", "s.play"},
       "--dump、--screenshot、--play は一つだけ指定して下さい"},
      {{"--dump", "a.dxf", "b.dxf"}, "引数が多すぎます: b.dxf"},
      {{"a.dxf", "b.dxf", "c.dxf"}, "引数が多すぎます: a.dxf b.dxf c.dxf"},
  };
  for (const ErrorCase& c : cases) {
    const CommandLine line = ParseCommandLine(c.words);
    EXPECT_EQ(line.mode, Mode::Error) << c.message;
    EXPECT_EQ(line.message, c.message);
  }
}

TEST(CommandLineTest, HelpListsEveryOptionOnALineOfItsOwnInJapanese) {
  const CommandLine line = ParseCommandLine({"--help"});
  ASSERT_EQ(line.mode, Mode::Help);
  const std::string& help = line.message;
  EXPECT_EQ(help.rfind(std::string(texts::kCliUsage) + "\n", 0), 0u) << help;
  EXPECT_EQ(help.find("Usage"), std::string::npos);
  const std::pair<const char*, std::string_view> lines[] = {
      {"FILE.dxf ", texts::kCliHelpFile},
      {"--nc-root DIR ", texts::kCliHelpNcRoot},
      {"--preferences FILE ", texts::kCliHelpPreferences},
      {"--set KEY=VALUE ", texts::kCliHelpSet},
      {"--lang ja|en ", texts::kCliHelpLang},
      {"--play SCRIPT ", texts::kCliHelpPlay},
      {"--screenshot OUT.png ", texts::kCliHelpScreenshot},
      {"--size W H ", texts::kCliHelpSize},
      {"--dump FILE ", texts::kCliHelpDump},
      {"--help ", texts::kCliHelpHelp},
      {"--version ", texts::kCliHelpVersion},
  };
  std::size_t column = std::string::npos;
  for (const auto& [option, text] : lines) {
    const std::size_t start = help.find(std::string("\n  ") + option);
    ASSERT_NE(start, std::string::npos) << option;
    const std::size_t end = help.find('\n', start + 1);
    const std::string row = help.substr(start + 1, end - start - 1);
    // The explanations stand in one column, after at least two blanks.
    const std::size_t at = row.find(text);
    ASSERT_NE(at, std::string::npos) << row;
    EXPECT_EQ(row.substr(at - 2, 2), "  ") << row;
    if (column == std::string::npos) column = at;
    EXPECT_EQ(at, column) << row;
  }
}

TEST(CommandLineTest, HelpAndVersionAnswerAtOnceButNotAfterAnError) {
  EXPECT_EQ(ParseCommandLine({"--help", "--bogus"}).mode, Mode::Help);
  EXPECT_EQ(ParseCommandLine({"--dump", "a.dxf", "--play", "s", "--help"}).mode, Mode::Help);
  EXPECT_EQ(ParseCommandLine({"--bogus", "--help"}).mode, Mode::Error);

  const CommandLine version = ParseCommandLine({"--version", "--bogus"});
  ASSERT_EQ(version.mode, Mode::Version);
  EXPECT_EQ(version.message, "vantok " + std::string(kProgramVersion) + "\n" +
                                 std::string(texts::kAboutNotice2) + "\n");
  // The About box states the same version.
  EXPECT_EQ(texts::kAboutVersion, "Vantok Version " + std::string(kProgramVersion));
}

TEST(CommandLineTest, NcRootIsTheOptionThenTheEnvironmentThenHome) {
  const std::filesystem::path home = "/home/op";
  EXPECT_EQ(ResolveNcRoot(std::filesystem::path("/opt"), "/env", home), "/opt");
  EXPECT_EQ(ResolveNcRoot(std::nullopt, "/env", home), "/env");
  EXPECT_EQ(ResolveNcRoot(std::nullopt, "", home), home);
  EXPECT_EQ(ResolveNcRoot(std::nullopt, nullptr, home), home);
}

TEST(FileFilterTest, WindowsFilterTextBecomesQtNameFilters) {
  EXPECT_EQ(QtFileFilter("DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*||"),
            QStringLiteral("DXF Files (*.dxf);;All Files (*.*)"));
  // A name that does not show its patterns gets them; several patterns are separated by blanks.
  EXPECT_EQ(QtFileFilter("Drawings|*.dxf;*.dwg||"), QStringLiteral("Drawings (*.dxf *.dwg)"));
  EXPECT_EQ(QtFileFilter(""), QString());
}

}  // namespace
}  // namespace vantok
