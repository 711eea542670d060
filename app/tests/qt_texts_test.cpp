// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts follow the user's locale, the program's own do not. Run once
// under a Spanish and once under an English locale (see CMakeLists.txt); the
// process's locale picks the row of expected texts.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "app/application.h"
#include "calc/exception.h"
#include "ui/message_box.h"
#include "ui/tform1.h"

namespace conolux {
namespace {

Application& App() { return *static_cast<Application*>(QCoreApplication::instance()); }

// "&Deshacer\tCtrl+Z" -> "Deshacer": the caption as the user reads it.
QStringList Captions(QMenu& menu) {
  QStringList captions;
  for (const QAction* action : menu.actions()) {
    if (!action->isSeparator()) captions << action->text().section(u'\t', 0, 0).remove(u'&');
  }
  return captions;
}

QStringList EditingCaptions() {
  switch (QLocale::system().language()) {
    case QLocale::Spanish:
      return {"Deshacer", "Rehacer", "Cortar", "Copiar", "Pegar", "Borrar", "Seleccionar todo"};
    case QLocale::English:
      return {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"};
    default:
      ADD_FAILURE() << "run under a Spanish or an English locale, not "
                    << QLocale::system().name().toStdString();
      return {};
  }
}

TEST(QtTextsTest, ContextMenusOfTheBoxesAndPanesSpeakTheLocalesLanguage) {
  TForm1 form;
  const std::string expected = EditingCaptions().join(u'|').toStdString();
  const std::unique_ptr<QMenu> boxMenu(form.Flux()->createStandardContextMenu());
  const std::unique_ptr<QMenu> paneMenu(form.Memo1->createStandardContextMenu());
  EXPECT_EQ(Captions(*boxMenu).join(u'|').toStdString(), expected);
  EXPECT_EQ(Captions(*paneMenu).join(u'|').toStdString(), expected);
}

struct SeenBox {
  QString caption;
  std::string buttons;  // their captions, joined by '|'
};

// Shows a box through `show`, records it and closes it with Enter.
SeenBox BoxShownBy(const std::function<void()>& show) {
  SeenBox seen;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen.caption = box->windowTitle();
    QStringList buttons;
    for (QAbstractButton* button : box->buttons()) buttons << button->text();
    seen.buttons = buttons.join(u'|').toStdString();
    QTest::keyClick(box, Qt::Key_Return);
  });
  show();
  return seen;
}

TEST(QtTextsTest, TheProgramsOwnBoxesKeepTheirTextsUnderAnyLocale) {
  TForm1 form;
  const SeenBox error = BoxShownBy([] { App().ShowException(Exception("Cannot open file x")); });
  EXPECT_EQ(error.caption, App().Title());
  EXPECT_EQ(error.buttons, "OK");

  const SeenBox about = BoxShownBy([&] { form.Acercade1Click(); });
  EXPECT_EQ(about.caption, QStringLiteral("Information"));
  EXPECT_EQ(about.buttons, "OK");

  const SeenBox math = BoxShownBy([] { ShowMathErrorBox("pow: OVERFLOW error"); });
  EXPECT_EQ(math.buttons, "OK");
}

}  // namespace
}  // namespace conolux
