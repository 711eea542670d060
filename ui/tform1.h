// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the beam picture with the entry and result boxes, the two
// reference panes, the square of equal area and the menu. Its controls, their
// places, texts, fonts, colours and tab order are data, in tform1.ui; this
// class adds the handlers and binds each event to its handler.
#pragma once

#include <QMainWindow>
#include <QUrl>
#include <functional>

#include "calc/illumination.h"
#include "ui_tform1.h"

namespace conolux {

class Announcer;
class DialogKeyFilter;
class FormAutoSize;

// The controls are the members uic generates from tform1.ui, named as in the
// form. What each holds:
//   Edit2    entry: luminous flux, lumen                (stored: 50)
//   Edit1    entry: beam angle, degrees                 (stored: 38)
//   Edit3    entry: distance to the lit surface, metres (stored: 4)
//   Edit4    result: diameter of the lit area, metres
//   Edit6    result: lit area, square metres
//   Label12  result: side of the square of equal area, metres
//   Edit7    result: intensity, candela
//   Edit5    result: illuminance at the centre, lux
//   Button1  "Calcular": runs Button1Click
//   Memo1    notes pane filled from luxnecesa.txt (lighting needs)
//   Memo2    notes pane filled from equival.txt (lumen-watt equivalences)
//   Panel1   the square of equal area, drawn under its heading Label10
//   Image1   the picture of the lamp, with the boxes placed on it
//   Label1-Label13  captions and units beside the boxes, the notice Label8;
//            Label12 is the result above
//   MainMenu1  menus Archivo1 (Salir1), Teora1 "Apuntes" (one item per
//              document) and the item Acercade1 "Acerca de..."
class TForm1 : public QMainWindow, public Ui::TForm1 {
  Q_OBJECT

 public:
  // Hands a document to the program the desktop associates with its type
  // and returns at once; calls the second argument, then or later from the
  // event loop, when the desktop says it could not (no program for the type,
  // say).
  using DocumentOpener = std::function<void(const QUrl&, std::function<void()>)>;

  explicit TForm1(QWidget* parent = nullptr);

  // The entry and result controls by the quantity they hold, for the code
  // that reads and writes them; ui/window_data.json names the same roles
  // for the web page.
  QLineEdit* Flux() const { return Edit2; }
  QLineEdit* Angle() const { return Edit1; }
  QLineEdit* Distance() const { return Edit3; }
  QLineEdit* Diameter() const { return Edit4; }
  QLineEdit* Area() const { return Edit6; }
  QLabel* Side() const { return Label12; }
  QLineEdit* Intensity() const { return Edit7; }
  QLineEdit* Illuminance() const { return Edit5; }

  // Replace the desktop and the run time's own message box (tests record
  // what would have been opened or shown).
  void SetDocumentOpener(DocumentOpener opener);
  void SetMathErrorReporter(MathErrorReporter reporter);

  // The handlers. Each is bound to its event (the form's creation event for
  // FormCreate) and entered through the handler boundary; the sender is of
  // no interest to any of them. None catches anything.
  void Button1Click();
  void Salir1Click();
  void LamparasLEDE271Click();
  void FormCreate();
  void EspectroElectromagntico1Click();
  void CuantosLUXnecesito11Click();
  void CuantosLUXnecesito21Click();
  void EscalasKelvindeLuz1Click();
  void Acercade1Click();
  void PasajedeLumenaLux1Click();
  void DravelinesunExcel1Click();
  void LEDsdealtobrillo1Click();
  void DefinicionesyusodeLEDS1Click();

 protected:
  bool event(QEvent* event) override;

 private:
  void OpenDocument(const char* fileName);
  template <typename Sender, typename Signal>
  void Bind(Sender* sender, Signal signal, void (TForm1::*handler)());

  FormAutoSize* autoSize_;
  DialogKeyFilter* dialogKeys_;
  Announcer* announcer_;
  DocumentOpener openDocument_;
  MathErrorReporter reportMathError_;
  bool shownOnce_ = false;
};

}  // namespace conolux
