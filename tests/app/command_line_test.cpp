// The command line, the NC root's sources in order, and the file dialog's filter text.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "app/qt_window_system.h"

namespace vantok {
namespace {

CommandLine Parse(QStringList words) {
  words.prepend(QStringLiteral("vantok"));
  return ParseCommandLine(words);
}

using Mode = CommandLine::Mode;

TEST(CommandLineTest, ModesAndTheirArguments) {
  CommandLine window = Parse({"PLATE.dxf", "--nc-root", "/srv/nc"});
  EXPECT_EQ(window.mode, Mode::Window);
  EXPECT_EQ(window.drawing, "PLATE.dxf");
  EXPECT_EQ(window.ncRoot, std::filesystem::path("/srv/nc"));

  CommandLine bare = Parse({});
  EXPECT_EQ(bare.mode, Mode::Window);
  EXPECT_TRUE(bare.drawing.empty());
  EXPECT_FALSE(bare.ncRoot.has_value());

  CommandLine dump = Parse({"--dump", "a b.dxf"});
  EXPECT_EQ(dump.mode, Mode::Dump);
  EXPECT_EQ(dump.drawing, "a b.dxf");

  CommandLine shot = Parse({"--screenshot", "out.png", "PLATE.DXF"});
  EXPECT_EQ(shot.mode, Mode::Screenshot);
  EXPECT_EQ(shot.output, "out.png");
  EXPECT_EQ(shot.drawing, "PLATE.DXF");
  EXPECT_EQ(shot.width, 800);
  EXPECT_EQ(shot.height, 600);

  CommandLine play = Parse({"--play", "demo.play", "--nc-root", "root"});
  EXPECT_EQ(play.mode, Mode::Play);
  EXPECT_EQ(play.script, "demo.play");
  EXPECT_EQ(play.ncRoot, std::filesystem::path("root"));

  EXPECT_EQ(Parse({"--help"}).mode, Mode::Help);
}

TEST(CommandLineTest, SizeTakesTwoNumbersAfterTheOption) {
  for (const QStringList& words :
       {QStringList{"--screenshot", "o.png", "--size", "640", "480", "P.DXF"},
        QStringList{"--screenshot", "o.png", "--size", "640x480", "P.DXF"}}) {
    const CommandLine line = Parse(words);
    ASSERT_EQ(line.mode, Mode::Screenshot) << line.message;
    EXPECT_EQ(line.width, 640);
    EXPECT_EQ(line.height, 480);
    EXPECT_EQ(line.drawing, "P.DXF");
  }
}

TEST(CommandLineTest, WrongLinesAreErrorsWithAMessage) {
  const QStringList cases[] = {
      {"--screenshot", "o.png"},                                 // no drawing
      {"--screenshot", "o.png", "--size", "640", "P.DXF"},       // no height
      {"--screenshot", "o.png", "--size", "0", "480", "P.DXF"},  // no size
      {"--screenshot", "o.png", "--size", "abc", "480", "P.DXF"},
      {"--size", "640", "480", "P.DXF"},        // size without screenshot
      {"--dump", "a.dxf", "--play", "s.play"},  // two modes
      {"--dump", "a.dxf", "b.dxf"},             // a drawing too many
      {"a.dxf", "b.dxf"},
      {"--bogus"},
      {"--dump"},
  };
  for (const QStringList& words : cases) {
    const CommandLine line = Parse(words);
    EXPECT_EQ(line.mode, Mode::Error) << words.join(' ').toStdString();
    EXPECT_FALSE(line.message.empty()) << words.join(' ').toStdString();
  }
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
