// The depth and step-number dialogs: empty and focused on opening, Enter for OK, Escape,
// the cancel button and the close box for cancel.
#include "app/input_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "resources/ids.h"
#include "resources/texts.h"
#include "app/text_util.h"

namespace vantok {
namespace {

// Runs `operate` on the dialog once it is up, then reports what DoModal returned.
int RunWith(CTextEntryDialog& dialog, std::function<void(CTextEntryDialog&)> operate) {
  QTimer::singleShot(0, [&] { operate(dialog); });
  return dialog.DoModal();
}

TEST(InputDialogsTest, EachOpensEmptyWithTheFocusInItsEditBox) {
  CDepthDialog depth;
  CStepNumberDialog step;
  struct Case {
    CTextEntryDialog* dialog;
    int editId;
    std::string_view caption, label;
  };
  for (const Case& c : {Case{&depth, ids::kDepthEdit, texts::kDepthCaption, texts::kDepthLabel},
                        Case{&step, ids::kStepEdit, texts::kStepCaption, texts::kStepLabel}}) {
    bool empty = false, focused = false;
    RunWith(*c.dialog, [&](CTextEntryDialog& d) {
      empty = d.m_edit->text().isEmpty();
      focused = d.focusWidget() == d.m_edit;
      d.reject();
    });
    EXPECT_TRUE(empty);
    EXPECT_TRUE(focused);
    EXPECT_EQ(c.dialog->windowTitle(), Q(c.caption));
    EXPECT_EQ(c.dialog->findChild<QLineEdit*>(QStringLiteral("control%1").arg(c.editId)),
              c.dialog->m_edit);
    EXPECT_EQ(c.dialog->findChild<QLabel*>()->text(), Q(c.label));
    EXPECT_EQ(c.dialog->findChild<QPushButton*>(QStringLiteral("control2"))->text(),
              Q(texts::kCancel));
  }
}

TEST(InputDialogsTest, EnterEndsWithOkAndHandsBackTheTextUnchanged) {
  CDepthDialog dialog;
  const int result = RunWith(dialog, [](CTextEntryDialog& d) {
    QTest::keyClicks(d.m_edit, " 30abc ");
    QTest::keyClick(d.m_edit, Qt::Key_Return);
  });
  EXPECT_EQ(result, CTextEntryDialog::kIdOk);
  EXPECT_EQ(dialog.m_text, " 30abc ");
}

// A Japanese input method hands over what was composed as one commit, or a key at a time as
// a key event with its text; either way the full-width text comes back as typed, in UTF-8.
TEST(InputDialogsTest, FullWidthTextOfAnInputMethodArrivesIntact) {
  const std::function<void(QLineEdit*, const QString&)> typings[] = {
      [](QLineEdit* edit, const QString& text) {
        QInputMethodEvent composing(text, {});
        QCoreApplication::sendEvent(edit, &composing);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(edit, &commit);
      },
      [](QLineEdit* edit, const QString& text) {
        for (const QChar c : text) {
          QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
          QCoreApplication::sendEvent(edit, &press);
          QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
          QCoreApplication::sendEvent(edit, &release);
        }
      },
  };
  for (const char* typed : {"１２．５", "－３", "\u2212３", "\u3000５"}) {
    for (const auto& type : typings) {
      SCOPED_TRACE(typed);
      CDepthDialog dialog;
      const int result = RunWith(dialog, [&](CTextEntryDialog& d) {
        type(d.m_edit, QString::fromUtf8(typed));
        QTest::keyClick(d.m_edit, Qt::Key_Return);
      });
      EXPECT_EQ(result, CTextEntryDialog::kIdOk);
      EXPECT_EQ(dialog.m_text, typed);
    }
  }
}

TEST(InputDialogsTest, EscapeCancelButtonAndCloseBoxCancelAndKeepTheText) {
  const std::function<void(CTextEntryDialog&)> cancels[] = {
      [](CTextEntryDialog& d) { QTest::keyClick(d.m_edit, Qt::Key_Escape); },
      [](CTextEntryDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("control2")), Qt::LeftButton);
      },
      [](CTextEntryDialog& d) { d.close(); },
  };
  for (const auto& cancel : cancels) {
    CStepNumberDialog dialog;
    dialog.m_text = "";
    const int result = RunWith(dialog, [&](CTextEntryDialog& d) {
      QTest::keyClicks(d.m_edit, "5");
      cancel(d);
    });
    EXPECT_EQ(result, CTextEntryDialog::kIdCancel);
    EXPECT_EQ(dialog.m_text, "");
  }
}

TEST(InputDialogsTest, RunTextEntryDialogGivesTheTextOrNothing) {
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<CTextEntryDialog*>(QApplication::activeModalWidget());
    QTest::keyClicks(d->m_edit, "7");
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("control1")), Qt::LeftButton);
  });
  EXPECT_EQ(RunTextEntryDialog(TextDialogKind::StepNumber, nullptr),
            std::optional<std::string>("7"));
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_EQ(RunTextEntryDialog(TextDialogKind::Depth, nullptr), std::nullopt);
}

}  // namespace
}  // namespace vantok
