// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message boxes: long words wrap inside the box, Ctrl+C copies
// the box as plain text, and the math-error box's caption.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/message_box.h"

namespace conolux {
namespace {

const QChar kBreak(0x200B);

// Shows a box with ShowMessageBox and runs `whileUp` on it once it is up;
// the box is then closed with Escape.
void WhileShowing(QMessageBox::Icon icon, const QString& caption, const QString& text,
                  const std::function<void(QMessageBox&)>& whileUp) {
  bool ran = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    whileUp(*box);
    ran = true;
    QTest::keyClick(box, Qt::Key_Escape);
  });
  ShowMessageBox(icon, caption, text);
  EXPECT_TRUE(ran);
}

TEST(MessageBoxTest, AWordWiderThanTheScreenWrapsInsideTheBoxAndReadsInFull) {
  const QString message =
      QStringLiteral("'") + QString(600, u'9') + QStringLiteral("' is not a valid floating point value.");
  WhileShowing(QMessageBox::Critical, QStringLiteral("conolux"), message, [&](QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    // Every character is there, in order, and nothing else that shows.
    EXPECT_EQ(QString(label->text()).remove(kBreak), message);
    // The label lies inside the box, the box on the screen...
    EXPECT_TRUE(box.rect().contains(label->geometry())) << label->geometry().width();
    EXPECT_TRUE(box.screen()->availableGeometry().contains(box.frameGeometry()));
    // ...and its text, wrapped at its width, fits in it.
    const QRect needed = label->fontMetrics().boundingRect(
        QRect(0, 0, label->contentsRect().width(), 1 << 20), Qt::TextWordWrap, label->text());
    EXPECT_LE(needed.width(), label->contentsRect().width());
    EXPECT_LE(needed.height(), label->contentsRect().height());
  });
}

TEST(MessageBoxTest, OnlyRunsLongerThanAWordGetBreakOpportunities) {
  const QString longRun(kUnbrokenRun + 1, u'7');
  QString broken;
  for (QChar c : longRun) broken += (broken.isEmpty() ? QString() : QString(kBreak)) + c;
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("Cannot open file luxnecesa.txt"), QStringLiteral("Cannot open file luxnecesa.txt")},
      {QString(kUnbrokenRun, u'7'), QString(kUnbrokenRun, u'7')},
      {longRun, broken},
      {QStringLiteral("'") + longRun + QStringLiteral(" x"),
       QStringLiteral("'") + kBreak + broken + QStringLiteral(" x")},
      {QString(), QString()},
  };
  for (const auto& [text, breakable] : cases) {
    EXPECT_EQ(BreakableText(text), breakable) << text.toStdString();
  }
  // Never between the halves of a character outside the BMP, nor before an accent.
  const QString wide = QString(kUnbrokenRun, u'a') + QStringLiteral("\U0001F4A1e\u0301");
  const QString broke = BreakableText(wide);
  EXPECT_TRUE(broke.endsWith(QString(kBreak) + QStringLiteral("\U0001F4A1") + kBreak +
                             QStringLiteral("e\u0301")))
      << broke.size();
}

TEST(MessageBoxTest, CtrlCAndCtrlInsertCopyTheBoxAsPlainText) {
  const QString copied =
      QStringLiteral("---------------------------\nconolux\n---------------------------\n"
                     "'<b>x</b>' is not a valid floating point value.\n"
                     "---------------------------\nOK\n---------------------------\n");
  const QString untouched = QStringLiteral("antes");
  const struct {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool copies;
  } cases[] = {
      {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, true},
      {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, true},
      {"Ctrl+Shift+C", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, false},
      {"Ctrl+Alt+C", Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, false},
      {"C alone", Qt::Key_C, Qt::NoModifier, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QGuiApplication::clipboard()->setText(untouched);
    bool stillUp = false;
    WhileShowing(QMessageBox::Critical, QStringLiteral("conolux"),
                 QStringLiteral("'<b>x</b>' is not a valid floating point value."),
                 [&](QMessageBox& box) {
                   // The key goes where the user's would: to the focused OK button.
                   QWidget* focused = box.focusWidget() ? box.focusWidget() : &box;
                   QTest::keyClick(focused, c.key, c.modifiers);
                   stillUp = box.isVisible();
                 });
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copies ? copied : untouched);
    EXPECT_TRUE(stillUp);
  }
}

TEST(MessageBoxTest, TheCopyKeepsALongTextWhole) {
  const QString message = QString(600, u'9');
  WhileShowing(QMessageBox::Information, QStringLiteral("Information"), message,
               [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier); });
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            MessageBoxClipboardText(QStringLiteral("Information"), message, {QStringLiteral("OK")}));
  EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(kBreak));
}

TEST(MessageBoxTest, ALongTextIsShownByItsEndsAndItsLength) {
  const QString message = QStringLiteral("' is not a valid floating point value.");
  const QString ellipsis(QChar(0x2026));
  const auto length = [](qsizetype size) {
    return QStringLiteral("\n\n(The text has %1 characters; its middle is left out.)").arg(size);
  };
  const QString longest(kLongestShownText, u'8');
  const QString emoji = QStringLiteral("\U0001F4A1");
  const struct {
    const char* what;
    QString text, shown;
  } cases[] = {
      {"as long as a box shows whole", longest, longest},
      {"one character more", longest + u'8',
       QString(kShownEnd, u'8') + ellipsis + QString(kShownEnd, u'8') + length(kLongestShownText + 1)},
      {"a pasted megabyte quoted in a message",
       u'\'' + QString(1 << 20, u'9') + message,
       u'\'' + QString(kShownEnd - 1, u'9') + ellipsis + QString(kShownEnd - message.size(), u'9') +
           message + length((1 << 20) + 1 + message.size())},
      // A character of two UTF-16 units across either cut stays whole,
      // on the side that keeps less.
      {"a wide character across the cuts",
       QString(kShownEnd - 1, u'a') + emoji + QString(kShownEnd, u'b') + emoji +
           QString(kShownEnd - 1, u'c'),
       QString(kShownEnd - 1, u'a') + ellipsis + QString(kShownEnd - 1, u'c') +
           length(3 * kShownEnd + 2)},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownMessageText(c.text), c.shown) << c.what;
}

TEST(MessageBoxTest, APastedMegabyteIsShownCutAndCopiedAsShown) {
  const QString message = u'\'' + QString(1 << 20, u'9') + QStringLiteral("' is not a valid floating point value.");
  bool up = false;
  QString shown;
  WhileShowing(QMessageBox::Critical, QStringLiteral("conolux"), message, [&](QMessageBox& box) {
    up = true;
    shown = QString(box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text()).remove(kBreak);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
  });
  // Laid out whole, the box took minutes to come up; the label holds the
  // cut text alone.
  EXPECT_TRUE(up);
  EXPECT_EQ(shown, ShownMessageText(message));
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            MessageBoxClipboardText(QStringLiteral("conolux"), shown, {QStringLiteral("OK")}));
}

TEST(MathErrorBoxTest, IsAnOwnerlessErrorBoxCaptionedWithTheProgramFileName) {
  struct {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool ownerless = false;
  } seen;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = {box->windowTitle(), box->text(), box->icon(), {}, box->parentWidget() == nullptr};
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
    box->accept();
  });
  ShowMathErrorBox("pow: OVERFLOW error");
  EXPECT_EQ(seen.caption, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  EXPECT_EQ(seen.text, QStringLiteral("pow: OVERFLOW error"));
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.buttons, QStringList({"OK"}));
  EXPECT_TRUE(seen.ownerless);
}

}  // namespace
}  // namespace conolux
