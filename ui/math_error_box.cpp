#include "ui/math_error_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace conolux {

void ShowMathErrorBox(const std::string& report) {
  QMessageBox box(QMessageBox::Critical, QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                  QString::fromStdString(report), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  // The run time's box says "OK" under any locale.
  box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
  box.exec();
}

}  // namespace conolux
