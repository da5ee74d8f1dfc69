// The preferences on disk: an INI file through QSettings, by default Vantok/Vantok.conf in
// the user's configuration folder (XDG_CONFIG_HOME, else ~/.config).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/preferences.h"

namespace vantok {

// <the user's configuration folder>/Vantok/Vantok.conf. Under QStandardPaths' test mode the
// folder is the tests' own, never the user's.
std::filesystem::path DefaultPreferencesFile();

struct LoadedPreferences {
  Preferences preferences;            // the file's entries over the defaults
  std::vector<std::string> warnings;  // one for each entry left out, or the unreadable file
};

// Reads the file; a missing file gives the defaults without a word. An entry that is no
// key or whose value does not fit is left out with a warning naming it, never more.
LoadedPreferences LoadPreferencesFile(const std::filesystem::path& file);

// Writes every entry into the file (other keys in it stay), creating its folder; false
// when it could not be written.
bool SavePreferencesFile(const std::filesystem::path& file, const Preferences& preferences);

}  // namespace vantok
