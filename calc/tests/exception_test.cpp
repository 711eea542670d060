// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/exception.h"

#include <gtest/gtest.h>

namespace conolux {
namespace {

TEST(ErrorBoxText, FullStopOnlyAfterCharactersAboveTheFullStop) {
  const struct {
    std::string message, shown;
  } cases[] = {
      {"Cannot open file luxnecesa.txt", "Cannot open file luxnecesa.txt."},
      {"Floating point overflow", "Floating point overflow."},
      {"Already stopped.", "Already stopped."},
      {"", ""},
      {"Ends in a parenthesis)", "Ends in a parenthesis)"},
      {"Bang!", "Bang!"},
      {"Trailing space ", "Trailing space "},
      {"Hyphen-", "Hyphen-"},
      {"Comma,", "Comma,"},
      {"Line\n", "Line\n"},
      {"Question?", "Question?."},
      {"Colon:", "Colon:."},
      {"Slash/", "Slash/."},
      {"Digit 7", "Digit 7."},
      {"Accent \xC3\xA9", "Accent \xC3\xA9."},  // last byte 0xA9, above 0x2E as unsigned
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}

TEST(ExceptionFamily, EveryFailureIsAnExceptionWithItsMessage) {
  try {
    throw EFOpenError("Cannot open file equival.txt");
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot open file equival.txt");
    EXPECT_STREQ(e.what(), "Cannot open file equival.txt");
    EXPECT_NE(dynamic_cast<const EStreamError*>(&e), nullptr);
  }
  EXPECT_THROW(throw EZeroDivide("x"), EMathError);
  EXPECT_THROW(throw EAbort(""), Exception);
}

}  // namespace
}  // namespace conolux
