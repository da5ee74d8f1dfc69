// The open-drawing command. (not yet built)
#include "drawing/open_drawing.h"
#include "core/app_state.h"
#include "platform/window_system.h"

namespace vantok {

std::filesystem::path DrawingFolder(const std::filesystem::path& ncRoot) { return ncRoot / "NC" / "NCDXF"; }
std::filesystem::path ProgramFolder(const std::filesystem::path& ncRoot) { return ncRoot / "NC" / "NCSTEP"; }
void OpenDrawing(AppState&, WindowSystem&) {}
bool OpenDrawingFile(AppState&, WindowSystem&, const std::filesystem::path&) { return false; }

}  // namespace vantok
