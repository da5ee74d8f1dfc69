// The settings bar at the right edge of the main window, built from its template: seven
// setting buttons with their value labels, the key legend, and the exit button. Where the
// window is lower than the template, the bar scrolls.
#pragma once

#include <QScrollArea>
#include <map>
#include <string>
#include <string_view>

namespace vantok {

class CSettingsBar final : public QScrollArea {
  Q_OBJECT

 public:
  explicit CSettingsBar(QWidget* parent = nullptr);

  // A control by its id; null for an id the bar does not have.
  QWidget* Control(int controlId) const;
  // Shows an interface text in the language in use; the depth and step-number labels show
  // their values as typed, never translated.
  void SetControlText(int controlId, std::string_view text);
  QString ControlText(int controlId) const;
  void SetControlEnabled(int controlId, bool enabled);
  // Every text of the bar in the language in use now.
  void ShowTextsAnew();

  QSize sizeHint() const override;

 Q_SIGNALS:
  // A button was pressed; its id is the command.
  void commandRequested(int commandId);
  // The pointer moved onto a control (the string-table entry of its prompt, empty for most)
  // or left it (the idle text), for the frame's prompt pane; as written, untranslated.
  void flyByPrompt(const QString& entry);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowText(QWidget* control);

  QWidget* panel_ = nullptr;
  std::map<int, QWidget*> controls_;
  // Each control's text as written, for the controls that show an interface text.
  std::map<QWidget*, std::string> texts_;
};

}  // namespace vantok
