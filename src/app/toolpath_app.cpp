// The application object: start-up and the About command.
#include "app/toolpath_app.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/about_dialog.h"
#include "app/app_icon.h"
#include "app/dialog_layout.h"
#include "app/drawing_view.h"
#include "app/main_frame.h"
#include "resources/texts.h"
#include "app/text_util.h"
#include "app/version.h"

namespace vantok {

void ConfigureApplication(QApplication& app) {
  QApplication::setApplicationName(Q(texts::kAppTitle));
  QApplication::setApplicationVersion(Q(kProgramVersion));
  // The installed desktop entry (vantok.desktop), so that the desktop shows its icon and name.
  QApplication::setDesktopFileName(QStringLiteral("vantok"));
  QApplication::setWindowIcon(AppIconSizes());
  app.setFont(DialogFont(9));
  // Qt's own dialogs and buttons (the file dialog, its boxes, the message boxes) speak the
  // interface's language, Japanese, whatever the locale: Qt's Japanese translations, and
  // the Japanese names of file types in the file dialog.
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  auto* qtTexts = new QTranslator(&app);
  if (qtTexts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qtTexts);
  } else {
    delete qtTexts;
  }
}

CToolpathApp::CToolpathApp() = default;

CToolpathApp::~CToolpathApp() = default;

void CToolpathApp::InitInstance() {
  frame_ = std::make_unique<CMainFrame>(state_, ws_);
  QObject::connect(frame_.get(), &CMainFrame::aboutRequested, frame_.get(),
                   [this] { OnAppAbout(); });
  frame_->show();
  frame_->View().setFocus(Qt::OtherFocusReason);
}

void CToolpathApp::OnAppAbout() {
  CAboutDialog about(frame_.get());
  about.exec();
}

}  // namespace vantok
