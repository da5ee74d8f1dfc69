// The application icon, drawn in code so that it needs no image file: a white plate with
// a black outline, a red contour with a rounded corner, and the black origin mark.
#include "app/app_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace vantok {

QPixmap AppIcon() {
  static const QPixmap icon = [] {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 4.5, 27, 23));
    QPainterPath contour;
    contour.moveTo(8, 22);
    contour.lineTo(22, 22);
    contour.lineTo(22, 14);
    contour.arcTo(QRectF(10, 8, 12, 12), 0, 90);  // the rounded corner, counter-clockwise
    contour.lineTo(8, 8);
    contour.closeSubpath();
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(contour);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(4, 26), QPointF(8, 22));
    p.drawLine(QPointF(4, 22), QPointF(8, 26));
    return pixmap;
  }();
  return icon;
}

}  // namespace vantok
