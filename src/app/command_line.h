// The command line, read as GNU programs read theirs: `vantok [FILE.dxf]` with the options
// `--nc-root DIR`, `--preferences FILE`, `--set KEY=VALUE` (repeatable), `--lang ja|en`,
// `--play SCRIPT`, `--screenshot OUT.png [--size W H] FILE`, `--dump FILE`, `--help` and
// `--version`; an option's value follows as the next word or after "=", and "--" ends the
// options.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantok {

struct CommandLine {
  enum class Mode { Window, Dump, Screenshot, Play, Help, Version, Error };
  Mode mode = Mode::Window;
  std::filesystem::path drawing;  // the drawing to open, dump or paint; may be empty
  std::filesystem::path output;   // --screenshot: the PNG to write
  std::filesystem::path script;   // --play
  int width = 800;                // --size, for --screenshot
  int height = 600;
  std::optional<std::filesystem::path> ncRoot;           // --nc-root
  std::optional<std::filesystem::path> preferencesFile;  // --preferences
  // Preference entries for this run, as (key, value) in the order given: every --set, and
  // --lang as the entry "language".
  std::vector<std::pair<std::string, std::string>> preferenceOverrides;
  std::string message;  // Help and Version: the text to print; Error: what is wrong
};

// `words` as main() received them after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& words);

// The NC root: the option if given, else the environment's VANTOK_NC_ROOT when set and not
// empty, else the home folder.
std::filesystem::path ResolveNcRoot(const std::optional<std::filesystem::path>& option,
                                    const char* environmentValue,
                                    const std::filesystem::path& home);

}  // namespace vantok
