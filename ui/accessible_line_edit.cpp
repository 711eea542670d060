// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_line_edit.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace conolux {
namespace {

// QLineEdit::cursorRect() is protected; a screen reader asking where a
// character is on screen needs it to know how far the text is scrolled.
struct CaretPlace : QLineEdit {
  using QLineEdit::cursorRect;
};

// cursorRect() is the caret's rectangle widened by this much on each side.
constexpr int kCaretRectMargin = 5;

}  // namespace

AccessibleLineEdit::AccessibleLineEdit(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {
  addControllingSignal(QStringLiteral("textChanged(const QString&)"));
  addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit* AccessibleLineEdit::lineEdit() const { return static_cast<QLineEdit*>(object()); }

int AccessibleLineEdit::Resolved(int offset) const {
  return offset == -2 ? cursorPosition() : offset;
}

QString AccessibleLineEdit::text(QAccessible::Text t) const {
  if (t == QAccessible::Value && !lineEdit()->text().isEmpty()) return lineEdit()->text();
  return QAccessibleWidget::text(t);
}

void AccessibleLineEdit::setText(QAccessible::Text t, const QString& text) {
  if (t != QAccessible::Value) {
    QAccessibleWidget::setText(t, text);
    return;
  }
  lineEdit()->setText(text);
}

QAccessible::State AccessibleLineEdit::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = lineEdit()->isReadOnly();
  state.editable = !lineEdit()->isReadOnly();
  state.selectableText = true;
  return state;
}

void* AccessibleLineEdit::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (t == QAccessible::EditableTextInterface) {
    return static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(t);
}

void AccessibleLineEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || !lineEdit()->hasSelectedText()) return;
  *startOffset = lineEdit()->selectionStart();
  *endOffset = lineEdit()->selectionEnd();
}

int AccessibleLineEdit::selectionCount() const { return lineEdit()->hasSelectedText() ? 1 : 0; }

void AccessibleLineEdit::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void AccessibleLineEdit::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) lineEdit()->deselect();
}

void AccessibleLineEdit::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) lineEdit()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleLineEdit::cursorPosition() const { return lineEdit()->cursorPosition(); }

void AccessibleLineEdit::setCursorPosition(int position) {
  lineEdit()->setCursorPosition(position);
}

QString AccessibleLineEdit::text(int startOffset, int endOffset) const {
  if (startOffset > endOffset) return {};
  return lineEdit()->text().mid(startOffset, endOffset - startOffset);
}

QString AccessibleLineEdit::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
  return QAccessibleTextInterface::textBeforeOffset(Resolved(offset), boundaryType, startOffset,
                                                    endOffset);
}

QString AccessibleLineEdit::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
  return QAccessibleTextInterface::textAfterOffset(Resolved(offset), boundaryType, startOffset,
                                                   endOffset);
}

QString AccessibleLineEdit::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
  return QAccessibleTextInterface::textAtOffset(Resolved(offset), boundaryType, startOffset,
                                                endOffset);
}

int AccessibleLineEdit::characterCount() const { return int(lineEdit()->text().size()); }

// Measured from the caret, whose place already allows for the frame, the
// margins and how far the text is scrolled.
QRect AccessibleLineEdit::characterRect(int offset) const {
  const QString shown = lineEdit()->text();
  if (offset < 0 || offset >= shown.size()) return {};
  const QFontMetrics metrics(lineEdit()->font());
  const QRect caret = (lineEdit()->*&CaretPlace::cursorRect)();
  const int caretX = caret.x() + kCaretRectMargin;
  const int x = caretX + metrics.horizontalAdvance(shown.left(offset)) -
                metrics.horizontalAdvance(shown.left(lineEdit()->cursorPosition()));
  const QRect character(x, caret.y(), metrics.horizontalAdvance(shown.at(offset)),
                        metrics.height());
  return QRect(lineEdit()->mapToGlobal(character.topLeft()), character.size());
}

int AccessibleLineEdit::offsetAtPoint(const QPoint& point) const {
  return lineEdit()->cursorPositionAt(lineEdit()->mapFromGlobal(point));
}

void AccessibleLineEdit::scrollToSubstring(int startIndex, int endIndex) {
  lineEdit()->setCursorPosition(endIndex);
  lineEdit()->setCursorPosition(startIndex);
}

QString AccessibleLineEdit::attributes(int offset, int* startOffset, int* endOffset) const {
  const int length = characterCount();
  offset = Resolved(offset);
  if (offset < 0 || offset > length) {
    *startOffset = *endOffset = -1;
    return {};
  }
  *startOffset = 0;
  *endOffset = length;
  return {};
}

void AccessibleLineEdit::deleteText(int startOffset, int endOffset) {
  lineEdit()->setText(lineEdit()->text().remove(startOffset, endOffset - startOffset));
}

void AccessibleLineEdit::insertText(int offset, const QString& text) {
  lineEdit()->setText(lineEdit()->text().insert(offset, text));
}

void AccessibleLineEdit::replaceText(int startOffset, int endOffset, const QString& text) {
  lineEdit()->setText(lineEdit()->text().replace(startOffset, endOffset - startOffset, text));
}

}  // namespace conolux
