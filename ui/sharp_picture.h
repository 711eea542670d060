// SPDX-License-Identifier: GPL-3.0-or-later
// A stretched picture label that stays sharp on screens with more than one
// device pixel per window pixel (desktop scale factors such as 1.25, 2 or 3).
#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>
#include <vector>

class QLabel;

namespace conolux {

// `label` shows its own picture stretched to its size (scaled contents). On a
// screen where a window pixel is `ratio` device pixels, with ratio > 1, the
// label is given instead the rendering made for the smallest ratio at least
// as large (the largest one above them all), so the label shrinks a bigger
// picture to its device size rather than blowing up a small one: at 1.5 the
// rendering for 2, at 3 the one for 3, at 4 the one for 3. At a ratio of 1 the
// label keeps its own picture, untouched.
//
// The ratio is read before each paint of the label, so a window moved to a
// screen with another scale factor switches picture on its next paint; a
// rendering that cannot be loaded leaves the picture as it is.
class SharpPicture : public QObject {
 public:
  struct Rendering {
    qreal ratio;   // device pixels per window pixel it was made for
    QString path;  // the label's picture at the label's size times `ratio`
  };

  // `renderings` in increasing ratio. The object belongs to `label`.
  SharpPicture(QLabel& label, std::vector<Rendering> renderings);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowFor(qreal ratio);

  QLabel& label_;
  const QPixmap ownPicture_;
  const std::vector<Rendering> renderings_;
  qreal chosenFor_ = 1;  // the ratio of the rendering last chosen, 1 for the own picture
};

}  // namespace conolux
