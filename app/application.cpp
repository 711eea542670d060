// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include "app/application_title.h"
#include "app/bundled_fonts.h"
#include "app/qt_translations.h"
#include "app/termination_signals.h"
#include "calc/decimal_separator.h"
#include "calc/exception.h"
#include "ui/form_create_event.h"
#include "ui/handler_boundary.h"
#include "ui/message_box.h"
#include "ui/notes_file.h"
#include "ui/window_separator.h"

#ifdef Q_OS_WIN
#include "app/settings_change_filter.h"
#endif

namespace conolux {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv),
      title_(ApplicationTitle(applicationFilePath())),
      errorBox_(ShowErrorBox) {
  // Qt labels a window without a caption of its own (the main window has
  // none) with the application name: the title, as on the taskbar entry.
  setApplicationName(title_);
  InstallQtTranslations(*this);
  // Where the system lacks the form's faces, they come with the program.
  RegisterBundledFonts(applicationDirPath() + QStringLiteral("/fonts"));
  SetDecimalSeparator(DecimalSeparatorFromLocale());
#ifdef Q_OS_WIN
  // The texts already on screen stay as they are; the next entry read and
  // result written use the new separator.
  settingsChange_ = std::make_unique<SettingsChangeFilter>(
      [] { SetDecimalSeparator(DecimalSeparatorFromLocale()); });
  installNativeEventFilter(settingsChange_.get());
#endif
  SetFailureSink([this](std::exception_ptr failure) { HandleException(failure); });
}

Application::~Application() { SetFailureSink(nullptr); }

int Application::Run(const FormFactory& createForm) {
  // Logout, kill and a closing terminal end the program as "Salir" does,
  // with exit code 0, instead of killing it.
  bool ending = false;
  const TerminationSignals sessionEnd([&ending] {
    ending = true;
    exit(0);
  });
  // The notes are loaded before the loop runs; a huge file asks between its
  // pieces whether the session has asked meanwhile.
  SetNotesLoadStop([&] {
    ending = ending || sessionEnd.Pending();
    return ending;
  });
  try {
    const std::unique_ptr<QWidget> form = createForm();
    // The title bar shows the title, but a window without a caption of its
    // own has no accessible name, and a screen reader would announce it as
    // a nameless frame.
    if (form->accessibleName().isEmpty()) form->setAccessibleName(title_);
    QEvent created(kFormCreateEvent);
    sendEvent(form.get(), &created);
    // exit() ended the loop of an error box that FormCreate had up, but the
    // program's own loop has not run yet and would start afresh.
    SetNotesLoadStop(nullptr);
    if (ending) return 0;
    form->show();
    exec();
  } catch (const Exception& failure) {
    ShowException(failure);
  } catch (...) {
    ShowException(Exception(""));
  }
  SetNotesLoadStop(nullptr);
  return 0;
}

// The handlers are entered through EnterHandler, so their failures never get
// this far; this catches what some other piece of the program's own event
// code might let escape, so that it too is shown rather than ending the run.
bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleException(std::current_exception());
    return true;
  }
}

void Application::HandleException(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const EAbort&) {
  } catch (const Exception& shown) {
    ShowException(shown);
  } catch (const std::exception& other) {
    // Not one of the program's own failures (std::bad_alloc, say): its text
    // says more than an empty box would.
    ShowException(Exception(other.what()));
  } catch (...) {
    ShowException(Exception(""));
  }
}

void Application::ShowException(const Exception& failure) {
  errorBox_(title_, QString::fromStdString(ErrorBoxText(failure.Message())));
}

bool Application::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) SetDecimalSeparator(DecimalSeparatorFromLocale());
  return QApplication::event(event);
}

}  // namespace conolux
