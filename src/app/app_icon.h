// The application icon (resource 128): a drawn plate with its machining path.
#pragma once

#include <QPixmap>

namespace vantok {

// 32 x 32 pixels, drawn once.
QPixmap AppIcon();

}  // namespace vantok
