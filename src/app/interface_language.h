// The interface's language: the Japanese texts as written, or their English translation
// (translations/vantok_en.ts, built into the program), for Vantok's own texts and for Qt's.
#pragma once

#include "core/preferences.h"

namespace vantok {

// From now on every text is given in `language`: Vantok's own through the core's
// translator, and, once the QApplication exists, Qt's (the buttons of its message boxes,
// the file dialog) through its translations and the default locale. Japanese whatever the
// system's locale unless English is asked for. False where the English translation cannot
// be loaded; everything then stays Japanese.
bool UseInterfaceLanguage(InterfaceLanguage language);

// The language of the texts given now.
InterfaceLanguage InterfaceLanguageInUse();

}  // namespace vantok
