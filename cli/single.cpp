// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/single.h"

#include "cli/text.h"

namespace conolux::cli {

int AppendResults(Output& out, const EntryTexts& entries, char separator) {
  try {
    Calculate(
        entries, separator,
        [&](ResultField field, std::string_view text) { out.AppendNamed(FieldName(field), text); },
        [&](const std::string& report) { ReportMathError(out, report); });
  } catch (const Exception& failure) {
    return ReportStop(out, failure);
  }
  return 0;
}

int RunSingle(const EntryTexts& entries, char separator) {
  Output out;
  return Finish(out, AppendResults(out, entries, separator));
}

}  // namespace conolux::cli
