// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tform1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QWindow>

#include "calc/exception.h"
#include "ui/accessible_interfaces.h"
#include "ui/announcer.h"
#include "ui/dialog_key_filter.h"
#include "ui/document_opener.h"
#include "ui/form_auto_size.h"
#include "ui/form_create_event.h"
#include "ui/handler_boundary.h"
#include "ui/message_box.h"
#include "ui/menu_access_keys.h"
#include "ui/notes_file.h"
#include "ui/result_announcement.h"
#include "ui/sharp_picture.h"
#include "ui/window_separator.h"
#include "window_data.h"

// The form's picture lives in a resource compiled into this static library;
// nothing refers to it by symbol, so it is registered by hand.
static void RegisterFormResources() { Q_INIT_RESOURCE(form); }

namespace conolux {
namespace {

constexpr QPoint kOuterTopLeft(39, 0);
namespace documents = window_data::document;

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent),
      openDocument_([this](const QUrl& url, std::function<void()> failed) {
        OpenWithDesktop(url, *this, std::move(failed));
      }),
      reportMathError_(ShowMathErrorBox) {
  RegisterFormResources();
  InstallAccessibleInterfaces();
  setupUi(this);
  // uic keeps only the size of the stored geometry. The place is set again
  // when the window is first shown (event()), on the outer corner.
  move(kOuterTopLeft);

  // The stored picture is 237 x 386 and shown at 289 x 393; on a high-DPI
  // screen it is drawn from renderings of its drawing at the device size.
  new SharpPicture(*Image1, {{2, QStringLiteral(":/lamp@2x.jpg")},
                             {3, QStringLiteral(":/lamp@3x.jpg")}});

  Bind(Button1, &QAbstractButton::clicked, &TForm1::Button1Click);
  const std::pair<QAction*, void (TForm1::*)()> menuItems[] = {
      {Salir1, &TForm1::Salir1Click},
      {EspectroElectromagntico1, &TForm1::EspectroElectromagntico1Click},
      {DefinicionesyusodeLEDS1, &TForm1::DefinicionesyusodeLEDS1Click},
      {LamparasLEDE271, &TForm1::LamparasLEDE271Click},
      {LEDsdealtobrillo1, &TForm1::LEDsdealtobrillo1Click},
      {EscalasKelvindeLuz1, &TForm1::EscalasKelvindeLuz1Click},
      {CuantosLUXnecesito11, &TForm1::CuantosLUXnecesito11Click},
      {CuantosLUXnecesito21, &TForm1::CuantosLUXnecesito21Click},
      {PasajedeLumenaLux1, &TForm1::PasajedeLumenaLux1Click},
      {DravelinesunExcel1, &TForm1::DravelinesunExcel1Click},
      {Acercade1, &TForm1::Acercade1Click},
  };
  for (const auto& [item, handler] : menuItems) Bind(item, &QAction::triggered, handler);

  // The results change away from the focus: a screen reader hears them here.
  announcer_ = new Announcer(this);

  GiveAutomaticAccessKeys(MainMenu1->actions());
  GiveAutomaticAccessKeys(Archivo1->actions());
  GiveAutomaticAccessKeys(Teora1->actions());

  autoSize_ = new FormAutoSize(*ClientArea);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  dialogKeys_ = new DialogKeyFilter(*Button1, this);
  for (QWidget* control : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, Edit5,
                                                          Edit6, Edit7, Button1}) {
    dialogKeys_->Watch(*control);
  }
}

template <typename Sender, typename Signal>
void TForm1::Bind(Sender* sender, Signal signal, void (TForm1::*handler)()) {
  connect(sender, signal, this, [this, handler] { EnterHandler([&] { (this->*handler)(); }); });
}

void TForm1::SetDocumentOpener(DocumentOpener opener) { openDocument_ = std::move(opener); }

void TForm1::SetMathErrorReporter(MathErrorReporter reporter) {
  reportMathError_ = std::move(reporter);
}

