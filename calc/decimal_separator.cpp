// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_separator.h"

#ifdef _WIN32
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>
#endif

#include <cstring>

namespace conolux {

#ifdef _WIN32

char DecimalSeparatorFromLocale() {
  // The user's regional settings, which is where a Windows user sets the
  // decimal separator; the C library's locale plays no part there. The
  // setting is read where the regional settings keep it, so that a change
  // made meanwhile by another program is seen at once: GetLocaleInfo may
  // answer from the copy this process read first (wine keeps that for the
  // life of the process). The locale's own separator stands in for a user
  // who never had one stored. Read wide, so a separator outside the ANSI code
  // page is seen as what it is rather than as a '?'.
  wchar_t point[4] = {};
  DWORD bytes = sizeof point;
  const LSTATUS stored = RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"sDecimal",
                                      RRF_RT_REG_SZ, nullptr, point, &bytes);
  int length = 0;  // counting the terminating NUL: 2 is a setting of one character
  if (stored == ERROR_SUCCESS) {
    length = static_cast<int>(bytes / sizeof point[0]);
  } else if (stored != ERROR_MORE_DATA) {
    length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, point, 4);
  }
  if (length != 2 || point[0] >= 0x80) return '.';
  const char separator = static_cast<char>(point[0]);
  return IsUsableDecimalSeparator(separator) ? separator : '.';
}

#else

char DecimalSeparatorFromLocale() {
  // A locale object of its own, so the process's C locale (which Qt and the
  // standard streams rely on) stays as it is.
  locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) return '.';
  const char* point = nl_langinfo_l(RADIXCHAR, numeric);
  char separator = '.';
  if (point != nullptr && std::strlen(point) == 1 && IsUsableDecimalSeparator(point[0])) {
    separator = point[0];
  }
  freelocale(numeric);
  return separator;
}

#endif

bool IsUsableDecimalSeparator(char separator) {
  const auto c = static_cast<unsigned char>(separator);
  const bool printable = c > ' ' && c < 0x7F;
  const bool digit = c >= '0' && c <= '9';
  return printable && !digit && c != '+' && c != '-' && c != 'e' && c != 'E';
}

}  // namespace conolux
