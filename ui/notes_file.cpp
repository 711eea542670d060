#include "ui/notes_file.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QStringDecoder>

#include "calc/exception.h"

namespace conolux {

void LoadNotesFile(QPlainTextEdit& pane, const QString& fileName, qsizetype capacity) {
  QFile file(fileName);
  // QFile refuses a directory on its own, unlike a bare open(2).
  if (!file.open(QIODevice::ReadOnly)) {
    throw EFOpenError("Cannot open file " + fileName.toStdString());
  }
  QByteArray bytes = file.readAll();
  file.close();

  const qsizetype zero = bytes.indexOf('\0');
  if (zero >= 0) bytes.truncate(zero);
  bytes.replace("\r\n", "\n");
  bytes.replace('\r', '\n');
  // One byte is one character in Windows-1252, so the bytes can be counted
  // before the text is built.
  if (bytes.size() > capacity) throw EInvalidOperation("Text exceeds memo capacity");

  // Qt's ICU-backed decoder maps the five bytes Windows-1252 leaves undefined
  // to the C1 controls, as Windows itself does.
  QStringDecoder windows1252("windows-1252");
  pane.setPlainText(windows1252.decode(bytes));
}

}  // namespace conolux
