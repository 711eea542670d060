// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBoundaryFinder>

namespace conolux {
namespace {

constexpr QChar kZeroWidthSpace(0x200B);

// A button caption as it reads: "&Aceptar" -> "Aceptar", "A && B" -> "A & B".
QString WithoutAccessKey(const QString& caption) {
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

// Ctrl+C and Ctrl+Insert, with no other modifier, while the box or any of its
// buttons has the focus: the focused button does not take them, so they reach
// the box.
class CopyKeys : public QObject {
 public:
  CopyKeys(QMessageBox& box, QString text) : QObject(&box), box_(box), text_(std::move(text)) {
    box.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &box_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::ControlModifier || (key->key() != Qt::Key_C && key->key() != Qt::Key_Insert)) {
      return false;
    }
    QStringList buttons;
    for (const QAbstractButton* button : box_.buttons()) buttons << WithoutAccessKey(button->text());
    QGuiApplication::clipboard()->setText(MessageBoxClipboardText(box_.windowTitle(), text_, buttons));
    QApplication::beep();
    return true;
  }

 private:
  QMessageBox& box_;
  const QString text_;
};

}  // namespace

QString MessageBoxClipboardText(const QString& caption, const QString& text,
                                const QStringList& buttons) {
  const QString rule = QStringLiteral("---------------------------\n");
  return rule + caption + u'\n' + rule + text + u'\n' + rule + buttons.join(QStringLiteral("   ")) +
         u'\n' + rule;
}

QString ShownMessageText(const QString& text) {
  if (text.size() <= static_cast<qsizetype>(kLongestShownText)) return text;
  return QString::fromStdString(ShownMessageText(text.toStdString()));
}

QString BreakableText(const QString& text) {
  QString breakable;
  breakable.reserve(text.size());
  qsizetype runStart = 0;
  const auto addRun = [&](qsizetype end) {
    const QStringView run = QStringView(text).mid(runStart, end - runStart);
    if (run.size() <= kUnbrokenRun) {
      breakable += run;
      return;
    }
    // Between characters as the reader sees them: never inside a surrogate
    // pair or before a combining accent.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, run);
    qsizetype from = 0;
    for (qsizetype to = characters.toNextBoundary(); to > 0 && to <= run.size();
         to = characters.toNextBoundary()) {
      if (from > 0) breakable += kZeroWidthSpace;
      breakable += run.mid(from, to - from);
      from = to;
    }
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isSpace()) {
      addRun(i);
      breakable += text[i];
      runStart = i + 1;
    }
  }
  addRun(text.size());
  return breakable;
}

void ShowMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& fullText) {
  const QString text = ShownMessageText(fullText);
  QMessageBox box(icon, caption, text, QMessageBox::Ok);
  // A message may quote what the user typed: show it as typed, never as markup.
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  // The box's texts are the program's own and stay as they are under any
  // locale; only Qt's would be translated.
  box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
  // Qt's label wraps at blanks only, and QMessageBox gives up on a word
  // wider than it may grow, so such a word ran past the box's edge.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    label->setText(BreakableText(text));
  }
  new CopyKeys(box, text);
  box.exec();
}

void ShowErrorBox(const QString& caption, const QString& text) {
  ShowMessageBox(QMessageBox::Critical, caption, text);
}

void ShowMathErrorBox(const std::string& report) {
  ShowMessageBox(QMessageBox::Critical,
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                 QString::fromStdString(report));
}

}  // namespace conolux
