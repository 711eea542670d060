// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader needs beyond names: an edit box's text read whole
// (its attribute runs cover it), where each character of it lies, and the
// results of "Calcular" announced, since they change away from the focus.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include "ui/announcer.h"
#include "ui/tform1.h"
#include "ui/window_separator.h"

namespace conolux {
namespace {

QAccessibleTextInterface* TextOf(QObject* box) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
  return accessible ? accessible->textInterface() : nullptr;
}

class ScreenReaderTest : public ::testing::Test {
 protected:
  TForm1 form;
};

// A screen reader splits a line by its attribute runs before speaking it;
// a run that ends at the offset asked for loses the last character.
TEST_F(ScreenReaderTest, EveryOffsetOfABoxIsInOneRunCoveringTheWholeText) {
  const char* const texts[] = {"38", "4", "2,755", "4381,905", "------------", "abc", ""};
  for (QLineEdit* box : {form.Angle(), form.Diameter(), form.Illuminance()}) {
    QAccessibleTextInterface* text = TextOf(box);
    ASSERT_NE(text, nullptr) << box->objectName().toStdString();
    for (const char* shown : texts) {
      SCOPED_TRACE(box->objectName().toStdString() + " showing \"" + shown + "\"");
      box->setText(QString::fromUtf8(shown));
      const int length = int(qstrlen(shown));
      ASSERT_EQ(text->characterCount(), length);
      EXPECT_EQ(text->text(0, length), QString::fromUtf8(shown));
      for (int offset = 0; offset <= length; ++offset) {
        int start = -5, end = -5;
        EXPECT_EQ(text->attributes(offset, &start, &end), QString());
        EXPECT_EQ(start, 0) << "at " << offset;
        EXPECT_EQ(end, length) << "at " << offset;
      }
      // -2 asks about the caret's offset.
      int start = -5, end = -5;
      text->attributes(-2, &start, &end);
      EXPECT_EQ(std::pair(start, end), std::pair(0, length));
      // Past the end there is no run at all.
      text->attributes(length + 1, &start, &end);
      EXPECT_EQ(std::pair(start, end), std::pair(-1, -1));
    }
  }
}

TEST_F(ScreenReaderTest, ABoxReportsItsCaretSelectionAndEditsAsTheBoxHasThem) {
  form.Distance()->setText(QStringLiteral("1500"));
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form.Distance());
  QAccessibleTextInterface* text = accessible->textInterface();
  EXPECT_EQ(accessible->role(), QAccessible::EditableText);
  EXPECT_TRUE(accessible->state().editable);
  EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("1500"));

  form.Distance()->setSelection(1, 2);
  int start = 0, end = 0;
  ASSERT_EQ(text->selectionCount(), 1);
  text->selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(1, 3));
  text->setSelection(0, 0, 4);
  EXPECT_EQ(form.Distance()->selectedText(), QStringLiteral("1500"));
  text->removeSelection(0);
  EXPECT_EQ(text->selectionCount(), 0);
  text->setCursorPosition(2);
  EXPECT_EQ(form.Distance()->cursorPosition(), 2);
  EXPECT_EQ(text->cursorPosition(), 2);

  accessible->editableTextInterface()->replaceText(0, 2, QStringLiteral("25"));
  EXPECT_EQ(form.Distance()->text(), QStringLiteral("2500"));
  accessible->editableTextInterface()->deleteText(3, 4);
  accessible->editableTextInterface()->insertText(0, QStringLiteral("-"));
  EXPECT_EQ(form.Distance()->text(), QStringLiteral("-250"));
}

