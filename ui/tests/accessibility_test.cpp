// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets from the window: a name for every control the
// keyboard reaches, names that say the quantity and its unit (the quantity
// words exist only inside the picture), the labels tied to what they label,
// and a description of the picture.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QSet>

#include "ui/tform1.h"

namespace conolux {
namespace {

QAccessibleInterface* Accessible(QObject* object) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
  EXPECT_NE(accessible, nullptr) << object->objectName().toStdString();
  return accessible;
}

QString NameOf(QObject* object) {
  QAccessibleInterface* accessible = Accessible(object);
  return accessible ? accessible->text(QAccessible::Name) : QString();
}

class AccessibilityTest : public ::testing::Test {
 protected:
  // Every control Tab or a click can put the focus on.
  QList<QWidget*> FocusableControls() const {
    QList<QWidget*> focusable;
    for (QWidget* control : form.ClientArea->findChildren<QWidget*>()) {
      if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(&form)) {
        focusable << control;
      }
    }
    return focusable;
  }

  TForm1 form;
};

TEST_F(AccessibilityTest, EveryFocusableControlHasANameOfItsOwn) {
  const QList<QWidget*> focusable = FocusableControls();
  // The seven boxes, the button and the two panes, and nothing hidden in them.
  ASSERT_EQ(focusable.size(), 10);
  QSet<QString> names;
  for (QWidget* control : focusable) {
    const QString name = NameOf(control);
    EXPECT_FALSE(name.trimmed().isEmpty()) << control->objectName().toStdString();
    // A name copied from another control would send the user to the wrong box.
    EXPECT_FALSE(names.contains(name)) << name.toStdString();
    names.insert(name);
  }
}

TEST_F(AccessibilityTest, BoxesAreNamedByTheirQuantityAndUnitWhateverTheyShow) {
  struct Box {
    QLineEdit* edit;
    const char* quantity;
    const char* unit;
  };
  const Box boxes[] = {
      {form.Flux(), "Flujo luminoso", "lumen"},
      {form.Angle(), "Ángulo", "grados"},
      {form.Distance(), "Distancia", "metros"},
      {form.Diameter(), "Diámetro", "metros"},
      {form.Area(), "Área", "metros cuadrados"},
      {form.Intensity(), "Intensidad", "candelas"},
      {form.Illuminance(), "Iluminancia", "lux"},
  };
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.edit->objectName().toStdString());
    for (const QString& shown : {box.edit->text(), QStringLiteral("146,063")}) {
      box.edit->setText(shown);
      const QString name = NameOf(box.edit);
      EXPECT_TRUE(name.startsWith(QString::fromUtf8(box.quantity))) << name.toStdString();
      EXPECT_TRUE(name.endsWith(QStringLiteral(", ") + QString::fromUtf8(box.unit)))
          << name.toStdString();
      // The number itself is the box's value, read after the name.
      EXPECT_EQ(Accessible(box.edit)->text(QAccessible::Value), shown);
    }
  }
}

TEST_F(AccessibilityTest, SideOfTheSquareIsReadAsItsValueWithWhatItMeasures) {
  form.Side()->setText(QStringLiteral("2,4412"));
  QAccessibleInterface* side = Accessible(form.Side());
  EXPECT_EQ(side->text(QAccessible::Name), QStringLiteral("2,4412"));
  EXPECT_TRUE(side->text(QAccessible::Description).contains(QStringLiteral("Lado")));
  EXPECT_TRUE(side->text(QAccessible::Description).endsWith(QStringLiteral(", metros")));
}

// A screen reader speaks a box's caption in place of its name when the two
// are tied: the angle would be "Grados", the distance and the diameter both
// "metros". The boxes' names say their quantity and unit already, so the
// captions beside the boxes are tied to nothing.
TEST_F(AccessibilityTest, BoxesAreNotTiedToTheCaptionsBesideThem) {
  for (QLineEdit* box : {form.Angle(), form.Flux(), form.Distance(), form.Diameter(), form.Illuminance(), form.Area(),
                         form.Intensity()}) {
    EXPECT_TRUE(Accessible(box)->relations(QAccessible::Label).isEmpty())
        << box->objectName().toStdString();
  }
  for (QLabel* caption : {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5,
                          form.Label6}) {
    EXPECT_TRUE(Accessible(caption)->relations(QAccessible::Labelled).isEmpty())
        << caption->objectName().toStdString();
  }
}

TEST_F(AccessibilityTest, HeadingsAreTiedToWhatTheyHead) {
  const std::pair<QLabel*, QWidget*> pairs[] = {
      {form.Label7, form.Memo1},  {form.Label9, form.Memo2},   {form.Label10, form.Panel1},
      {form.Label11, form.Side()}, {form.Label13, form.Side()},
  };
  for (const auto& [label, labelled] : pairs) {
    SCOPED_TRACE(label->objectName().toStdString());
    QAccessibleInterface* labelInterface = Accessible(label);
    bool found = false;
    for (const auto& [other, relation] : Accessible(labelled)->relations(QAccessible::Label)) {
      found |= other == labelInterface;
    }
    EXPECT_TRUE(found) << "not a label of " << labelled->objectName().toStdString();
    // Tying a label to a control must not give it a keyboard shortcut or
    // change what it shows.
    EXPECT_FALSE(label->text().contains(u'&'));
  }
}

TEST_F(AccessibilityTest, PictureIsAGraphicWithADescription) {
  QAccessibleInterface* picture = Accessible(form.Image1);
  EXPECT_EQ(picture->role(), QAccessible::Graphic);
  EXPECT_FALSE(picture->text(QAccessible::Name).isEmpty());
  // The description says where each box lies, for a user who cannot see it.
  const QString description = picture->text(QAccessible::Description);
  for (const char* word : {"flujo", "ángulo", "distancia", "diámetro", "lux"}) {
    EXPECT_TRUE(description.contains(QString::fromUtf8(word))) << word;
  }
  EXPECT_FALSE(NameOf(form.Panel1).isEmpty());
}

TEST_F(AccessibilityTest, EveryFocusableControlIsReachableFromTheWindow) {
  // A screen reader walks the tree from the window down; a control missing
  // from it cannot be reviewed even if it has a name.
  QSet<QObject*> reached;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    reached.insert(node->object());
    for (int i = 0; i < node->childCount(); ++i) {
      if (QAccessibleInterface* child = node->child(i)) walk(child);
    }
  };
  walk(Accessible(&form));
  for (QWidget* control : FocusableControls()) {
    EXPECT_TRUE(reached.contains(control)) << control->objectName().toStdString();
  }
  EXPECT_TRUE(reached.contains(form.Image1));
}

}  // namespace
}  // namespace conolux
