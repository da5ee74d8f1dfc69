// The icon reaches the program: the PNGs rendered from the icon's SVG are in the resources
// of the static Qt layer (linked and registered), in every size, and show its design.
#include "app/app_icon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>

namespace vantok {
namespace {

TEST(AppIconTest, ThePlateAndItsContourInEverySize) {
  const QImage icon = AppIcon().toImage();
  ASSERT_EQ(icon.size(), QSize(32, 32));
  EXPECT_EQ(icon.pixel(12, 15), qRgb(255, 255, 255));  // the plate, inside the contour
  EXPECT_EQ(icon.pixel(15, 22), qRgb(255, 0, 0));      // the contour's lower edge
  EXPECT_EQ(icon.pixel(2, 15), qRgb(0, 0, 0));         // the plate's outline
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);              // transparent around the plate

  QList<QSize> sizes;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) sizes.append(QSize(size, size));
  const auto sorted = [](QList<QSize> list) {
    std::sort(list.begin(), list.end(),
              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    return list;
  };
  EXPECT_EQ(sorted(AppIconSizes().availableSizes()), sizes);
  // The application's windows and dialogs carry it.
  EXPECT_EQ(sorted(QApplication::windowIcon().availableSizes()), sizes);
}

}  // namespace
}  // namespace vantok
