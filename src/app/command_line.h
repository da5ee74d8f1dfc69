// The command line: `vantok [FILE.dxf]`, `--dump FILE`, `--screenshot OUT.png [--size W H]
// FILE`, `--play SCRIPT`, each with an optional `--nc-root DIR`.
#pragma once

#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>

namespace vantok {

struct CommandLine {
  enum class Mode { Window, Dump, Screenshot, Play, Help, Error };
  Mode mode = Mode::Window;
  std::filesystem::path drawing;  // the drawing to open, dump or paint; may be empty
  std::filesystem::path output;   // --screenshot: the PNG to write
  std::filesystem::path script;   // --play
  int width = 800;                // --size, for --screenshot
  int height = 600;
  std::optional<std::filesystem::path> ncRoot;  // --nc-root
  std::string message;                          // Help: the help text; Error: what is wrong
};

// `arguments` as main() received them, the program name first.
CommandLine ParseCommandLine(const QStringList& arguments);

// The NC root: the option if given, else the environment's VANTOK_NC_ROOT when set and not
// empty, else the home folder.
std::filesystem::path ResolveNcRoot(const std::optional<std::filesystem::path>& option,
                                    const char* environmentValue,
                                    const std::filesystem::path& home);

}  // namespace vantok
