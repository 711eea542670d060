// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: start-up, the event loop, and the one place where
// failures become visible.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

namespace conolux {

class Exception;

// No handler of the program catches anything: every exception that escapes
// the handling of an event (a click, a key, a menu command, the main window's
// creation) ends that handler at the handler boundary (ui/handler_boundary.h),
// which hands it to HandleException still inside that event, and the event
// loop carries on with the window as the handler left it.
class Application : public QApplication {
 public:
  using ErrorBox = std::function<void(const QString& caption, const QString& text)>;
  using FormFactory = std::function<std::unique_ptr<QWidget>()>;

  Application(int& argc, char** argv);
  ~Application() override;

  // The caption of every error box, from the program file's name; fixed when
  // the application object is made.
  const QString& Title() const { return title_; }

  // Builds the main window with `createForm`, sends it its creation event,
  // shows it and runs the event loop until the program is asked to end:
  // "Salir", closing the window, or SIGTERM, SIGHUP or SIGINT from the
  // session.
  // A failure to build or first show the window is shown in the error box
  // (even an EAbort) and ends the program without a window. Returns 0, the
  // process's exit code, either way.
  int Run(const FormFactory& createForm);

  // EAbort: nothing. Any other exception: the error box.
  void HandleException(std::exception_ptr failure);

  // The error box: the application title as caption, the message with a full
  // stop added by ErrorBoxText.
  void ShowException(const Exception& failure);

  // Replaces the modal box (tests record what it would show).
  void SetErrorBox(ErrorBox errorBox) { errorBox_ = std::move(errorBox); }

  bool notify(QObject* receiver, QEvent* event) override;

 protected:
  // Takes the decimal separator from the locale again when the system says
  // the locale changed.
  bool event(QEvent* event) override;

 private:
  QString title_;
  ErrorBox errorBox_;
  // Windows: hears the settings changes, after which the separator is read
  // again; Qt sends no LocaleChange there.
  std::unique_ptr<QAbstractNativeEventFilter> settingsChange_;
};

}  // namespace conolux
