// CAboutDialog: the About box with the icon, the version and the maker's notice.
#pragma once

#include <QDialog>

namespace vantok {

class CAboutDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDialog(QWidget* parent = nullptr);
};

}  // namespace vantok
