#include "app/error_box.h"

#include <QMessageBox>
#include <QPushButton>

namespace conolux {

void ShowErrorBox(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
  // The message quotes what the user typed: show it as typed, never as markup.
  box.setTextFormat(Qt::PlainText);
  // The box's texts are the program's own and stay as they are under any
  // locale; only Qt's would be translated.
  box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
  box.exec();
}

}  // namespace conolux
