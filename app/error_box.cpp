#include "app/error_box.h"

#include "ui/message_box.h"

namespace conolux {

void ShowErrorBox(const QString& caption, const QString& text) {
  ShowMessageBox(QMessageBox::Critical, caption, text);
}

}  // namespace conolux
