// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the form lays it out: every control's place, size, text,
// font and colours, the fitted client area, and what stays fixed.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "ui/tform1.h"

namespace conolux {
namespace {

enum class Kind { Picture, Label, Edit, Button, Memo, Panel };

struct Control {
  const char* name;
  Kind kind;
  QRect designed;  // left, top, width, height as designed (labels: for their first text)
  const char* text;
  int fontPixels;  // 0: no font of its own to check
  bool bold;
  bool transparent;
};

const QString kWindowFamily = QStringLiteral("DejaVu Sans Condensed");
const QString kMemoFamily = QStringLiteral("DejaVu Sans Mono");

// In creation order, which is also drawing order.
const Control kControls[] = {
    {"Image1", Kind::Picture, {464, 0, 289, 393}, "", 0, false, false},
    {"Label1", Kind::Label, {712, 128, 34, 13}, "Grados", 11, false, true},
    {"Label2", Kind::Label, {680, 312, 31, 13}, "metros", 11, false, true},
    {"Label3", Kind::Label, {672, 232, 31, 13}, "metros", 11, false, true},
    {"Label4", Kind::Label, {520, 408, 117, 16}, "Area Iluminada =", 13, true, false},
    {"Label5", Kind::Label, {728, 408, 21, 16}, "m2", 13, true, false},
    {"Label6", Kind::Label, {480, 440, 158, 13}, "Candelas  sobre el àrea   = ", 11, true, false},
    {"Label7", Kind::Label, {0, 10, 218, 16}, "     Necesidades de Iluminaciòn", 13, true, false},
    {"Label8", Kind::Label, {704, 464, 63, 13}, "© J. Conolux", 11, false, false},
    {"Label9", Kind::Label, {0, 120, 452, 16},
     "Equivalencias lumen -Watt  enrtre lamparas LED e Incandecentes", 13, true, false},
    {"Label10", Kind::Label, {8, 232, 395, 16},
     "Càlculo de un àrea cuadrada  equivalente a la iluminada ", 13, true, false},
    {"Label11", Kind::Label, {288, 320, 48, 16}, "Lado =", 13, true, false},
    {"Label12", Kind::Label, {344, 320, 21, 16}, "----", 13, true, false},
    {"Label13", Kind::Label, {416, 320, 13, 16}, "m", 13, true, false},
    {"Edit1", Kind::Edit, {712, 104, 33, 21}, "38", 11, true, false},
    {"Edit2", Kind::Edit, {704, 64, 41, 21}, "50", 11, true, false},
    {"Edit3", Kind::Edit, {616, 224, 49, 21}, "4", 11, true, false},
    {"Edit4", Kind::Edit, {616, 312, 65, 21}, "------------", 11, true, false},
    {"Edit5", Kind::Edit, {568, 364, 89, 28}, "------------------", 16, true, false},
    {"Edit6", Kind::Edit, {640, 400, 81, 24}, "---------------", 13, true, false},
    {"Button1", Kind::Button, {472, 128, 89, 25}, "Calcular", 13, true, false},
    {"Edit7", Kind::Edit, {640, 432, 81, 21}, "-------------------", 11, true, false},
    {"Memo1", Kind::Memo, {8, 32, 449, 81}, "\n", 13, false, false},
    {"Memo2", Kind::Memo, {8, 136, 449, 81}, "", 12, false, false},
    {"Panel1", Kind::Panel, {144, 264, 137, 137}, "", 0, false, false},
};

QString TextOf(const QWidget& control) {
  if (auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(&control)) return edit->text();
  if (auto* button = qobject_cast<const QPushButton*>(&control)) return button->text();
  if (auto* memo = qobject_cast<const QPlainTextEdit*>(&control)) return memo->toPlainText();
  return {};
}

class FormLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { form.ensurePolished(); }

  QWidget& ControlNamed(const char* name) {
    auto* control = form.ClientArea->findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return *control;
  }

