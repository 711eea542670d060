// SPDX-License-Identifier: GPL-3.0-or-later
// Which characters may separate the decimals, and the separator the user's
// locale gives.
#include "calc/decimal_separator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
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

#ifdef _WIN32
// The user's stored decimal separator for the length of a test, given back
// afterwards (the tests run under wine, in a prefix of their own, but may be
// run on a real Windows too).
class StoredSeparator {
 public:
  StoredSeparator() {
    wchar_t old[16] = {};
    DWORD bytes = sizeof old;
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_SZ, nullptr, old, &bytes) == ERROR_SUCCESS) {
      old_ = old;
    }
  }
  ~StoredSeparator() {
    if (old_) {
      Set(old_->c_str());
    } else {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, kValue);
    }
  }
  static void Set(const wchar_t* separator) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, REG_SZ, separator,
                    static_cast<DWORD>((std::wcslen(separator) + 1) * sizeof(wchar_t)));
  }

 private:
  static constexpr const wchar_t* kKey = L"Control Panel\\International";
  static constexpr const wchar_t* kValue = L"sDecimal";
  std::optional<std::wstring> old_;
};

TEST(DecimalSeparator, TheStoredSettingAsItIsAtEachCall) {
  const StoredSeparator restore;
  // One after the other in one process: each change is seen by the next call.
  const struct {
    const wchar_t* stored;
    char expected;
  } cases[] = {
      {L",", ','}, {L".", '.'}, {L";", ';'}, {L",", ','},
      // Longer than one character, a digit, beyond ASCII, empty: a point.
      {L",,", '.'}, {L"abcdefghijklmnopqrstuvwxyz", '.'}, {L"5", '.'}, {L"\u00B7", '.'}, {L"", '.'},
  };
  for (const auto& c : cases) {
    StoredSeparator::Set(c.stored);
    EXPECT_EQ(DecimalSeparatorFromLocale(), c.expected)
        << "case " << (&c - cases) << ": sDecimal of " << std::wcslen(c.stored) << " characters";
  }
}
#else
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
