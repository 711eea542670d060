// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the window against what lies behind it, under a light and a
// dark palette. A text on a fixed colour (a coloured box, the picture) or in a
// fixed colour keeps its light-theme look under any theme; the rest follows
// the theme. Each is drawn offscreen twice, with and without its text, and
// the pixels that differ are the text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cstdio>
#include <map>
#include <cmath>

#include "ui/tform1.h"

namespace conolux {
namespace {

// Relative luminance and contrast ratio as web accessibility guidelines define them.
double Luminance(QColor colour) {
  const auto linear = [](double channel) {
    channel /= 255.0;
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
         0.0722 * linear(colour.blue());
}

double Contrast(QColor a, QColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark palette of the kind dark desktop themes give Qt programs.
QPalette DarkPalette() {
  const QColor window(53, 53, 53), base(42, 42, 42), text(238, 238, 238);
  QPalette dark(text, window, window.lighter(150), window.darker(200), window.darker(150), text,
                Qt::white, base, window);
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  dark.setColor(QPalette::ButtonText, text);
  return dark;
}

QString TextOf(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  if (auto* button = qobject_cast<QPushButton*>(control)) return button->text();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) return memo->toPlainText();
  return {};
}

void SetTextOf(QWidget* control, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(text);
  if (auto* button = qobject_cast<QPushButton*>(control)) button->setText(text);
  if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) memo->setPlainText(text);
}

struct Measured {
  QColor text, behind;
  double contrast = 0;
  int pixels = 0;
};

// Measured piece by piece, since a text can lie across colours of the
// picture ("metros" beside the diameter starts on the lit floor and ends on
// the grey one). The text's colour is that of its most solid pixel, the one
// that differs most from what was there without it. A piece is a run of
// neighbouring pixel columns that the text changes, at most half the
// control's height wide (about a letter: letters drawn smoothed touch each
// other); what lies behind it is the median of the pixels it covers, drawn
// without it. The text measures as its least readable piece.
Measured MeasureText(TForm1& form, QWidget* control) {
  const QRect area = control->geometry();
  const QImage with = form.ClientArea->grab(area).toImage();
  const QString text = TextOf(control);
  SetTextOf(control, QString());
  const QImage without = form.ClientArea->grab(area).toImage();
  SetTextOf(control, text);

  Measured measured;
  double strongest = 0;
  // What lies behind the text, column by column.
  std::vector<std::vector<std::pair<double, QColor>>> columns(with.width());
  for (int x = 0; x < with.width(); ++x) {
    for (int y = 0; y < with.height(); ++y) {
      const QColor drawn = with.pixelColor(x, y), plain = without.pixelColor(x, y);
      if (drawn == plain) continue;
      columns[x].emplace_back(Luminance(plain), plain);
      if (const double difference = Contrast(drawn, plain); difference > strongest) {
        strongest = difference;
        measured.text = drawn;
      }
    }
  }

  const int widest = std::max(4, control->height() / 2);
  std::vector<std::pair<double, QColor>> piece;
  int width = 0;
  const auto endPiece = [&] {
    if (!piece.empty()) {
      std::nth_element(piece.begin(), piece.begin() + piece.size() / 2, piece.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      const QColor behind = piece[piece.size() / 2].second;
      const double contrast = Contrast(measured.text, behind);
      if (measured.pixels == 0 || contrast < measured.contrast) {
        measured.contrast = contrast;
        measured.behind = behind;
      }
      measured.pixels += int(piece.size());
    }
    piece.clear();
    width = 0;
  };
  for (const auto& column : columns) {
    piece.insert(piece.end(), column.begin(), column.end());
    if (column.empty() || ++width == widest) endPiece();
  }
  endPiece();
  return measured;
}

const char* const kTexts[] = {"Label1", "Label2",  "Label3",  "Label4",  "Label5", "Label6",
                              "Label7", "Label8",  "Label9",  "Label10", "Label11", "Label12",
                              "Label13", "Edit1",  "Edit2",   "Edit3",   "Edit4",  "Edit5",
                              "Edit6",  "Button1", "Edit7",   "Memo1",   "Memo2"};

std::map<std::string, Measured> MeasureAll(const QPalette& palette) {
  const QPalette previous = QApplication::palette();
  QApplication::setPalette(palette);
  std::map<std::string, Measured> all;
  {
    TForm1 form;
    form.ensurePolished();
    form.Memo1->setPlainText(QStringLiteral("Oficina, aula          500"));
    form.Memo2->setPlainText(QStringLiteral("60 W   806 lm   8 W"));
    for (const char* name : kTexts) {
      all[name] = MeasureText(form, form.ClientArea->findChild<QWidget*>(QString::fromLatin1(name)));
    }
  }
  QApplication::setPalette(previous);
  return all;
}

TEST(ContrastTest, EveryTextReadsAgainstWhatIsBehindItUnderLightAndDarkThemes) {
  const QPalette light = QApplication::palette();
  ASSERT_GT(light.color(QPalette::Window).lightness(), 128) << "the default theme is a light one";
  const auto underLight = MeasureAll(light);
  const auto underDark = MeasureAll(DarkPalette());
  for (const char* name : kTexts) {
    const Measured& l = underLight.at(name);
    const Measured& d = underDark.at(name);
    ASSERT_GT(l.pixels, 0) << name << ": no text drawn";
    ASSERT_GT(d.pixels, 0) << name << ": no text drawn";
    // 4.5 : 1, the least that text of this size needs to be read.
    EXPECT_GE(l.contrast, 4.5) << name << " under the light theme: text "
                               << l.text.name().toStdString() << " on "
                               << l.behind.name().toStdString();
    EXPECT_GE(d.contrast, 4.5) << name << " under the dark theme: text "
                                           << d.text.name().toStdString() << " on "
                                           << d.behind.name().toStdString();
    std::printf("%-8s light %5.1f (%s on %s)   dark %5.1f (%s on %s)\n", name, l.contrast,
                qPrintable(l.text.name()), qPrintable(l.behind.name()), d.contrast,
                qPrintable(d.text.name()), qPrintable(d.behind.name()));
  }
}

}  // namespace
}  // namespace conolux
