// Lock states from the XKB indicators of the core keyboard (X11 only).
#include "app/lock_indicators.h"

#include <QGuiApplication>

#if VANTOK_HAVE_X11
// X11 headers come last: their macros (None, Bool, KeyPress, ...) clash with Qt's names.
#include <X11/XKBlib.h>
#endif

namespace vantok {

#if VANTOK_HAVE_X11
namespace {

bool IndicatorOn(Display* display, const char* name) {
  const Atom atom = XInternAtom(display, name, True);
  if (atom == 0) return false;
  Bool on = False;
  if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
  return on == True;
}

}  // namespace
#endif

LockStates QueryLockStates() {
  LockStates states;
#if VANTOK_HAVE_X11
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return states;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  if (display == nullptr) return states;
  states.caps = IndicatorOn(display, "Caps Lock");
  states.num = IndicatorOn(display, "Num Lock");
  states.scroll = IndicatorOn(display, "Scroll Lock");
  // X keyboards have no kana lock indicator in common use; the pane stays empty.
#endif
  return states;
}

}  // namespace vantok
