// Feeds arbitrary entry texts and separators to the calculation, and checks
// that every result text reads back, under the same separator, as a value
// that is written as the same text again.
//
// Input: one byte choosing the separator, then the flux, angle and distance
// texts separated by TAB bytes; and, reading the same bytes as a raw extended
// value, a direct check of the formatter.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/decimal_separator.h"
#include "calc/entry_number.h"
#include "calc/exception.h"
#include "calc/illumination.h"
#include "calc/result_number.h"

namespace {

using namespace conolux;

[[noreturn]] void Fail(const char* what, const std::string& text, const std::string& again) {
  std::fprintf(stderr, "%s: \"%s\" came back as \"%s\"\n", what, text.c_str(), again.c_str());
  std::abort();
}

void CheckReadsBack(const std::string& text, DisplayPattern pattern, char separator) {
  if (text == "NAN" || text == "INF" || text == "-INF") return;  // not entry syntax
  long double value;
  try {
    value = ParseEntryNumber(text, separator);
  } catch (const EConvertError&) {
    Fail("result text does not parse", text, "");
  }
  const std::string again = FormatResultNumber(value, pattern, separator);
  if (again != text) Fail("result text does not read back", text, again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char choice = static_cast<char>(data[0]);
  const char separator = IsUsableDecimalSeparator(choice) ? choice : (choice & 1 ? ',' : '.');
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string_view fields[3];
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t tab = i < 2 ? rest.find('\t', start) : std::string_view::npos;
    fields[i] = rest.substr(std::min(start, rest.size()), tab == std::string_view::npos
                                                              ? std::string_view::npos
                                                              : tab - start);
    start = tab == std::string_view::npos ? rest.size() : tab + 1;
  }

  try {
    Calculate(
        {fields[0], fields[1], fields[2]}, separator,
        [&](ResultField field, const std::string& text) {
          CheckReadsBack(text, field == ResultField::Side ? kPatternSide : kPatternThreeDecimals,
                         separator);
        },
        [](const std::string&) {});
  } catch (const Exception&) {
  }

  if (size >= 1 + sizeof(long double)) {
    long double raw = 0;
    std::memcpy(&raw, data + 1, 10);  // the 80 bits that hold the value
    for (DisplayPattern pattern : {kPatternThreeDecimals, kPatternSide}) {
      CheckReadsBack(FormatResultNumber(raw, pattern, separator), pattern, separator);
    }
  }
  return 0;
}
