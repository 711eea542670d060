// SPDX-License-Identifier: GPL-3.0-or-later
// A form that fits itself to its controls, as a Windows-style form with
// AutoSize does; Qt widgets placed at fixed positions do neither by themselves.
#pragma once

#include <QObject>

class QWidget;

namespace conolux {

// Keeps the client area `clientArea` (a widget whose children sit at fixed
// positions) fitted:
// - every text label takes the size of its text in its font, its left and
//   top edges staying put;
// - the visible children are moved so that their extent starts at (0, 0), and
//   the client area takes exactly the size of that extent, fixed, so the
//   window around it can neither be dragged nor maximised to another size.
// It fits once at once, and again whenever a child asks for a new layout (a
// label whose text changed while the form is showing).
class FormAutoSize : public QObject {
 public:
  explicit FormAutoSize(QWidget& clientArea);

  void Fit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& clientArea_;
};

}  // namespace conolux