  TForm1 form;
};

TEST_F(FormLayoutTest, EveryControlHasItsPlaceTextAndFont) {
  for (const Control& expected : kControls) {
    SCOPED_TRACE(expected.name);
    QWidget& control = ControlNamed(expected.name);
    if (expected.kind == Kind::Label) {
      // Labels size to their text in the substitute font, the left and top
      // edges staying put; the size must stay close to the designed one.
      EXPECT_EQ(control.pos(), expected.designed.topLeft());
      EXPECT_EQ(control.size(), control.sizeHint());
      EXPECT_NEAR(control.width(), expected.designed.width(),
                  std::max(4.0, 0.1 * expected.designed.width()));
      EXPECT_NEAR(control.height(), expected.designed.height(), 1);
    } else {
      EXPECT_EQ(control.geometry(), expected.designed);
    }
    EXPECT_EQ(TextOf(control), QString::fromUtf8(expected.text));
    if (expected.fontPixels != 0) {
      EXPECT_EQ(control.font().pixelSize(), expected.fontPixels);
      EXPECT_EQ(control.font().bold(), expected.bold);
      // The family actually drawn: catches a missing font package.
      EXPECT_EQ(QFontInfo(control.font()).family(),
                expected.kind == Kind::Memo ? kMemoFamily : kWindowFamily);
    }
    if (expected.kind == Kind::Label) {
      EXPECT_EQ(control.autoFillBackground(), !expected.transparent);
    }
  }
}

TEST_F(FormLayoutTest, ControlsAreMadeAndDrawnInFormOrder) {
  QStringList order;
  for (const QObject* child : form.ClientArea->children()) {
    if (child->isWidgetType()) order << child->objectName();
  }
  QStringList expected;
  for (const Control& control : kControls) expected << QString::fromLatin1(control.name);
  // Later siblings draw over earlier ones: Label13 over a wide Label12, the
  // boxes over the picture.
  EXPECT_EQ(order, expected);
}

TEST_F(FormLayoutTest, NothingOverlapsThatTheDesignDoesNotOverlap) {
  for (size_t a = 0; a < std::size(kControls); ++a) {
    for (size_t b = a + 1; b < std::size(kControls); ++b) {
      const QRect actualA = ControlNamed(kControls[a].name).geometry();
      const QRect actualB = ControlNamed(kControls[b].name).geometry();
      if (actualA.intersects(actualB)) {
        EXPECT_TRUE(kControls[a].designed.intersects(kControls[b].designed))
            << kControls[a].name << " overlaps " << kControls[b].name;
      }
    }
  }
}

TEST_F(FormLayoutTest, ColoursComeFromTheForm) {
  const QColor moneyGreen(192, 220, 192), maroon(128, 0, 0);
  EXPECT_EQ(form.Edit1->palette().color(QPalette::Base), moneyGreen);
  EXPECT_EQ(form.Edit2->palette().color(QPalette::Base), moneyGreen);
  EXPECT_EQ(form.Edit3->palette().color(QPalette::Base), moneyGreen);
  EXPECT_EQ(form.Edit4->palette().color(QPalette::Base), moneyGreen);
  EXPECT_EQ(form.Edit5->palette().color(QPalette::Base), QColor(0, 255, 255));
  EXPECT_EQ(form.Edit6->palette().color(QPalette::Base), QColor(255, 255, 0));
  EXPECT_EQ(form.Edit6->palette().color(QPalette::Text), QColor(0, 0, 0));
  EXPECT_EQ(form.Edit7->palette().color(QPalette::Text), maroon);
  EXPECT_EQ(form.Edit7->palette().color(QPalette::Base), form.palette().color(QPalette::Base));
  EXPECT_EQ(form.Label6->palette().color(QPalette::WindowText), maroon);
  EXPECT_EQ(form.Panel1->palette().color(QPalette::Window), QColor(230, 180, 134));
  EXPECT_TRUE(form.Panel1->autoFillBackground());
  EXPECT_EQ(form.Panel1->frameShadow(), QFrame::Raised);
  EXPECT_EQ(form.Panel1->lineWidth(), 1);
}

TEST_F(FormLayoutTest, EditBoxesTakeTextsOfAnyLength) {
  const QString longText(100000, u'7');
  for (QLineEdit* edit : {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5, form.Edit6,
                          form.Edit7}) {
    edit->setText(longText);
    EXPECT_EQ(edit->text().size(), longText.size()) << edit->objectName().toStdString();
    EXPECT_FALSE(edit->isReadOnly());
  }
}

TEST_F(FormLayoutTest, PictureIsStretchedToItsBox) {
  EXPECT_EQ(form.Image1->pixmap().size(), QSize(237, 386));
  EXPECT_TRUE(form.Image1->hasScaledContents());
  const QImage shown = form.Image1->grab().toImage();
  EXPECT_EQ(shown.size() / shown.devicePixelRatio(), QSize(289, 393));
  // Sky at the top left, floor at the bottom left, drawn over the whole box.
  const QColor sky = shown.pixelColor(3, 3), floor = shown.pixelColor(3, shown.height() - 4);
  EXPECT_GT(sky.blue(), sky.red() + 80);
  EXPECT_LT(std::abs(floor.red() - floor.blue()), 30);
  EXPECT_LT(floor.red(), 140);
}

TEST_F(FormLayoutTest, ClientAreaIsTheControlsExtentAndStaysFixed) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.ClientArea->size(), QSize(767, 477));
  EXPECT_EQ(form.ClientArea->mapTo(&form, QPoint(0, 0)), QPoint(0, form.MainMenu1->height()));
  EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(39, 0));

  const QSize fitted = form.size();
  form.resize(fitted + QSize(200, 100));
  EXPECT_EQ(form.size(), fitted);
  form.resize(fitted - QSize(200, 100));
  EXPECT_EQ(form.size(), fitted);
  EXPECT_EQ(form.minimumSize(), form.maximumSize());

  form.showMaximized();
  QTest::qWait(50);
  EXPECT_EQ(form.ClientArea->size(), QSize(767, 477));
}

TEST_F(FormLayoutTest, SideLabelGrowsRightwardsUnderTheUnit) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.Label12->setText(QStringLiteral("162196064.00"));
  QTest::qWait(20);  // the label asks its parent for a new layout by a posted event
  EXPECT_EQ(form.Label12->pos(), QPoint(344, 320));
  EXPECT_EQ(form.Label12->size(), form.Label12->sizeHint());
  EXPECT_GT(form.Label12->width(), 72);
  EXPECT_EQ(form.Label13->pos(), QPoint(416, 320));
  EXPECT_EQ(form.ClientArea->size(), QSize(767, 477));
}

TEST_F(FormLayoutTest, NoticeWiderThanDesignedWidensTheClientArea) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.Label8->setText(QStringLiteral("© J. Conolux, with a longer notice"));
  QTest::qWait(20);
  EXPECT_EQ(form.Label8->x(), 704);
  EXPECT_EQ(form.ClientArea->width(), 704 + form.Label8->width());
  form.Label8->setText(QStringLiteral("©"));
  QTest::qWait(20);
  EXPECT_EQ(form.ClientArea->width(), 753);  // the picture's right edge
}

}  // namespace
}  // namespace conolux
