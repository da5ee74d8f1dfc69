// main() of the Qt layer's tests: the offscreen platform (unless one is chosen), one
// QApplication configured as the program's, Qt's test folders in place of the user's (so
// that no test reads or writes the user's preferences), then every test, each starting in
// Japanese. A test program may be built
// for a screen of its own (VANTOK_TEST_PLATFORM, an offscreen screen configuration) or a
// scaled screen (VANTOK_TEST_SCALE_FACTOR); both are fixed before the QApplication exists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "app/interface_language.h"
#include "app/toolpath_app.h"

namespace {

// A test that chose English (through the preferences, or at once) leaves Japanese behind.
class JapaneseAfterEachTest final : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    vantok::UseInterfaceLanguage(vantok::InterfaceLanguage::Japanese);
  }
};

}  // namespace

int main(int argc, char** argv) {
#ifdef VANTOK_TEST_PLATFORM
  qputenv("QT_QPA_PLATFORM", VANTOK_TEST_PLATFORM);
#else
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
#ifdef VANTOK_TEST_SCALE_FACTOR
  qputenv("QT_SCALE_FACTOR", VANTOK_TEST_SCALE_FACTOR);
#endif
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  vantok::ConfigureApplication(app);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new JapaneseAfterEachTest);
  return RUN_ALL_TESTS();
}
