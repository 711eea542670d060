// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu_access_keys.h"

#include <QAction>
#include <bitset>

namespace conolux {
namespace {

// The keys a menu level can hand out: '0'-'9' and 'A'-'Z', by their index.
constexpr int kKeyCount = 36;

int KeyIndex(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'Z') return 10 + (u - 'A');
  if (u >= 'a' && u <= 'z') return 10 + (u - 'a');
  return -1;
}

}  // namespace

std::vector<qsizetype> AutomaticAccessKeys(const QStringList& captions) {
  std::bitset<kKeyCount> taken;
  std::vector<qsizetype> positions;
  positions.reserve(captions.size());
  for (const QString& caption : captions) {
    qsizetype chosen = -1;
    for (qsizetype i = 0; i < caption.size(); ++i) {
      const int key = KeyIndex(caption[i]);
      if (key >= 0 && !taken[key]) {
        taken[key] = true;
        chosen = i;
        break;
      }
    }
    positions.push_back(chosen);
  }
  return positions;
}

void GiveAutomaticAccessKeys(const QList<QAction*>& items) {
  QStringList captions;
  for (const QAction* item : items) captions << item->text();
  const std::vector<qsizetype> positions = AutomaticAccessKeys(captions);
  for (qsizetype n = 0; n < items.size(); ++n) {
    const QString& caption = captions[n];
    QString marked;
    for (qsizetype i = 0; i < caption.size(); ++i) {
      if (i == positions[n]) marked += u'&';
      marked += caption[i];
      if (caption[i] == u'&') marked += u'&';
    }
    items[n]->setText(marked);
  }
}

}  // namespace conolux
