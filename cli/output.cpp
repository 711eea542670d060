// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/standard_streams.h"
#include "cli/text.h"

namespace conolux::cli {

void Output::AppendNamed(std::string_view name, std::string_view text) {
  Append(name);
  Append(": ");
  Append(text);
  Append('\n');
}

void Output::Flush() {
  WriteAll(block_, used_);
  used_ = 0;
}

void Output::WriteAll(const char* data, std::size_t size) {
  while (size > 0 && error_ == 0) {
    const long written = WriteStandardOutputSome(data, size);
    if (written < 0) {
      if (errno != EINTR) error_ = errno;
      continue;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

int Fail(std::string_view message) {
  std::fprintf(stderr, "conolux-calc: %s\n", Visible(message).c_str());
  return kExitFailure;
}

void ReportMathError(Output& out, const std::string& report) {
  out.Flush();
  std::fprintf(stderr, "%s\n", Visible(report).c_str());
}

int ReportStop(Output& out, const Exception& failure) {
  out.Flush();
  std::fprintf(stderr, "%s\n", FailureText(failure).c_str());
  return kExitFailure;
}

int Finish(Output& out, int status) {
  out.Flush();
  if (out.Error() != 0) {
    return Fail(std::string("cannot write the results: ") + std::strerror(out.Error()));
  }
  return status;
}

}  // namespace conolux::cli
