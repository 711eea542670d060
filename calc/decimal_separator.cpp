#include "decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

#include <atomic>
#include <cstring>

namespace conolux {
namespace {
std::atomic<char> g_separator{'.'};
}  // namespace

char DecimalSeparator() { return g_separator.load(std::memory_order_relaxed); }

void SetDecimalSeparator(char separator) {
  g_separator.store(separator, std::memory_order_relaxed);
}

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

bool IsUsableDecimalSeparator(char separator) {
  const auto c = static_cast<unsigned char>(separator);
  const bool printable = c > ' ' && c < 0x7F;
  const bool digit = c >= '0' && c <= '9';
  return printable && !digit && c != '+' && c != '-' && c != 'e' && c != 'E';
}

}  // namespace conolux
