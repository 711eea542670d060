// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message boxes: the error box, the run time's math-error box
// and the About box.
#pragma once

#include <QMessageBox>
#include <QString>
#include <string>

#include "calc/message_text.h"

namespace conolux {

// The box in which the application shows every failure: critical icon,
// `caption` (the application title) and `text`, shown as ShowMessageBox shows
// it. Owned by no window, so it blocks the whole program while up.
//   ("conolux", "Cannot open file luxnecesa.txt.")
void ShowErrorBox(const QString& caption, const QString& text);

// The box in which the run time reports a math error of its own: critical
// icon, `report` as the text, captioned with the program file's name without
// its folder.
//   ("pow: OVERFLOW error") -> caption "conolux", text "pow: OVERFLOW error"
void ShowMathErrorBox(const std::string& report);

// Shows a modal box owned by no window, with `icon`, `caption`, `text` (plain
// text, never markup) and one OK button that Enter and Escape press; returns
// when the user closes it. Beyond what QMessageBox does here:
// - a word wider than the box (an entry of 600 characters without a blank,
//   quoted in a message) wraps at the box's edge instead of being cut off;
// - a text longer than kLongestShownText (a huge paste quoted in a message)
//   is shown as ShownMessageText shortens it, so the box is up at once;
// - Ctrl+C or Ctrl+Insert puts the box on the clipboard as
//   MessageBoxClipboardText of the text shown, with a short beep.
void ShowMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text);

// What Ctrl+C copies: caption, text and button captions, each set apart by
// rules, the text exactly as given.
//   ("Information", "Conolux 1.0", {"OK"}) ->
//   "---------------------------\nInformation\n---------------------------\n"
//   "Conolux 1.0\n---------------------------\nOK\n---------------------------\n"
QString MessageBoxClipboardText(const QString& caption, const QString& text,
                                const QStringList& buttons);

// `text` as a box shows it: the rule of calc/message_text.h, whole up to
// kLongestShownText characters, longer its first and last kShownEnd
// characters and a line giving the whole text's length; the page's boxes
// follow the same code.
QString ShownMessageText(const QString& text);

// `text` with an invisible break opportunity (U+200B) between the characters
// of every run of more than kUnbrokenRun characters that holds no blank, so a
// label can wrap it; shorter words are left whole. The characters shown are
// those of `text`.
inline constexpr qsizetype kUnbrokenRun = 40;
QString BreakableText(const QString& text);

}  // namespace conolux
