// Virtual-key codes and the accelerator table.
#include "app/key_codes.h"

#include "resources/ids.h"

namespace vantok {
namespace {

struct KeyCode {
  int qtKey;
  int virtualKey;
};

constexpr KeyCode kNamedKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Return, 13},      {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17},  {Qt::Key_Alt, 18},         {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},       {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},      {Qt::Key_Home, 36},        {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},       {Qt::Key_Right, 39},    {Qt::Key_Down, 40},        {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},   {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
};

struct Accelerator {
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  int command;
};

const Accelerator kAccelerators[] = {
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
    // The menu shows Ctrl+O for open, so the key opens a drawing too.
    {Qt::Key_O, Qt::ControlModifier, ids::kOpen},
};

}  // namespace

int VirtualKeyFromQt(int qtKey) {
  // Qt's codes of letters and digits are their upper-case ASCII codes, as the virtual keys.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
  for (const KeyCode& k : kNamedKeys) {
    if (k.qtKey == qtKey) return k.virtualKey;
  }
  return 0;
}

int AcceleratorCommand(int qtKey, Qt::KeyboardModifiers modifiers) {
  // The keypad flag says where a key sits, not which modifier is held.
  const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
  for (const Accelerator& a : kAccelerators) {
    if (a.qtKey == qtKey && a.modifiers == held) return a.command;
  }
  return 0;
}

}  // namespace vantok
