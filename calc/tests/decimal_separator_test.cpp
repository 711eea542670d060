// SPDX-License-Identifier: GPL-3.0-or-later
// Which characters may separate the decimals, and the separator the user's
// locale gives.
#include "calc/decimal_separator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#ifndef _WIN32
#include <locale.h>
#endif

namespace conolux {
namespace {

TEST(DecimalSeparator, AnyPrintableAsciiButDigitsSignsAndExponentLettersIsUsable) {
  for (const char c : std::string(",.;:&_/!~xX")) {
    EXPECT_TRUE(IsUsableDecimalSeparator(c)) << "'" << c << "'";
  }
  // A digit, a sign or an exponent letter would give "1e5" or "1-5" two
  // readings, a blank is what entries may be padded with; control characters
  // and bytes beyond ASCII are not one character in every encoding.
  for (const char c : std::string("0123456789+-eE \t\n\x7F\xE9\x80")) {
    EXPECT_FALSE(IsUsableDecimalSeparator(c)) << "code " << int(static_cast<unsigned char>(c));
  }
  EXPECT_FALSE(IsUsableDecimalSeparator('\0'));
}

#ifndef _WIN32
// LC_ALL for the length of a test, given back afterwards.
class LcAll {
 public:
  explicit LcAll(const char* value) {
    if (const char* old = std::getenv("LC_ALL")) old_ = old;
    setenv("LC_ALL", value, 1);
  }
  ~LcAll() {
    if (old_) {
      setenv("LC_ALL", old_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }

 private:
  std::optional<std::string> old_;
};

bool Installed(const char* name) {
  locale_t l = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
  if (l == static_cast<locale_t>(0)) return false;
  freelocale(l);
  return true;
}

TEST(DecimalSeparator, FromTheLocaleAndAPointWhereItIsUnknown) {
  struct Case {
    const char* lcAll;
    char expected;
  };
  for (const Case& c : {Case{"C", '.'}, Case{"C.UTF-8", '.'}, Case{"xx_NOWHERE.UTF-8", '.'},
                        Case{"es_ES.UTF-8", ','}, Case{"de_DE.UTF-8", ','},
                        Case{"en_US.UTF-8", '.'}}) {
    // A language not installed on this machine reads as unknown.
    if (c.expected != '.' && !Installed(c.lcAll)) continue;
    const LcAll setting(c.lcAll);
    EXPECT_EQ(DecimalSeparatorFromLocale(), c.expected) << "LC_ALL=" << c.lcAll;
  }
}
#endif

}  // namespace
}  // namespace conolux
