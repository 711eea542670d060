// SPDX-License-Identifier: GPL-3.0-or-later
// The failures of Conolux. Every one carries a message in the platform's
// English; the window and the command line show it through ErrorBoxText.
#pragma once

#include <stdexcept>
#include <string>

namespace conolux {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

#define CONOLUX_EXCEPTION(Name, Base)              \
  class Name : public Base {                       \
   public:                                         \
    using Base::Base;                              \
  }

CONOLUX_EXCEPTION(EConvertError, Exception);      // an entry text is not a number
CONOLUX_EXCEPTION(EMathError, Exception);         // a floating-point fault
CONOLUX_EXCEPTION(EZeroDivide, EMathError);       // "Floating point division by zero"
CONOLUX_EXCEPTION(EOverflow, EMathError);         // "Floating point overflow"
CONOLUX_EXCEPTION(EInvalidOp, EMathError);        // "Invalid floating point operation"
CONOLUX_EXCEPTION(EStreamError, Exception);
CONOLUX_EXCEPTION(EFOpenError, EStreamError);     // "Cannot open file luxnecesa.txt"
CONOLUX_EXCEPTION(EInvalidOperation, Exception);  // "Text exceeds memo capacity"
CONOLUX_EXCEPTION(EAbort, Exception);             // silent: never shown

#undef CONOLUX_EXCEPTION

// The text an error box shows for a message: the message, plus a full stop
// unless it is empty or its last byte is 0x2E ('.') or below.
//   ErrorBoxText("Floating point overflow")  -> "Floating point overflow."
//   ErrorBoxText("Ends with a stop.")        -> "Ends with a stop."
//   ErrorBoxText("Why?")                     -> "Why?."
//   ErrorBoxText("(ok)")                     -> "(ok)"
//   ErrorBoxText("")                         -> ""
std::string ErrorBoxText(const std::string& message);

}  // namespace conolux
