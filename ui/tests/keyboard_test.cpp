// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard and focus: the first focus, Tab order, Enter as the default
// button's key, Escape, the arrows on the button, and mouse versus keyboard
// entry into an edit box.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "ui/tform1.h"

namespace conolux {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  QString FocusName() const {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
  }

  TForm1 form;
};

TEST_F(KeyboardTest, StartsInTheAngleWithItsTextSelected) {
  EXPECT_EQ(QApplication::focusWidget(), form.Edit1);
  EXPECT_EQ(form.Edit1->selectedText(), QStringLiteral("38"));
}

TEST_F(KeyboardTest, TabVisitsTheTabStopsInOrderAndWraps) {
  const QStringList forward = {"Edit2", "Edit3", "Edit4", "Edit5",  "Edit6",
                               "Button1", "Edit7", "Memo1", "Memo2", "Edit1"};
  QStringList visited;
  for (int i = 0; i < forward.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << FocusName();
  }
  EXPECT_EQ(visited, forward);

  QStringList backward;
  for (int i = 0; i < forward.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    backward << FocusName();
  }
  EXPECT_EQ(backward, QStringList({"Memo2", "Memo1", "Edit7", "Button1", "Edit6", "Edit5",
                                   "Edit4", "Edit3", "Edit2", "Edit1"}));
}

TEST_F(KeyboardTest, EnteringABoxByKeyboardSelectsItsTextAndByMouseDoesNot) {
  QTest::keyClick(form.Edit1, Qt::Key_Tab);
  EXPECT_EQ(form.Edit2->selectedText(), QStringLiteral("50"));

  QTest::mouseClick(form.Edit3, Qt::LeftButton, {}, QPoint(3, 10));
  EXPECT_EQ(QApplication::focusWidget(), form.Edit3);
  EXPECT_FALSE(form.Edit3->hasSelectedText());
}

TEST_F(KeyboardTest, EnterInAnyEditBoxOrOnTheButtonCalculates) {
  QSignalSpy clicks(form.Button1, &QPushButton::clicked);
  for (QWidget* control : std::initializer_list<QWidget*>{
           form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5, form.Edit6, form.Edit7,
           form.Button1}) {
    SCOPED_TRACE(control->objectName().toStdString());
    control->setFocus(Qt::OtherFocusReason);
    const int before = clicks.count();
    QTest::keyClick(control, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), before + 1);
    QTest::keyClick(control, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks.count(), before + 2);
  }
  // The stored entries were calculated; Enter typed nothing into them.
  EXPECT_EQ(form.Edit1->text(), QStringLiteral("38"));
  EXPECT_EQ(form.Edit4->text(), QStringLiteral("2.755"));
}

TEST_F(KeyboardTest, EnterWithShiftCtrlOrAltNeverCalculates) {
  QSignalSpy clicks(form.Button1, &QPushButton::clicked);
  for (QWidget* control : std::initializer_list<QWidget*>{form.Edit2, form.Edit5, form.Button1}) {
    control->setFocus(Qt::OtherFocusReason);
    for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
      QTest::keyClick(control, Qt::Key_Return, held);
    }
  }
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_EQ(form.Edit2->text(), QStringLiteral("50"));
  EXPECT_EQ(form.Edit4->text(), QStringLiteral("------------"));
}

TEST_F(KeyboardTest, EnterInAMemoIsALineBreak) {
  QSignalSpy clicks(form.Button1, &QPushButton::clicked);
  form.Memo2->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(form.Memo2, QStringLiteral("uno"));
  QTest::keyClick(form.Memo2, Qt::Key_Return);
  QTest::keyClicks(form.Memo2, QStringLiteral("dos"));
  EXPECT_EQ(form.Memo2->toPlainText(), QStringLiteral("uno\ndos"));
  EXPECT_EQ(clicks.count(), 0);
}

TEST_F(KeyboardTest, EscapeDoesNothing) {
  QSignalSpy clicks(form.Button1, &QPushButton::clicked);
  for (QWidget* control : std::initializer_list<QWidget*>{form.Edit1, form.Button1, form.Memo1}) {
    control->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), control);
  }
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.Edit1->text(), QStringLiteral("38"));
}

TEST_F(KeyboardTest, ArrowsOnTheButtonMoveTheFocus) {
  struct Case {
    Qt::Key key;
    QLineEdit* expected;
  };
  for (const Case& c : {Case{Qt::Key_Right, form.Edit7}, Case{Qt::Key_Down, form.Edit7},
                        Case{Qt::Key_Left, form.Edit6}, Case{Qt::Key_Up, form.Edit6}}) {
    form.Button1->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form.Button1, c.key);
    EXPECT_EQ(QApplication::focusWidget(), c.expected) << c.key;
    EXPECT_EQ(c.expected->selectedText(), c.expected->text()) << c.key;
  }
}

TEST_F(KeyboardTest, SpaceOnTheButtonCalculates) {
  QSignalSpy clicks(form.Button1, &QPushButton::clicked);
  form.Button1->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(form.Button1, Qt::Key_Space);
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(KeyboardTest, PanelNeverTakesTheFocus) {
  EXPECT_EQ(form.Panel1->focusPolicy(), Qt::NoFocus);
  QTest::mouseClick(form.Panel1, Qt::LeftButton);
  EXPECT_NE(QApplication::focusWidget(), form.Panel1);
}

}  // namespace
}  // namespace conolux
