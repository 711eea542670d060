#include "ui/math_error_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace conolux {

void ShowMathErrorBox(const std::string& report) {
  QMessageBox box(QMessageBox::Critical, QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                  QString::fromStdString(report), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace conolux
