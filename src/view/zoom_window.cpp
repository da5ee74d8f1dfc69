// The zoom window. (not yet built)
#include "view/zoom_window.h"
#include "core/app_state.h"
#include "platform/window_system.h"

namespace vantok {

void BeginZoomWindow(AppState&, WindowSystem&, std::int32_t, std::int32_t) {}
void TrackZoomWindow(AppState&, WindowSystem&, std::int32_t, std::int32_t) {}
void ApplyZoomWindow(AppState&, WindowSystem&) {}

}  // namespace vantok
