// The settings bar: its controls from the template, button commands and fly-by prompts.
#include "app/settings_bar.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include "app/dialog_layout.h"
#include "resources/ids.h"
#include "resources/templates.h"
#include "resources/texts.h"
#include "app/text_util.h"

namespace vantok {
namespace {

// The panel that holds the controls: the template's size, with the border on its left
// side between the bar and the view.
class ControlPanel final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, 0, height() - 1);
  }
};

// The depth and the step number show what the operator typed, never a translated text.
bool ShowsTypedValue(int controlId) {
  return controlId == ids::kLabelDepth || controlId == ids::kLabelStep;
}

}  // namespace

CSettingsBar::CSettingsBar(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("settingsBar"));
  panel_ = new ControlPanel;
  BuiltControls built = BuildTemplateControls(panel_, templates::kSettingsBar);
  controls_ = std::move(built.byId);
  for (std::size_t i = 0; i < built.inOrder.size(); ++i) {
    const templates::ControlTemplate& c = templates::kSettingsBar.controls[i];
    if (!c.text.empty() && !ShowsTypedValue(c.id)) texts_[built.inOrder[i]] = c.text;
  }
  setWidget(panel_);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);  // the buttons take the focus, never the bar
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The bar keeps its template width and takes whatever height the window gives it; when
  // the window is lower than the template the bar scrolls instead of forcing the window
  // taller (see resizeEvent).
  setFixedWidth(panel_->width());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);

  for (QWidget* control : built.inOrder) control->installEventFilter(this);
  for (const auto& [id, control] : controls_) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      const int command = id;
      connect(button, &QAbstractButton::clicked, this,
              [this, command] { Q_EMIT commandRequested(command); });
    }
  }
  ShowTextsAnew();
}

QWidget* CSettingsBar::Control(int controlId) const {
  const auto it = controls_.find(controlId);
  return it == controls_.end() ? nullptr : it->second;
}

void CSettingsBar::SetControlText(int controlId, std::string_view text) {
  QWidget* control = Control(controlId);
  if (control == nullptr) return;
  if (ShowsTypedValue(controlId)) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
      label->setText(Q(text));
      FitLabelToText(*label);
    }
    return;
  }
  texts_[control] = text;
  ShowText(control);
}

void CSettingsBar::ShowText(QWidget* control) {
  const QString text = Tr(texts_.at(control));
  if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
    FitLabelToText(*label);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(text);
  }
}

void CSettingsBar::ShowTextsAnew() {
  for (const auto& [control, text] : texts_) ShowText(control);
  if (QWidget* exit = Control(ids::kExit)) exit->setToolTip(Tr(texts::kExitToolTip));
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

QSize CSettingsBar::sizeHint() const { return {width(), panel_->height()}; }

bool CSettingsBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) {
    // Only the exit button has a prompt of its own; the other controls show an empty pane.
    const bool isExit = watched->property("controlId").toInt() == ids::kExit;
    Q_EMIT flyByPrompt(isExit ? Q(texts::kExitPrompt) : QString());
  } else if (event->type() == QEvent::Leave) {
    Q_EMIT flyByPrompt(Q(texts::kIdle));
  }
  return QScrollArea::eventFilter(watched, event);
}

void CSettingsBar::resizeEvent(QResizeEvent* event) {
  // A scroll bar only while the bar is lower than its template; the bar widens by the
  // scroll bar's width then, so the panel keeps its own width.
  const bool scrolls = height() < panel_->height();
  setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setFixedWidth(panel_->width() + (scrolls ? verticalScrollBar()->sizeHint().width() : 0));
  QScrollArea::resizeEvent(event);
}

}  // namespace vantok
