// SPDX-License-Identifier: GPL-3.0-or-later
// Access keys for menus whose captions carry none, assigned the way a
// Windows-style menu does it on its own.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class QAction;

namespace conolux {

// For the items of one menu level, in menu order: the index of the character
// of each caption that becomes its access key, or -1 for none. Each item takes
// the first character whose upper-case form is a digit or a letter A-Z not yet
// taken by an earlier item; blanks, accented letters, "¿" and punctuation are
// passed over.
//   {"Archivo", "Apuntes", "Acerca de..."} -> {0, 1, 1}     (A, P, C)
//   {"Ab", "ab", "ba"}                      -> {0, 1, -1}    (A, B, none)
//   {"¿ñ 1?", "è1"}                         -> {3, -1}       ("1", none)
std::vector<qsizetype> AutomaticAccessKeys(const QStringList& captions);

// Gives the actions of one menu level their automatic access keys by marking
// the chosen character with "&" in each action's text; the captions are taken
// as plain text, so a "&" in one is kept as a literal "&".
void GiveAutomaticAccessKeys(const QList<QAction*>& items);

}  // namespace conolux