// Where each character lies on screen (for review by mouse or by screen),
// also in a box whose text is wider than it and scrolled to its end.
TEST_F(ScreenReaderTest, EachCharacterLiesWhereTheBoxDrawsIt) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  struct Case {
    QLineEdit* box;
    const char* shown;
    bool caretAtEnd;
  };
  const Case cases[] = {
      {form.Diameter(), "2,755", false},
      {form.Angle(), "26307561598746624,000", true},
      {form.Angle(), "26307561598746624,000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + (c.caretAtEnd ? ", caret at the end" : ""));
    c.box->setText(QString::fromUtf8(c.shown));
    c.box->setCursorPosition(c.caretAtEnd ? int(qstrlen(c.shown)) : 0);
    // A box scrolls its text when it paints, as it does before anyone asks.
    c.box->repaint();
    QAccessibleTextInterface* text = TextOf(c.box);
    const QRect boxOnScreen(c.box->mapToGlobal(QPoint(0, 0)), c.box->size());
    int previousLeft = INT_MIN, visible = 0;
    for (int offset = 0; offset < int(qstrlen(c.shown)); ++offset) {
      const QRect character = text->characterRect(offset);
      ASSERT_FALSE(character.isEmpty()) << "at " << offset;
      EXPECT_GT(character.left(), previousLeft) << "at " << offset;
      previousLeft = character.left();
      if (!boxOnScreen.contains(character)) continue;
      ++visible;
      // The point just inside a character's left edge is nearest the caret
      // place before it.
      EXPECT_EQ(text->offsetAtPoint(character.topLeft() + QPoint(1, character.height() / 2)),
                offset);
    }
    EXPECT_GT(visible, 2);
    // The character at the caret is in view, whichever way the text scrolled.
    const int atCaret = c.caretAtEnd ? int(qstrlen(c.shown)) - 1 : 0;
    EXPECT_TRUE(boxOnScreen.contains(text->characterRect(atCaret)));
    EXPECT_TRUE(text->characterRect(int(qstrlen(c.shown))).isEmpty());
  }
}

class AnnouncementTest : public ScreenReaderTest {
 protected:
  void SetUp() override { SetDecimalSeparator(','); }
  void TearDown() override { SetDecimalSeparator('.'); }

  Announcer* announcer() const { return form.findChild<Announcer*>(); }
  QString Announced() const {
    return QAccessible::queryAccessibleInterface(announcer())->text(QAccessible::Name);
  }
};

TEST_F(AnnouncementTest, CalcularAnnouncesEveryResultAsShownWithItsUnit) {
  ASSERT_NE(announcer(), nullptr);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(announcer());
  EXPECT_EQ(accessible->role(), QAccessible::Notification);
  form.Flux()->setText(QStringLiteral("1500"));
  form.Button1Click();
  EXPECT_EQ(Announced(),
            QStringLiteral("Calculado: iluminancia 273,869 lux; diámetro 2,755 metros; área "
                           "5,960 metros cuadrados; lado del cuadrado 2,4412 metros; intensidad "
                           "4381,905 candelas"));
  // The same numbers the boxes and the side of the square show.
  for (const QString& shown : {form.Illuminance()->text(), form.Diameter()->text(), form.Area()->text(),
                               form.Side()->text(), form.Intensity()->text()}) {
    EXPECT_TRUE(Announced().contains(QLatin1Char(' ') + shown + QLatin1Char(' ')))
        << shown.toStdString();
  }
  // It appears again for every calculation, the same or not: that is what
  // a screen reader speaks.
  EXPECT_TRUE(announcer()->isVisibleTo(&form));
}

TEST_F(AnnouncementTest, AFailedCalculationAnnouncesNothing) {
  form.Button1Click();
  const QString afterSuccess = Announced();
  form.Flux()->setText(QStringLiteral("abc"));
  EXPECT_ANY_THROW(form.Button1Click());
  EXPECT_EQ(Announced(), afterSuccess);
  // Part-way: the diameter and the area are written before the angle's
  // division by zero stops it.
  form.Flux()->setText(QStringLiteral("50"));
  form.Angle()->setText(QStringLiteral("0"));
  EXPECT_ANY_THROW(form.Button1Click());
  EXPECT_EQ(Announced(), afterSuccess);
}

TEST_F(AnnouncementTest, TheAnnouncerIsNeverSeenNorReached) {
  form.Button1Click();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_TRUE(announcer()->size().isEmpty());
  EXPECT_EQ(announcer()->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(announcer()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace
}  // namespace conolux
