// CToolpathApp: owns the program's state, the window system and the main frame, starts the
// frame and handles the About command.
#pragma once

#include <filesystem>
#include <memory>

class QApplication;

#include "app/qt_window_system.h"
#include "core/app_state.h"

namespace vantok {

class CMainFrame;

// Application-wide look: the program's name, the Japanese Gothic font at 9 points, and Qt's
// own texts in Japanese.
void ConfigureApplication(QApplication& app);

class CToolpathApp {
 public:
  CToolpathApp();
  ~CToolpathApp();

  // Start-up: creates the main frame, places it on the screen and shows it.
  void InitInstance();
  // The About command: the About box, modal.
  void OnAppAbout();

  AppState& State() { return state_; }
  QtWindowSystem& WindowSystem() { return ws_; }
  CMainFrame& Frame() { return *frame_; }

 private:
  AppState state_;
  QtWindowSystem ws_;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace vantok
