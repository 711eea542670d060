// SPDX-License-Identifier: GPL-3.0-or-later
// The notes files shown in the window's two reference panes.
#pragma once

#include <QString>
#include <functional>
#include <limits>

class QPlainTextEdit;

namespace conolux {

// The most characters a pane takes. QTextDocument counts positions in int and
// holds one position more than its text (the end of the last block), so a
// longer text could be stored but not edited or even scrolled through.
inline constexpr qsizetype kPaneCapacity = std::numeric_limits<int>::max() - 1;

// The most lines a pane takes. Each line costs the pane about 130 bytes
// whatever its length, so lines, not bytes, set the memory of a file of short
// lines: 4 Mi empty lines (a 4 MiB file) take about 550 MB.
inline constexpr qsizetype kPaneLineCapacity = qsizetype(1) << 22;

// The most characters in one line of a pane. The pane lays a line out whole
// whenever any of it is on screen, in a time that grows with the square of
// the length of a line without blanks: 16 Ki characters take about 0.1 s,
// 1 Mi took minutes.
inline constexpr qsizetype kLongestPaneLine = qsizetype(1) << 14;

// What a pane takes, in characters (a line end counts as one), lines (one
// more than the line ends) and characters in one line (its end not counted).
struct PaneCapacity {
  qsizetype characters = kPaneCapacity;
  qsizetype lines = kPaneLineCapacity;
  qsizetype lineLength = kLongestPaneLine;
};

// Replaces the whole text of `pane` by the notes file `fileName`, looked for
// in the current directory when it has no folder. The file is opened for
// reading only and read in one piece; its bytes are Windows-1252 characters,
// cut at the first zero byte; CR LF, a lone CR and a lone LF each end one line
// (so LF CR ends two).
//   "a\r\nb\rc\nd" -> lines "a", "b", "c", "d"     "a\n" -> "a" and an empty line
//   "x\xF1" -> "xñ"                                "ab\0cd" -> "ab"
// The file is read and shown a piece (1 MiB) at a time; before each piece
// the stop set by SetNotesLoadStop is asked, so that the session ending the
// program is heard at once even during the long load of a huge file.
// Throws, leaving the pane as it was:
//   EFOpenError "Cannot open file <fileName>" when the file cannot be opened
//     (missing, a directory, no permission);
//   EInvalidOperation "Text exceeds memo capacity" for a text beyond
//     `capacity`: too many characters, too many lines or too long a line. A
//     file of more bytes than the text could have (characters plus the CRs of
//     CR LF line ends) is refused by its size, without being read, unless it
//     has a hole (an unwritten run of zero bytes, where the text may end);
//   EAbort when the stop says so (the pane may then hold part of the text:
//     the program is ending).
// What LoadNotesFile asks between pieces: true stops it. Empty (the default)
// never stops. The application sets it while it starts, to whether the
// session has asked the program to end meanwhile.
void SetNotesLoadStop(std::function<bool()> stop);

void LoadNotesFile(QPlainTextEdit& pane, const QString& fileName,
                   const PaneCapacity& capacity = {});

}  // namespace conolux
