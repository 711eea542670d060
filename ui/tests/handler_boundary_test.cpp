// SPDX-License-Identifier: GPL-3.0-or-later
// Failures of handlers reached through real events stop at the handler
// boundary and go to the failure sink; none unwinds into Qt.
#include "ui/handler_boundary.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "calc/exception.h"
#include "ui/form_create_event.h"
#include "ui/tform1.h"
#include "ui/window_separator.h"

namespace conolux {
namespace {

class HandlerBoundaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDecimalSeparator('.');
    SetFailureSink([this](std::exception_ptr failure) {
      try {
        std::rethrow_exception(failure);
      } catch (const Exception& e) {
        failures.push_back(e.Message());
      }
    });
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  void TearDown() override { SetFailureSink(nullptr); }

  TForm1 form;
  std::vector<std::string> failures;
};

TEST_F(HandlerBoundaryTest, ClickEnterAndSpaceFailuresReachTheSinkAfterThePartialResults) {
  form.Angle()->setText(QStringLiteral("0"));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  form.Distance()->setFocus();
  QTest::keyClick(form.Distance(), Qt::Key_Return);
  form.Button1->setFocus();
  QTest::keyClick(form.Button1, Qt::Key_Space);
  EXPECT_EQ(failures, std::vector<std::string>(3, "Floating point division by zero"));
  EXPECT_EQ(form.Diameter()->text(), QStringLiteral("0.000"));
  EXPECT_EQ(form.Side()->text(), QStringLiteral("----"));

  // The button still works after its failures.
  form.Angle()->setText(QStringLiteral("38"));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(form.Illuminance()->text(), QStringLiteral("9.129"));
  EXPECT_EQ(failures.size(), 3u);
}

TEST_F(HandlerBoundaryTest, FormCreateFailureReachesTheSink) {
  // The notes files are not in the test's current folder.
  QEvent created(kFormCreateEvent);
  QCoreApplication::sendEvent(&form, &created);
  EXPECT_EQ(failures, std::vector<std::string>{"Cannot open file luxnecesa.txt"});
}

TEST(EnterHandlerTest, PassesEveryKindOfFailureAndNothingElse) {
  std::vector<std::exception_ptr> seen;
  SetFailureSink([&](std::exception_ptr failure) { seen.push_back(failure); });
  bool ran = false;
  EnterHandler([&] { ran = true; });
  EnterHandler([] { throw EAbort(""); });
  EnterHandler([] { throw 42; });
  SetFailureSink(nullptr);
  EXPECT_TRUE(ran);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_THROW(std::rethrow_exception(seen[0]), EAbort);
  EXPECT_THROW(std::rethrow_exception(seen[1]), int);
}

}  // namespace
}  // namespace conolux
