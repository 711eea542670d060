#include "app/error_box.h"

#include <QMessageBox>

namespace conolux {

void ShowErrorBox(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
  box.exec();
}

}  // namespace conolux
