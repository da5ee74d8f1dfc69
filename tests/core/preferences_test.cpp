// The preferences: defaults that mean the classic program, every key set from its text,
// wrong keys and values refused with a message naming them, and listing that reads back.
#include "core/preferences.h"

#include <gtest/gtest.h>

#include <string>

namespace vantok {
namespace {

using Entries = std::vector<std::pair<std::string_view, std::string>>;

TEST(Preferences, DefaultsListEveryKeyInOrder) {
  const Entries expected = {
      {"reader", "standard"}, {"inch_to_mm", "on"},       {"profile", "standard"},
      {"feed", "default"},    {"plunge_feed", "default"}, {"spindle", "0"},
      {"safe_z", "default"},  {"step_down", "0"},         {"check", "default"},
      {"navigation", "off"},  {"hover", "off"},           {"confirm_exit", "off"},
      {"language", "ja"},
  };
  EXPECT_EQ(PreferenceEntries(Preferences{}), expected);
  EXPECT_FALSE(ProgramCheckEnabled(Preferences{}));
}

struct SetCase {
  const char* key;
  const char* value;
  const char* listed;  // the value's text as listed afterwards
};

// One accepted value per kind of key, and the non-default end of every choice.
const SetCase ACCEPTED[] = {
    {"reader", "full", "full"},
    {"inch_to_mm", "off", "off"},
    {"profile", "linuxcnc", "linuxcnc"},
    {"feed", "1200", "1200"},
    {"feed", "default", "default"},
    {"plunge_feed", "250.5", "250.5"},
    {"spindle", "18000", "18000"},
    {"safe_z", "0", "0"},  // zero is a height; only feeds must be positive
    {"safe_z", "5.25", "5.25"},
    {"step_down", "0.5", "0.5"},
    {"check", "off", "off"},
    {"check", "on", "on"},
    {"navigation", "on", "on"},
    {"hover", "on", "on"},
    {"confirm_exit", "on", "on"},
    {"language", "en", "en"},
};

TEST(Preferences, EveryKeyTakesItsValues) {
  for (const SetCase& c : ACCEPTED) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    Preferences p;
    EXPECT_EQ(SetPreference(p, c.key, c.value), std::nullopt);
    bool found = false;
    for (const auto& [key, text] : PreferenceEntries(p)) {
      if (key != c.key) continue;
      found = true;
      EXPECT_EQ(text, c.listed);
    }
    EXPECT_TRUE(found);
  }
}

TEST(Preferences, SetFieldsMeanWhatTheySay) {
  Preferences p;
  ASSERT_EQ(SetPreference(p, "reader", "full"), std::nullopt);
  ASSERT_EQ(SetPreference(p, "feed", "800"), std::nullopt);
  ASSERT_EQ(SetPreference(p, "profile", "grbl"), std::nullopt);
  EXPECT_EQ(p.reader, DxfReaderKind::Full);
  EXPECT_EQ(p.feed, 800.0);
  EXPECT_EQ(p.plungeFeed, std::nullopt);
  // The check follows the profile until it is set.
  EXPECT_TRUE(ProgramCheckEnabled(p));
  ASSERT_EQ(SetPreference(p, "check", "off"), std::nullopt);
  EXPECT_FALSE(ProgramCheckEnabled(p));
  ASSERT_EQ(SetPreference(p, "check", "default"), std::nullopt);
  EXPECT_TRUE(ProgramCheckEnabled(p));
}

struct BadCase {
  const char* key;
  const char* value;
  const char* message;
};

const BadCase REFUSED[] = {
    {"colour", "red", "設定の項目がありません: colour"},
    {"Reader", "full", "設定の項目がありません: Reader"},  // keys are lower case
    {"reader", "Full", "設定 reader に使えない値です: Full"},
    {"inch_to_mm", "1", "設定 inch_to_mm に使えない値です: 1"},
    {"profile", "haas", "設定 profile に使えない値です: haas"},
    {"feed", "0", "設定 feed に使えない値です: 0"},
    {"feed", "-100", "設定 feed に使えない値です: -100"},
    {"feed", "1e3", "設定 feed に使えない値です: 1e3"},
    {"feed", "nan", "設定 feed に使えない値です: nan"},
    {"feed", "", "設定 feed に使えない値です: "},
    {"feed", "100mm", "設定 feed に使えない値です: 100mm"},
    {"spindle", "1.5", "設定 spindle に使えない値です: 1.5"},
    {"spindle", "-1", "設定 spindle に使えない値です: -1"},
    {"spindle", "99999999999", "設定 spindle に使えない値です: 99999999999"},
    {"safe_z", "-1", "設定 safe_z に使えない値です: -1"},
    {"step_down", "default", "設定 step_down に使えない値です: default"},
    {"check", "yes", "設定 check に使えない値です: yes"},
    {"language", "de", "設定 language に使えない値です: de"},
};

TEST(Preferences, WrongKeysAndValuesAreNamedAndChangeNothing) {
  for (const BadCase& c : REFUSED) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    Preferences p;
    p.feed = 321.0;
    const Preferences before = p;
    EXPECT_EQ(SetPreference(p, c.key, c.value), std::string(c.message));
    EXPECT_EQ(p, before);
  }
}

TEST(Preferences, ListedEntriesReadBackToTheSamePreferences) {
  Preferences p;
  p.reader = DxfReaderKind::Full;
  p.inchToMm = false;
  p.profile = OutputProfile::Mach3;
  p.feed = 1234.5678;
  p.plungeFeed = 0.1;
  p.spindle = 24000;
  p.safeZ = 3.0;
  p.stepDown = 0.3;
  p.check = false;
  p.navigation = true;
  p.hover = true;
  p.confirmExit = true;
  p.language = InterfaceLanguage::English;
  Preferences copy;
  for (const auto& [key, text] : PreferenceEntries(p)) {
    EXPECT_EQ(SetPreference(copy, key, text), std::nullopt) << key << "=" << text;
  }
  EXPECT_EQ(copy, p);
}

}  // namespace
}  // namespace vantok
