// main() of the Qt layer's tests: the offscreen platform (unless one is chosen), one
// QApplication configured as the program's, then every test.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/toolpath_app.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vantok::ConfigureApplication(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
