#include "ui/math_error_box.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "ui/message_box.h"

namespace conolux {

void ShowMathErrorBox(const std::string& report) {
  ShowMessageBox(QMessageBox::Critical,
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                 QString::fromStdString(report));
}

}  // namespace conolux
