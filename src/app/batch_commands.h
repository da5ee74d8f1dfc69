// The command-line jobs that run without a window: the reader's dump and the screenshot.
#pragma once

#include <cstdio>
#include <filesystem>

#include "core/preferences.h"

namespace vantok {

// Prints the reader's view of `drawing` as one JSON line on `out`; 0, or 1 with a message
// on `err` when the file cannot be opened or read. Needs no application object.
int RunDump(const std::filesystem::path& drawing, std::FILE* out, std::FILE* err);
// The same with the reader the preferences name.
int RunDump(const std::filesystem::path& drawing, const Preferences& preferences, std::FILE* out,
            std::FILE* err);

// Opens `drawing` as the open command does, with `preferences`, into a view of width x height client pixels,
// paints it as the view does and saves the picture as PNG; 0, or 1 with a message on `err`.
// Needs a QApplication (any platform; no window is shown).
int RunScreenshot(const std::filesystem::path& drawing, const std::filesystem::path& png, int width,
                  int height, const Preferences& preferences, std::FILE* err);

}  // namespace vantok
