// The application icon, loaded from the PNGs that the build renders from the icon's SVG
// into the program's resources (prefix /icons).
#include "app/app_icon.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace vantok {
namespace {

QString IconResource(int size) { return QStringLiteral(":/icons/vantok-%1.png").arg(size); }

}  // namespace

QPixmap AppIcon() {
  static const QPixmap icon(IconResource(32));
  return icon;
}

QIcon AppIconSizes() {
  QIcon icon;
  for (const QFileInfo& file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
    icon.addFile(file.filePath());
  return icon;
}

}  // namespace vantok
