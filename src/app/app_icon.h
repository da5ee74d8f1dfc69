// The application icon (resource 128): a drawn plate with its machining path. Its one
// drawing is data/vantok.svg; the build renders it into the PNGs of the resources.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace vantok {

// 32 x 32 pixels.
QPixmap AppIcon();

// Every rendered size, for the window system to choose from.
QIcon AppIconSizes();

}  // namespace vantok
