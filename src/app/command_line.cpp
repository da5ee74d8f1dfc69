// Command-line parsing with QCommandLineParser, without an application object, so that
// --dump needs no window system at all.
#include "app/command_line.h"

#include <QCommandLineParser>

#include "resources/texts.h"
#include "app/text_util.h"
#include "core/text_fill.h"

namespace vantok {
namespace {

constexpr int kMaxViewSize = 10000;

std::filesystem::path PathOf(const QString& text) { return std::filesystem::path(Utf8(text)); }

bool ParseViewSize(const QString& text, int& value) {
  bool ok = false;
  value = text.toInt(&ok);
  return ok && value >= 1 && value <= kMaxViewSize;
}

CommandLine Error(std::string message) {
  CommandLine line;
  line.mode = CommandLine::Mode::Error;
  line.message = std::move(message);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Vantok: DXF drawings to NC programs for a router or a drill."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption ncRoot(
      QStringLiteral("nc-root"),
      QStringLiteral("Drawings in DIR/NC/NCDXF, programs in DIR/NC/NCSTEP."),
      QStringLiteral("DIR"));
  const QCommandLineOption dump(QStringLiteral("dump"),
                                QStringLiteral("Print what the reader makes of FILE as JSON."),
                                QStringLiteral("FILE"));
  const QCommandLineOption screenshot(
      QStringLiteral("screenshot"),
      QStringLiteral("Paint the drawing into a PNG, without a window."), QStringLiteral("OUT.png"));
  const QCommandLineOption size(QStringLiteral("size"),
                                QStringLiteral("View size for --screenshot (default 800 600)."),
                                QStringLiteral("W H"));
  const QCommandLineOption play(QStringLiteral("play"),
                                QStringLiteral("Play an operator's session from a script."),
                                QStringLiteral("SCRIPT"));
  parser.addOptions({ncRoot, dump, screenshot, size, play});
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A DXF drawing."),
                               QStringLiteral("[FILE]"));

  if (!parser.parse(arguments)) return Error(Utf8(parser.errorText()));

  CommandLine line;
  if (parser.isSet(help)) {
    line.mode = CommandLine::Mode::Help;
    line.message = Utf8(parser.helpText());
    return line;
  }
  if (parser.isSet(ncRoot)) line.ncRoot = PathOf(parser.value(ncRoot));

  QStringList positional = parser.positionalArguments();
  if (parser.isSet(size)) {
    // "--size W H": the option holds W and H follows as the next word; "--size WxH" too.
    QString value = parser.value(size);
    QString heightText;
    if (value.contains(QLatin1Char('x'))) {
      heightText = value.section(QLatin1Char('x'), 1);
      value = value.section(QLatin1Char('x'), 0, 0);
    } else if (!positional.isEmpty()) {
      heightText = positional.takeFirst();
    }
    if (!ParseViewSize(value, line.width) || !ParseViewSize(heightText, line.height))
      return Error(std::string(texts::kCliBadSize));
  }
  const bool fileAllowed = !parser.isSet(dump) && !parser.isSet(play);
  if (positional.size() > (fileAllowed ? 1 : 0))
    return Error(FillText(texts::kCliTooManyArguments, "{TEXT}", Utf8(positional.join(' '))));
  if (!positional.isEmpty()) line.drawing = PathOf(positional.first());

  const int modes =
      int(parser.isSet(dump)) + int(parser.isSet(screenshot)) + int(parser.isSet(play));
  if (modes > 1) return Error(std::string(texts::kCliModesExclude));
  if (parser.isSet(size) && !parser.isSet(screenshot))
    return Error(std::string(texts::kCliSizeWithoutScreenshot));

  if (parser.isSet(dump)) {
    line.mode = CommandLine::Mode::Dump;
    line.drawing = PathOf(parser.value(dump));
  } else if (parser.isSet(screenshot)) {
    if (line.drawing.empty()) return Error(std::string(texts::kCliNeedsFile));
    line.mode = CommandLine::Mode::Screenshot;
    line.output = PathOf(parser.value(screenshot));
  } else if (parser.isSet(play)) {
    line.mode = CommandLine::Mode::Play;
    line.script = PathOf(parser.value(play));
  }
  return line;
}

std::filesystem::path ResolveNcRoot(const std::optional<std::filesystem::path>& option,
                                    const char* environmentValue,
                                    const std::filesystem::path& home) {
  if (option) return *option;
  if (environmentValue != nullptr && *environmentValue != '\0') return environmentValue;
  return home;
}

}  // namespace vantok
