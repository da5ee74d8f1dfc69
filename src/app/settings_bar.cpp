// The settings bar: its controls from the template, button commands and fly-by prompts.
#include "app/settings_bar.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QPainter>

#include "app/dialog_layout.h"
#include "resources/ids.h"
#include "resources/templates.h"
#include "resources/texts.h"
#include "app/text_util.h"

namespace vantok {

CSettingsBar::CSettingsBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("settingsBar"));
  BuiltControls built = BuildTemplateControls(this, templates::kSettingsBar);
  controls_ = std::move(built.byId);
  templateSize_ = size();
  // The bar keeps its template width; when the window is lower than the template the
  // lowest controls are cut off instead of the window being forced taller.
  setFixedWidth(templateSize_.width());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);

  for (QWidget* control : built.inOrder) control->installEventFilter(this);
  for (const auto& [id, control] : controls_) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      const int command = id;
      connect(button, &QAbstractButton::clicked, this,
              [this, command] { Q_EMIT commandRequested(command); });
    }
  }
  if (QWidget* exit = Control(ids::kExit)) exit->setToolTip(Q(texts::kExitToolTip));
}

QWidget* CSettingsBar::Control(int controlId) const {
  const auto it = controls_.find(controlId);
  return it == controls_.end() ? nullptr : it->second;
}

void CSettingsBar::SetControlText(int controlId, const QString& text) {
  QWidget* control = Control(controlId);
  if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(text);
  }
}

QString CSettingsBar::ControlText(int controlId) const {
  QWidget* control = Control(controlId);
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  return {};
}

void CSettingsBar::SetControlEnabled(int controlId, bool enabled) {
  if (QWidget* control = Control(controlId)) control->setEnabled(enabled);
}

QSize CSettingsBar::sizeHint() const { return templateSize_; }

bool CSettingsBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) {
    // Only the exit button has a prompt of its own; the other controls show an empty pane.
    const bool isExit = watched->property("controlId").toInt() == ids::kExit;
    Q_EMIT flyByPrompt(isExit ? Q(PromptPart(texts::kExitPrompt)) : QString());
  } else if (event->type() == QEvent::Leave) {
    Q_EMIT flyByPrompt(Q(texts::kIdle));
  }
  return QWidget::eventFilter(watched, event);
}

void CSettingsBar::paintEvent(QPaintEvent*) {
  // The border on the bar's left side, between it and the view.
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, 0, 0, height() - 1);
}

}  // namespace vantok
