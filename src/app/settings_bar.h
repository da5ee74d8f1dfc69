// The settings bar at the right edge of the main window, built from its template: seven
// setting buttons with their value labels, the key legend, and the exit button. Where the
// window is lower than the template, the bar scrolls.
#pragma once

#include <QScrollArea>
#include <map>

namespace vantok {

class CSettingsBar final : public QScrollArea {
  Q_OBJECT

 public:
  explicit CSettingsBar(QWidget* parent = nullptr);

  // A control by its id; null for an id the bar does not have.
  QWidget* Control(int controlId) const;
  void SetControlText(int controlId, const QString& text);
  QString ControlText(int controlId) const;
  void SetControlEnabled(int controlId, bool enabled);

  QSize sizeHint() const override;

 Q_SIGNALS:
  // A button was pressed; its id is the command.
  void commandRequested(int commandId);
  // The pointer moved onto a control (its prompt, empty for most) or left it (the idle
  // text), for the frame's prompt pane.
  void flyByPrompt(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* panel_ = nullptr;
  std::map<int, QWidget*> controls_;
};

}  // namespace vantok
