// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/document_opener.h"

#include <QProcess>

namespace conolux {
namespace {

class Opener : public QProcess {
 public:
  using QProcess::QProcess;
  // QProcess would warn that it was destroyed while running, then kill
  // anyway: the opener has nobody left to report to, and its end is no
  // failure to report.
  ~Opener() override {
    if (state() != NotRunning) {
      blockSignals(true);
      kill();
      waitForFinished();
    }
  }
};

}  // namespace

void OpenWithDesktop(const QUrl& url, QObject& owner, std::function<void()> failed) {
  auto* opener = new Opener(&owner);
  // The viewer inherits these: a pipe of ours would break, and kill it, once
  // the program had ended before it.
  opener->setStandardInputFile(QProcess::nullDevice());
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(opener, &QProcess::finished, opener,
                   [opener, failed](int exitCode, QProcess::ExitStatus status) {
                     opener->deleteLater();
                     if (status != QProcess::NormalExit || exitCode != 0) failed();
                   });
  QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, failed](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    opener->deleteLater();
    failed();
  });
  // The absolute path as one argument, no shell in between.
  opener->start(QStringLiteral("xdg-open"),
                {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
}

}  // namespace conolux
