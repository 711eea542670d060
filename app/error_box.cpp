#include "app/error_box.h"

#include <QMessageBox>

namespace conolux {

void ShowErrorBox(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
  // The message quotes what the user typed: show it as typed, never as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace conolux
