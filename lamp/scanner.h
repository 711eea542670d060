// SPDX-License-Identifier: GPL-3.0-or-later
// What both readers share: a cursor over the file's text that knows its
// line, the numbers as the files write them, and the messages.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace conolux::lamp::detail {

// A decimal number as the files write it: an optional sign, digits with an
// optional point (or `comma` when it is one), an optional exponent; nothing
// else. Correctly rounded to double, the same on every build.
//   ParseNumber("1.5E+03")   -> 1500
//   ParseNumber("-.25")      -> -0.25
//   ParseNumber("0,5", ',')  -> 0.5
//   ParseNumber("1e999")     -> nullopt (not finite);  ParseNumber("12a") -> nullopt
std::optional<double> ParseNumber(std::string_view text, char comma = 0);

// The token as a message shows it: quoted, control and non-ASCII bytes (and
// '"', '<') as <NN> in hexadecimal, cut after 40 bytes, so a binary file's
// bytes read the same on a terminal and on the page:
//   Shown("12a") -> "\"12a\""   Shown("\x01\xff") -> "\"<01><ff>\""
std::string Shown(std::string_view token);

class Scanner {
 public:
  Scanner(std::string_view name, std::string_view text) : name_(name), text_(text) {}

  // The next line without its end (LF or CR LF); false at the end.
  bool NextLine(std::string_view* line);
  // The next token separated by blanks, commas or line ends; false at the
  // end of the text.
  bool NextToken(std::string_view* token);
  // True when only blanks and line ends are left.
  bool AtEnd();

  // Bytes not yet read.
  std::size_t Remaining() const { return text_.size() - position_; }
  // The line of the last thing read (1 for the first).
  int Line() const { return line_; }

  // "name:line: message", thrown as a LampFileError.
  [[noreturn]] void Fail(const std::string& message) const;
  // "name: message", for what belongs to no one line.
  [[noreturn]] void FailFile(const std::string& message) const;

 private:
  std::string_view name_, text_;
  std::size_t position_ = 0;
  int line_ = 1;        // of the last thing read
  int nextLine_ = 1;    // where the cursor stands
};

}  // namespace conolux::lamp::detail
