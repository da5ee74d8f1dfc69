// The drawing renderer. (not yet built)
#include "view/renderer.h"
#include "core/app_state.h"
#include "platform/window_system.h"

namespace vantok {

Rgb MarkRgb(int) { return {}; }
Rgb PenRgb(int) { return {}; }
int PointMarkColour(double, bool) { return MARK_BLACK; }
void PaintDrawing(const AppState&, WindowSystem&) {}
void DrawMark(WindowSystem&, const ViewMapping&, int, double, double) {}
void DrawSegment(WindowSystem&, const ViewMapping&, int, double, double, double, double) {}
void DrawArc(WindowSystem&, const ViewMapping&, int, double, double, double, double, double) {}

}  // namespace vantok
