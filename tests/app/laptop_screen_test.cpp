// The main window on a common laptop's screen of 1366 x 768 pixels: the whole settings bar,
// its lower legend and the exit button included, is inside the window as it opens and when
// it is maximised.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest/QTest>

#include "app/main_frame.h"
#include "app/settings_bar.h"
#include "app/text_util.h"
#include "app/toolpath_app.h"
#include "qt_print.h"
#include "resources/ids.h"
#include "resources/texts.h"

namespace vantok {
namespace {

// Where a control of the bar lies in the window, and whether the window's picture shows it
// there: inside the window, not cut off by the bar, and drawn (its text's dark pixels).
struct ShownIn {
  QRect inWindow;
  bool wholeInWindow = false;
  bool notCutOff = false;
  bool drawn = false;
};

ShownIn Find(CMainFrame& frame, QWidget* control) {
  ShownIn shown;
  shown.inWindow = QRect(control->mapTo(&frame, QPoint(0, 0)), control->size());
  shown.wholeInWindow = frame.rect().contains(shown.inWindow);
  shown.notCutOff = control->visibleRegion().boundingRect() == control->rect();
  const QImage picture = frame.grab().toImage();
  const QRect inside = shown.inWindow.intersected(picture.rect()).adjusted(2, 2, -2, -2);
  for (int y = inside.top(); y <= inside.bottom() && !shown.drawn; ++y) {
    for (int x = inside.left(); x <= inside.right() && !shown.drawn; ++x)
      shown.drawn = qGray(picture.pixel(x, y)) < 96;
  }
  return shown;
}

TEST(LaptopScreenTest, WholeSettingsBarIsInsideTheWindowAsOpenedAndMaximised) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
  CToolpathApp app;
  app.InitInstance();
  CMainFrame& frame = app.Frame();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  ASSERT_EQ(frame.size(), QSize(1092, 614)) << "placed at 80 % of the screen";

  QWidget* exit = frame.SettingsBar().Control(ids::kExit);
  ASSERT_EQ(qobject_cast<QPushButton*>(exit)->text(), Q(texts::kButtonExit));
  // The lowest text of the key legend.
  QLabel* lowestLegend = nullptr;
  for (QLabel* label : frame.SettingsBar().findChildren<QLabel*>()) {
    if (label->text() == Q(texts::kLegendBackspace)) lowestLegend = label;
  }
  ASSERT_NE(lowestLegend, nullptr);

  for (const bool maximised : {false, true}) {
    if (maximised) {
      frame.showMaximized();
      QTest::qWait(50);
      ASSERT_EQ(frame.frameGeometry().height(), 768);
    }
    for (QWidget* control : {exit, static_cast<QWidget*>(lowestLegend)}) {
      const ShownIn shown = Find(frame, control);
      EXPECT_TRUE(shown.wholeInWindow)
          << (maximised ? "maximised: " : "opened: ") << shown.inWindow.y() << " + "
          << shown.inWindow.height() << " in " << frame.height();
      EXPECT_TRUE(shown.notCutOff) << (maximised ? "maximised" : "opened");
      EXPECT_TRUE(shown.drawn) << (maximised ? "maximised" : "opened");
    }
  }
}

}  // namespace
}  // namespace vantok