bool TForm1::event(QEvent* event) {
  if (event->type() == kFormCreateEvent) {
    EnterHandler([this] { FormCreate(); });
    return true;
  }
  // The window opens with its outer top-left corner, frame and title bar
  // included, at kOuterTopLeft, not where the window system would put it.
  // Qt places a window by its frame only when told so on the native window
  // (it then asks the window manager for north-west gravity), and forgets it
  // at any later resize; the fitting to the controls resizes the window, so
  // the native window is given its final size and then its frame position
  // just before it is mapped. Without a window manager there is no frame,
  // and the window itself stands there.
  if (event->type() == QEvent::Show && !shownOnce_) {
    shownOnce_ = true;
    if (QWindow* window = windowHandle()) {
      window->resize(size());
      window->setFramePosition(kOuterTopLeft);
    }
  }
  return QMainWindow::event(event);
}

void TForm1::Button1Click() {
  const std::string flux = Flux()->text().toStdString();
  const std::string angle = Angle()->text().toStdString();
  const std::string distance = Distance()->text().toStdString();
  // A QLineEdit leaves its caret, and so its view, at the end of a text set
  // by the program; a result wider than its box would then show its last
  // digits only (746624.000 of 26307561598746624.000, a sign lost). The box
  // shows a number from its first character, as an edit box does after its
  // text is set.
  const auto showInBox = [](QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setCursorPosition(0);
  };
  const auto showResult = [&](ResultField field, std::string_view text) {
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    switch (field) {
      case ResultField::Diameter: showInBox(Diameter(), shown); break;
      case ResultField::Area: showInBox(Area(), shown); break;
      case ResultField::Side: Side()->setText(shown); break;
      case ResultField::Intensity: showInBox(Intensity(), shown); break;
      case ResultField::Illuminance: showInBox(Illuminance(), shown); break;
    }
  };
  Calculate({flux, angle, distance}, DecimalSeparator(), showResult, reportMathError_);
  announcer_->Announce(ResultAnnouncement({Diameter()->text(), Area()->text(), Side()->text(),
                                           Intensity()->text(), Illuminance()->text()}));
}

void TForm1::Salir1Click() { QCoreApplication::exit(0); }

void TForm1::FormCreate() {
  LoadNotesFile(*Memo1, QStringLiteral("luxnecesa.txt"));
  LoadNotesFile(*Memo2, QStringLiteral("equival.txt"));
}

void TForm1::Acercade1Click() {
  ShowMessageBox(QMessageBox::Information, QStringLiteral("Information"),
                 QString::fromUtf8(window_data::kAbout));
}

// A click that opens nothing must say so: a document that is not in the
// working folder, or that the desktop could not hand to any program, is
// reported in the error box as a notes file that cannot be opened is. The
// desktop's answer comes later, from the event loop, so its failure enters
// the handler boundary on its own.
void TForm1::OpenDocument(const char* fileName) {
  const std::string cannotOpen = std::string("Cannot open file ") + fileName;
  const QFileInfo document(QDir::current().absoluteFilePath(QString::fromUtf8(fileName)));
  if (!document.isFile()) throw EFOpenError(cannotOpen);
  openDocument_(QUrl::fromLocalFile(document.absoluteFilePath()), [cannotOpen] {
    EnterHandler([&] { throw EFOpenError(cannotOpen); });
  });
}

void TForm1::EspectroElectromagntico1Click() { OpenDocument(documents::EspectroElectromagntico1); }
void TForm1::DefinicionesyusodeLEDS1Click() { OpenDocument(documents::DefinicionesyusodeLEDS1); }
void TForm1::LamparasLEDE271Click() { OpenDocument(documents::LamparasLEDE271); }
void TForm1::LEDsdealtobrillo1Click() { OpenDocument(documents::LEDsdealtobrillo1); }
void TForm1::EscalasKelvindeLuz1Click() { OpenDocument(documents::EscalasKelvindeLuz1); }
void TForm1::CuantosLUXnecesito11Click() { OpenDocument(documents::CuantosLUXnecesito11); }
void TForm1::CuantosLUXnecesito21Click() { OpenDocument(documents::CuantosLUXnecesito21); }
void TForm1::PasajedeLumenaLux1Click() { OpenDocument(documents::PasajedeLumenaLux1); }
void TForm1::DravelinesunExcel1Click() { OpenDocument(documents::DravelinesunExcel1); }

}  // namespace conolux
