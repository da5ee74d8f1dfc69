// The keyboard's lock states for the status bar's indicator panes. Read from the X server's
// keyboard indicators when running on X11; elsewhere every lock reads as off.
#pragma once

namespace vantok {

struct LockStates {
  bool kana = false;
  bool caps = false;
  bool num = false;
  bool scroll = false;
};

LockStates QueryLockStates();

}  // namespace vantok
