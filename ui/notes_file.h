// SPDX-License-Identifier: GPL-3.0-or-later
// The notes files shown in the window's two reference panes.
#pragma once

#include <QString>
#include <limits>

class QPlainTextEdit;

namespace conolux {

// The most characters a pane takes. QTextDocument counts positions in int and
// holds one position more than its text (the end of the last block), so a
// longer text could be stored but not edited or even scrolled through.
inline constexpr qsizetype kPaneCapacity = std::numeric_limits<int>::max() - 1;

// Replaces the whole text of `pane` by the notes file `fileName`, looked for
// in the current directory when it has no folder. The file is opened for
// reading only and read in one piece; its bytes are Windows-1252 characters,
// cut at the first zero byte; CR LF, a lone CR and a lone LF each end one line
// (so LF CR ends two).
//   "a\r\nb\rc\nd" -> lines "a", "b", "c", "d"     "a\n" -> "a" and an empty line
//   "x\xF1" -> "xñ"                                "ab\0cd" -> "ab"
// Throws, leaving the pane as it was:
//   EFOpenError "Cannot open file <fileName>" when the file cannot be opened
//     (missing, a directory, no permission);
//   EInvalidOperation "Text exceeds memo capacity" for a text of more than
//     `capacity` characters.
void LoadNotesFile(QPlainTextEdit& pane, const QString& fileName,
                   qsizetype capacity = kPaneCapacity);

}  // namespace conolux
