// CToolpathApp: owns the program's state, the window system and the main frame, starts the
// frame and handles the About and preferences commands.
#pragma once

#include <filesystem>
#include <memory>

class QApplication;

#include "app/qt_window_system.h"
#include "core/app_state.h"

namespace vantok {

class CMainFrame;

// Application-wide look: the program's name, the Japanese Gothic font at 9 points, and Qt's
// own texts in the interface's language (Japanese unless English was chosen).
void ConfigureApplication(QApplication& app);

class CToolpathApp {
 public:
  CToolpathApp();
  ~CToolpathApp();

  // Start-up: creates the main frame, places it on the screen and shows it.
  void InitInstance();
  // The About command: the About box, modal.
  void OnAppAbout();

  // The preferences file in use and the preferences it holds; the running preferences are
  // the state's (the file's with this run's overrides).
  void UsePreferencesFile(std::filesystem::path file, const Preferences& saved);
  const std::filesystem::path& PreferencesFile() const { return preferencesFile_; }
  // The preferences command: the dialog on the running preferences. OK writes what the
  // operator changed into the file and runs with the chosen preferences; cancel changes
  // nothing.
  void OnPreferences();
  // Runs with `preferences` from now on, without saving them (the dialog's OK saves first);
  // another language shows at once.
  void ApplyPreferences(const Preferences& preferences);

  AppState& State() { return state_; }
  QtWindowSystem& WindowSystem() { return ws_; }
  CMainFrame& Frame() { return *frame_; }

 private:
  AppState state_;
  QtWindowSystem ws_;
  std::filesystem::path preferencesFile_;
  Preferences savedPreferences_;  // what the file holds
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace vantok
