// SPDX-License-Identifier: GPL-3.0-or-later
// "Calcular": what Button1Click reads, where it writes each result, and what
// a failure part-way leaves on screen.
#include <gtest/gtest.h>

#include <QSet>

#include "calc/exception.h"
#include "ui/tform1.h"
#include "ui/window_separator.h"

namespace conolux {
namespace {

struct Results {
  QString diameter, area, side, intensity, illuminance;
  bool operator==(const Results&) const = default;
};

void PrintTo(const Results& r, std::ostream* os) {
  *os << '{' << r.diameter.toStdString() << ", " << r.area.toStdString() << ", "
      << r.side.toStdString() << ", " << r.intensity.toStdString() << ", "
      << r.illuminance.toStdString() << '}';
}

const Results kPlaceholders = {"------------", "---------------", "----", "-------------------",
                               "------------------"};

class CalculationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDecimalSeparator('.');
    form.SetMathErrorReporter([this](const std::string& report) { mathErrors.push_back(report); });
  }
  void TearDown() override { SetDecimalSeparator('.'); }

  void Enter(const char* flux, const char* angle, const char* distance) {
    form.Flux()->setText(QString::fromUtf8(flux));
    form.Angle()->setText(QString::fromUtf8(angle));
    form.Distance()->setText(QString::fromUtf8(distance));
  }

  Results Shown() const {
    return {form.Diameter()->text(), form.Area()->text(), form.Side()->text(), form.Intensity()->text(),
            form.Illuminance()->text()};
  }

  TForm1 form;
  std::vector<std::string> mathErrors;
};

TEST_F(CalculationTest, StoredEntriesGiveTheFiveResultsInTheirBoxes) {
  form.Button1Click();
  EXPECT_EQ(Shown(), (Results{"2.755", "5.960", "2.4412", "146.063", "9.129"}));
}

TEST_F(CalculationTest, ReadsFluxAngleAndDistanceFromTheirOwnBoxes) {
  Enter("800", "24", "2");
  form.Button1Click();
  EXPECT_EQ(Shown(), (Results{"0.850", "0.568", "0.7535", "5826.543", "1456.636"}));
}

TEST_F(CalculationTest, AngleZeroLeavesTheDiameterAndAreaAndStops) {
  Enter("50", "0", "4");
  EXPECT_THROW(form.Button1Click(), EZeroDivide);
  EXPECT_EQ(Shown(), (Results{"0.000", "0.000", kPlaceholders.side, kPlaceholders.intensity,
                              kPlaceholders.illuminance}));
}

TEST_F(CalculationTest, DistanceZeroLeavesFourResultsAndStops) {
  Enter("50", "38", "0");
  EXPECT_THROW(form.Button1Click(), EZeroDivide);
  EXPECT_EQ(Shown(), (Results{"0.000", "0.000", "0.00", "146.063", kPlaceholders.illuminance}));
}

TEST_F(CalculationTest, AFailureKeepsTheResultsOfTheClickBefore) {
  form.Button1Click();
  Enter("50", "0", "4");
  EXPECT_THROW(form.Button1Click(), EZeroDivide);
  EXPECT_EQ(Shown(), (Results{"0.000", "0.000", "2.4412", "146.063", "9.129"}));
}

TEST_F(CalculationTest, ABadEntryChangesNothing) {
  Enter("abc", "38", "4");
  try {
    form.Button1Click();
    ADD_FAILURE() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
  }
  EXPECT_EQ(Shown(), kPlaceholders);
}

TEST_F(CalculationTest, UsesTheProcessDecimalSeparatorBothWays) {
  SetDecimalSeparator(',');
  Enter("1500", "36,5", "2,75");
  form.Button1Click();
  EXPECT_EQ(Shown(), (Results{"1,814", "2,583", "1,6073", "4746,088", "627,582"}));
}

TEST_F(CalculationTest, MathErrorReportsGoToTheRunTimeBoxAndTheCalculationGoesOn) {
  Enter("50", "2e18", "4");
  form.Button1Click();
  EXPECT_EQ(mathErrors, (std::vector<std::string>{"pow: OVERFLOW error", "pow: OVERFLOW error"}));
  EXPECT_EQ(Shown(), (Results{"NAN", "INF", "INF", "NAN", "NAN"}));
}

// Whether `box` shows its text from the first character: the box's left part
// looks as it does when the box holds only as much of the text's start as
// fits easily. A box scrolled to the end of its text shows other digits there.
bool ShowsItsTextFromTheStart(QLineEdit& box) {
  const QString text = box.text();
  const QImage shown = box.grab().toImage();
  const QFontMetrics metrics(box.font());
  const int room = box.contentsRect().width() / 2;
  qsizetype fits = text.size();
  while (fits > 1 && metrics.horizontalAdvance(text.left(fits)) > room) --fits;
  box.setText(text.left(fits));
  const QImage start = box.grab().toImage();
  box.setText(text);
  const QRect compared(0, 0, metrics.horizontalAdvance(text.left(fits)), shown.height());
  return shown.copy(compared) == start.copy(compared);
}

TEST_F(CalculationTest, ResultsWiderThanTheirBoxesShowTheirFirstCharacters) {
  const struct {
    const char *flux, *angle, *distance;
  } entries[] = {
      {"50", "180", "4"},   // -183018656.000 and 26307561598746624.000
      {"50", "38", "1e19"}, // 6.88655248655175E18 and 3.72471975801208E37
      {"1e30", "38", "4"},  // 2.92126980895009E30 and 1.82579363059381E29
  };
  QSet<QString> tooWide;
  for (const auto& e : entries) {
    Enter(e.flux, e.angle, e.distance);
    form.Button1Click();
    for (QLineEdit* box : {form.Diameter(), form.Illuminance(), form.Area(), form.Intensity()}) {
      if (QFontMetrics(box->font()).horizontalAdvance(box->text()) <= box->contentsRect().width()) {
        continue;
      }
      tooWide << box->objectName();
      EXPECT_TRUE(ShowsItsTextFromTheStart(*box))
          << box->objectName().toStdString() << " " << box->text().toStdString();
    }
  }
  EXPECT_EQ(tooWide, (QSet<QString>{"Edit4", "Edit5", "Edit6", "Edit7"}));
}

}  // namespace
}  // namespace conolux
