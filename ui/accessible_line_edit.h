// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader reads from an edit box: its name, its whole text, and
// text attribute runs that cover that text.
#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace conolux {

// The accessible side of a QLineEdit, for every edit box of the program.
//
// Qt 6.4's own interface for line edits answers every attribute query with an
// empty run (start = end = the offset asked). A screen reader that splits a
// line into runs before speaking it (Orca does, to switch voices by language)
// then drops the last character: "38" is spoken "3", "2,755" "2,75". Here an
// edit box's text, which has one font and one colour throughout, is one run
// from its first character to its end, with no attributes of its own:
//   attributes(0) on "38" -> "", run 0..2;  attributes(1) -> "", run 0..2
//   attributes(0) on ""   -> "", run 0..0
// Everything else answers as Qt's own interface does: the value is the text,
// the states say editable and selectable, and the text, caret and selection
// are those of the box.
class AccessibleLineEdit : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
 public:
  explicit AccessibleLineEdit(QLineEdit* edit);

  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text t, const QString& text) override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                           int* startOffset, int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                          int* startOffset, int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleEditableTextInterface
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  QLineEdit* lineEdit() const;
  // Offsets as a screen reader may send them: -2 for the caret.
  int Resolved(int offset) const;
};

}  // namespace conolux
