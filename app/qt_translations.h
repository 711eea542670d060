// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in the user's language: the context menu of an edit box or
// a notes pane ("Deshacer", "Cortar", "Copiar", "Pegar"), the scroll bars'
// menu. The program's own texts are Spanish whatever the locale; these follow
// the locale as a native program's do.
#pragma once

#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace conolux {

// Loads Qt's translations for `locale` (the user's, from LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG, by default) from the folder Qt was installed with
// them, and installs them on `application`, which owns them. Returns them, or
// nullptr when there are none for the locale (English, C): Qt's English stays.
QTranslator* InstallQtTranslations(QCoreApplication& application,
                                   const QLocale& locale = QLocale::system());

}  // namespace conolux
