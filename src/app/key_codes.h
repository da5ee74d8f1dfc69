// Keys as the logic knows them: Qt keys turned into virtual-key codes, and the frame's
// accelerator table, which takes its keys before any window sees them.
#pragma once

#include <Qt>

namespace vantok {

// The virtual-key code of a Qt key: letters, digits, function keys and the named keys get
// their usual codes (Backspace 8, Space 32, PageUp 33, PageDown 34, arrows 37-40, A 65,
// F1 112, F2 113, F8 119, F9 120, ...); a key without such a code gives 0, which no command
// uses.
int VirtualKeyFromQt(int qtKey);

// The command of an accelerator key (copy, paste, cut, undo, next and previous pane, and
// Ctrl+O for open), or 0 when the key with exactly these modifiers is no accelerator.
int AcceleratorCommand(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace vantok
