// Qt keys to the virtual-key codes the key handler dispatches on, and the accelerator table.
#include "app/key_codes.h"

#include <gtest/gtest.h>

#include "resources/ids.h"

namespace vantok {
namespace {

TEST(KeyCodesTest, EveryKeyOfTheKeyTableGetsItsCode) {
  const std::pair<int, int> cases[] = {
      {Qt::Key_Backspace, 8}, {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
      {Qt::Key_Left, 37},     {Qt::Key_Up, 38},    {Qt::Key_Right, 39},  {Qt::Key_Down, 40},
      {Qt::Key_A, 65},        {Qt::Key_F1, 112},   {Qt::Key_F2, 113},    {Qt::Key_F8, 119},
      {Qt::Key_F9, 120},      {Qt::Key_F10, 121},
  };
  for (const auto& [qtKey, code] : cases) EXPECT_EQ(VirtualKeyFromQt(qtKey), code) << qtKey;
}

TEST(KeyCodesTest, KeysWhoseQtCodeLooksLikeATableCodeDoNothing) {
  // Qt gives '!' the code 33 and '%' 37: taken as they are they would zoom or pan.
  const int cases[] = {Qt::Key_Exclam,     Qt::Key_QuoteDbl,  Qt::Key_Percent, Qt::Key_Ampersand,
                       Qt::Key_Apostrophe, Qt::Key_ParenLeft, Qt::Key_Comma,   Qt::Key_unknown};
  for (int qtKey : cases) EXPECT_EQ(VirtualKeyFromQt(qtKey), 0) << qtKey;
}

TEST(KeyCodesTest, OtherKeysKeepCodesOutsideTheTable) {
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_B), 66);
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_5), 53);
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_F6), 117);
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Escape), 27);
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Home), 36);
}

TEST(KeyCodesTest, AcceleratorsMatchTheirKeysWithExactlyTheirModifiers) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    int command;
  };
  const Case cases[] = {
      {Qt::Key_C, Qt::ControlModifier, ids::kEditCopy},
      {Qt::Key_Insert, Qt::ControlModifier, ids::kEditCopy},
      {Qt::Key_V, Qt::ControlModifier, ids::kEditPaste},
      {Qt::Key_Insert, Qt::ShiftModifier, ids::kEditPaste},
      {Qt::Key_X, Qt::ControlModifier, ids::kEditCut},
      {Qt::Key_Delete, Qt::ShiftModifier, ids::kEditCut},
      {Qt::Key_Z, Qt::ControlModifier, ids::kEditUndo},
      {Qt::Key_Backspace, Qt::AltModifier, ids::kEditUndo},
      {Qt::Key_F6, Qt::NoModifier, ids::kNextPane},
      {Qt::Key_F6, Qt::ShiftModifier, ids::kPreviousPane},
      {Qt::Key_O, Qt::ControlModifier, ids::kOpen},
      {Qt::Key_Insert, Qt::ControlModifier | Qt::KeypadModifier, ids::kEditCopy},
      // Not accelerators: the keys the view needs, and other modifier combinations.
      {Qt::Key_Backspace, Qt::NoModifier, 0},
      {Qt::Key_C, Qt::NoModifier, 0},
      {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 0},
      {Qt::Key_A, Qt::ControlModifier, 0},
      {Qt::Key_F9, Qt::NoModifier, 0},
      {Qt::Key_O, Qt::NoModifier, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AcceleratorCommand(c.key, c.modifiers), c.command)
        << c.key << " " << c.modifiers.toInt();
}

}  // namespace
}  // namespace vantok
