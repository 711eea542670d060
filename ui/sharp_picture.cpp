// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sharp_picture.h"

#include <QEvent>
#include <QLabel>
#include <algorithm>

namespace conolux {

SharpPicture::SharpPicture(QLabel& label, std::vector<Rendering> renderings)
    : QObject(&label),
      label_(label),
      ownPicture_(label.pixmap()),
      renderings_(std::move(renderings)) {
  label_.installEventFilter(this);
}

bool SharpPicture::eventFilter(QObject* watched, QEvent* event) {
  // Before the label paints, so the first paint on a high-DPI screen already
  // shows the sharp picture and the small one is never decoded into a blur.
  if (watched == &label_ && event->type() == QEvent::Paint) ShowFor(label_.devicePixelRatioF());
  return false;
}

void SharpPicture::ShowFor(qreal ratio) {
  const Rendering* chosen = nullptr;
  if (ratio > 1 && !renderings_.empty()) {
    const auto fits = std::find_if(renderings_.begin(), renderings_.end(),
                                   [ratio](const Rendering& r) { return r.ratio >= ratio; });
    chosen = fits != renderings_.end() ? &*fits : &renderings_.back();
  }
  const qreal wanted = chosen ? chosen->ratio : 1;
  if (wanted == chosenFor_) return;
  chosenFor_ = wanted;  // also after a failed load, so it is not retried on every paint

  if (!chosen) {
    label_.setPixmap(ownPicture_);
    return;
  }
  QPixmap picture(chosen->path);
  if (picture.isNull()) return;
  picture.setDevicePixelRatio(chosen->ratio);
  label_.setPixmap(picture);
}

}  // namespace conolux
