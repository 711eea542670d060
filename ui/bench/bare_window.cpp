// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline for the start-up benchmark: the same form, built from the same
// tform1.ui with the same picture, shown by a bare QApplication; no handlers,
// no notes files, no fitting, no key filter, no access keys.
#include <QApplication>
#include <QMainWindow>

#include "ui_tform1.h"

class BareForm : public QMainWindow, public conolux::Ui::TForm1 {
  Q_OBJECT

 public:
  BareForm() {
    setupUi(this);
  }

  // The form binds its events to slots by these names; here they do nothing.
 public slots:
  void Button1Click() {}
  void Salir1Click() {}
  void LamparasLEDE271Click() {}
  void FormCreate() {}
  void EspectroElectromagntico1Click() {}
  void CuantosLUXnecesito11Click() {}
  void CuantosLUXnecesito21Click() {}
  void EscalasKelvindeLuz1Click() {}
  void Acercade1Click() {}
  void PasajedeLumenaLux1Click() {}
  void DravelinesunExcel1Click() {}
  void LEDsdealtobrillo1Click() {}
  void DefinicionesyusodeLEDS1Click() {}
};

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  BareForm form;
  form.show();
  return application.exec();
}

#include "bare_window.moc"
