// The two modal text-entry dialogs of the settings bar: the Z depth (CDepthDialog) and the
// machining step number (CStepNumberDialog). Each hands back the typed text unchanged;
// reading and applying it is the settings command's work.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "resources/templates.h"
#include "platform/window_system.h"

class QLineEdit;

namespace vantok {

class CTextEntryDialog : public QDialog {
  Q_OBJECT

 public:
  // The result of DoModal.
  static constexpr int kIdOk = 1;
  static constexpr int kIdCancel = 2;

  QLineEdit* m_edit = nullptr;  // the edit box
  std::string m_text;           // put into the box on opening, read back on OK

  // Runs the dialog modally: kIdOk after OK or Enter, kIdCancel after the cancel button,
  // Escape or the close box (m_text then stays as it was).
  int DoModal();

 protected:
  CTextEntryDialog(const templates::DialogTemplate& tpl, int editId, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  void accept() override;
};

class CDepthDialog final : public CTextEntryDialog {
  Q_OBJECT

 public:
  explicit CDepthDialog(QWidget* parent = nullptr);
};

class CStepNumberDialog final : public CTextEntryDialog {
  Q_OBJECT

 public:
  explicit CStepNumberDialog(QWidget* parent = nullptr);
};

// Runs the dialog of that kind with an empty box; the typed text after OK, nothing after a
// cancel.
std::optional<std::string> RunTextEntryDialog(TextDialogKind kind, QWidget* parent);

}  // namespace vantok
