// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/handler_boundary.h"

#include <cstdio>

#include "calc/exception.h"

namespace conolux {
namespace {

// Before the application object exists (and in tests that run a form on its
// own) a failure is at least not lost.
void WriteToStandardError(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", ErrorBoxText(e.Message()).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "unknown failure\n");
  }
}

FailureSink& Sink() {
  static FailureSink sink = WriteToStandardError;
  return sink;
}

}  // namespace

void SetFailureSink(FailureSink sink) {
  Sink() = sink ? std::move(sink) : FailureSink(WriteToStandardError);
}

void EnterHandler(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (...) {
    try {
      Sink()(std::current_exception());
    } catch (...) {
      // The sink shows a message box; if even that fails there is nobody
      // left to tell, and unwinding into Qt is not an option.
      std::fputs("conolux: a failure could not be shown\n", stderr);
    }
  }
}

}  // namespace conolux
