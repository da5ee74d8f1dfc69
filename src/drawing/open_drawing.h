// The open-drawing command: the file dialog, the read, the fit, and the reset of the
// picking state for the new drawing.
#pragma once

#include <filesystem>

namespace vantok {

struct AppState;
class WindowSystem;

// <root>/NC/NCDXF and <root>/NC/NCSTEP.
std::filesystem::path DrawingFolder(const std::filesystem::path& ncRoot);
std::filesystem::path ProgramFolder(const std::filesystem::path& ncRoot);

// The menu command: asks for a file and opens it. Cancel changes nothing.
void OpenDrawing(AppState& state, WindowSystem& ws);

// Opens the given file as the drawing (the dialog's OK, or a file named on the command
// line). A file that cannot be read shows a message and changes nothing; returns whether
// the drawing was opened.
bool OpenDrawingFile(AppState& state, WindowSystem& ws, const std::filesystem::path& path);

}  // namespace vantok
