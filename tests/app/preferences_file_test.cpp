// The preferences file: what is saved reads back, a missing file is the defaults, a bad
// entry is left out with a warning and the rest is kept, and the tests' own folder stands in
// for the user's.
#include "app/preferences_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/text_util.h"
#include "file_text.h"

namespace vantok {
namespace {

namespace fs = std::filesystem;

class PreferencesFileTest : public ::testing::Test {
 protected:
  fs::path Folder() const { return fs::path(Utf8(folder_.path())); }
  fs::path Write(const std::string& name, const std::string& text) const {
    const fs::path file = Folder() / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  QTemporaryDir folder_;
};

TEST_F(PreferencesFileTest, SavedPreferencesReadBackAndTheFolderIsCreated) {
  Preferences p;
  p.reader = DxfReaderKind::Full;
  p.profile = OutputProfile::Grbl;
  p.feed = 1200.0;
  p.safeZ = 0.0;
  p.check = false;
  p.confirmExit = true;
  p.language = InterfaceLanguage::English;
  const fs::path file = Folder() / "Vantok" / "Vantok.conf";
  ASSERT_TRUE(SavePreferencesFile(file, p));
  // A plain INI file that a person can read and edit.
  const std::string text = FileText(file);
  EXPECT_NE(text.find("\nfeed=1200\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nplunge_feed=default\n"), std::string::npos) << text;

  const LoadedPreferences loaded = LoadPreferencesFile(file);
  EXPECT_EQ(loaded.preferences, p);
  EXPECT_TRUE(loaded.warnings.empty());
}

TEST_F(PreferencesFileTest, MissingFileIsTheDefaultsWithoutAWord) {
  const LoadedPreferences loaded = LoadPreferencesFile(Folder() / "none.conf");
  EXPECT_EQ(loaded.preferences, Preferences{});
  EXPECT_TRUE(loaded.warnings.empty());
}

// Written by hand or by a later version: each entry that does not fit is left out and
// named, the good ones around it are kept.
TEST_F(PreferencesFileTest, BadEntriesAreLeftOutWithAWarningEachAndTheRestIsKept) {
  const fs::path file = Write("hand.conf",
                              "hover=on\n"
                              "feed=-5\n"
                              "[General]\n"
                              "spindle=1.5\n"
                              "colour=red\n"
                              "safe_z=1, 2\n"
                              "step_down=0.5\n"
                              "[Other]\n"
                              "navigation=on\n");
  const LoadedPreferences loaded = LoadPreferencesFile(file);
  Preferences expected;
  expected.hover = true;
  expected.stepDown = 0.5;
  EXPECT_EQ(loaded.preferences, expected);
  const std::string named[] = {"feed", "spindle", "colour", "safe_z", "Other/navigation"};
  ASSERT_EQ(loaded.warnings.size(), std::size(named));
  for (const std::string& key : named) {
    bool found = false;
    for (const std::string& warning : loaded.warnings)
      found = found || (warning.find(" " + key) != std::string::npos &&
                        warning.rfind(file.string(), 0) == 0);
    EXPECT_TRUE(found) << key;
  }
}

TEST_F(PreferencesFileTest, FilesThatCannotBeReadOrWrittenAreReportedNeverFatal) {
  // A folder where the file should be.
  const LoadedPreferences loaded = LoadPreferencesFile(Folder());
  EXPECT_EQ(loaded.preferences, Preferences{});
  ASSERT_EQ(loaded.warnings.size(), 1u);
  EXPECT_NE(loaded.warnings[0].find(Folder().string()), std::string::npos);

  // A regular file where its folder should be.
  const fs::path blocker = Write("blocker", "");
  EXPECT_FALSE(SavePreferencesFile(blocker / "Vantok.conf", Preferences{}));
}

TEST(PreferencesFileLocation, IsVantokConfInTheConfigurationFolderAndNeverTheUsersInTests) {
  const fs::path file = DefaultPreferencesFile();
  EXPECT_EQ(file.filename(), "Vantok.conf");
  EXPECT_EQ(file.parent_path().filename(), "Vantok");
  // Qt's test mode, which every test program of the Qt layer turns on.
  EXPECT_NE(file.string().find(".qttest"), std::string::npos) << file;
}

}  // namespace
}  // namespace vantok
