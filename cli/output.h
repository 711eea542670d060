// SPDX-License-Identifier: GPL-3.0-or-later
// What conolux-calc writes and how a run ends: the exit codes, the block
// writer for standard output and the one family of failure reports every
// mode uses.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/exception.h"

namespace conolux::cli {

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Standard output, written in large blocks straight to the descriptor so
// that every failure is seen: a full disk, a closed descriptor, a broken pipe.
// After the first failed write nothing more is written; Finish reports it.
class Output {
 public:
  ~Output() { Flush(); }

  void Append(std::string_view text) {
    if (text.size() > kBlock - used_) {
      Flush();
      if (text.size() >= kBlock) {
        WriteAll(text.data(), text.size());
        return;
      }
    }
    std::memcpy(block_ + used_, text.data(), text.size());
    used_ += text.size();
  }
  void Append(char c) {
    if (used_ == kBlock) Flush();
    block_[used_++] = c;
  }
  // One "name: text" line, the way single mode prints a result.
  void AppendNamed(std::string_view name, std::string_view text);

  void Flush();

  // The first write failure (an errno value), 0 while every byte got out.
  int Error() const { return error_; }

 private:
  void WriteAll(const char* data, std::size_t size);

  static constexpr std::size_t kBlock = 1 << 16;
  char block_[kBlock];
  std::size_t used_ = 0;
  int error_ = 0;
};

// "conolux-calc: <message>" on standard error, control characters made
// visible; returns kExitFailure.
//   Fail("cannot read standard input: Is a directory")
int Fail(std::string_view message);

// A math-error report such as "pow: OVERFLOW error" in the middle of a run:
// what came before it is written first, so that both streams read in order.
// The run goes on.
void ReportMathError(Output& out, const std::string& report);

// The calculation stopped on `failure`: what came before it is written
// first, then the failure's message as the error box shows it, e.g.
// "Floating point division by zero."; returns kExitFailure.
int ReportStop(Output& out, const Exception& failure);

// Ends a run: writes what is left and turns a failed write into
// "conolux-calc: cannot write the results: ..." and kExitFailure; otherwise
// returns `status`.
int Finish(Output& out, int status);

}  // namespace conolux::cli
