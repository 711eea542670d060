// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/result_announcement.h"

#include "window_data.h"

namespace conolux {

// The pattern names each result in braces, as the web page's does:
// "iluminancia {illuminance} lux; ...". One pass, so that a result's own
// text is never read as a name.
QString ResultAnnouncement(const ShownResults& results) {
  const std::pair<QLatin1String, const QString*> fields[] = {
      {QLatin1String("diameter"), &results.diameter},
      {QLatin1String("area"), &results.area},
      {QLatin1String("side"), &results.side},
      {QLatin1String("intensity"), &results.intensity},
      {QLatin1String("illuminance"), &results.illuminance},
  };
  const QString pattern = QString::fromUtf8(window_data::kAnnouncement);
  QString text;
  qsizetype at = 0;
  while (at < pattern.size()) {
    const qsizetype open = pattern.indexOf(u'{', at);
    const qsizetype close = open < 0 ? -1 : pattern.indexOf(u'}', open);
    if (close < 0) break;
    text += pattern.mid(at, open - at);
    const QStringView name = QStringView(pattern).mid(open + 1, close - open - 1);
    const QString* value = nullptr;
    for (const auto& [field, shown] : fields) {
      if (name == field) value = shown;
    }
    text += value != nullptr ? *value : pattern.mid(open, close - open + 1);
    at = close + 1;
  }
  return text + pattern.mid(at);
}

}  // namespace conolux
