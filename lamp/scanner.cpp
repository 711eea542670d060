// SPDX-License-Identifier: GPL-3.0-or-later
#include "lamp/scanner.h"

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "calc/mpfr_exponent_range.h"
#include "lamp/lamp_file.h"

namespace conolux::lamp::detail {
namespace {

// 10^0 .. 10^22, each exact in a double.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The correctly rounded value of a checked decimal text, from MPFR: for the
// rare number the quick way below cannot do exactly.
double ByMpfr(const std::string& text) {
  MPFR_DECL_INIT(value, 53);
  const MpfrExponentRange range(kDoubleMinExponent, kDoubleMaxExponent);
  const int ternary = mpfr_strtofr(value, text.c_str(), nullptr, 10, MPFR_RNDN);
  mpfr_subnormalize(value, ternary, MPFR_RNDN);
  return mpfr_get_d(value, MPFR_RNDN);
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text, char comma) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t digits = 0;
  int significant = 0, scale = 0, digitCount = 0;
  bool inexact = false;  // digits beyond what 19 hold were dropped
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      ++digitCount;
      if (digits == 0 && c == '0') {
        if (point) --scale;
        continue;
      }
      if (significant < 19) {
        digits = digits * 10 + static_cast<unsigned>(c - '0');
        ++significant;
        if (point) --scale;
      } else {
        if (c != '0') inexact = true;
        if (!point) ++scale;
      }
    } else if (!point && (c == '.' || (comma != 0 && c == comma))) {
      point = true;
    } else {
      break;
    }
  }
  if (digitCount == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i == text.size() || !IsDigit(text[i])) return std::nullopt;
    int exponent = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    scale += negativeExponent ? -exponent : exponent;
  }
  if (i != text.size()) return std::nullopt;
  double value;
  if (digits == 0) {
    value = 0;
  } else if (!inexact && digits < (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
    // Both the digits and the power of ten are exact doubles, so one
    // correctly rounded operation gives the correctly rounded value.
    const double whole = static_cast<double>(digits);
    value = scale >= 0 ? whole * kExactPowersOfTen[scale] : whole / kExactPowersOfTen[-scale];
  } else {
    std::string plain(text.substr(0, i));
    for (char& c : plain) {
      if (comma != 0 && c == comma) c = '.';
    }
    value = ByMpfr(plain);
    if (value < 0) value = -value;  // the sign is applied below
  }
  if (!std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

std::string Shown(std::string_view token) {
  constexpr std::size_t kLongest = 40;
  std::string shown = "\"";
  for (std::size_t i = 0; i < token.size() && i < kLongest; ++i) {
    const auto byte = static_cast<unsigned char>(token[i]);
    if (byte < 0x20 || byte >= 0x7f || byte == '"' || byte == '<') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "<%02x>", byte);
      shown += escaped;
    } else {
      shown += static_cast<char>(byte);
    }
  }
  if (token.size() > kLongest) shown += "...";
  return shown + "\"";
}

bool Scanner::NextLine(std::string_view* line) {
  if (position_ >= text_.size()) return false;
  line_ = nextLine_;
  const std::size_t end = text_.find('\n', position_);
  const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
  *line = text_.substr(position_, stop - position_);
  if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
  position_ = end == std::string_view::npos ? text_.size() : end + 1;
  ++nextLine_;
  return true;
}

bool Scanner::NextToken(std::string_view* token) {
  const auto separator = [](char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
  };
  while (position_ < text_.size() && separator(text_[position_])) {
    if (text_[position_] == '\n') ++nextLine_;
    ++position_;
  }
  line_ = nextLine_;
  if (position_ >= text_.size()) return false;
  const std::size_t start = position_;
  while (position_ < text_.size() && !separator(text_[position_])) ++position_;
  *token = text_.substr(start, position_ - start);
  return true;
}

bool Scanner::AtEnd() {
  while (position_ < text_.size()) {
    const char c = text_[position_];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v') return false;
    if (c == '\n') ++nextLine_;
    ++position_;
  }
  return true;
}

void Scanner::Fail(const std::string& message) const {
  throw LampFileError(std::string(name_) + ":" + std::to_string(line_) + ": " + message);
}

void Scanner::FailFile(const std::string& message) const {
  throw LampFileError(std::string(name_) + ": " + message);
}

}  // namespace conolux::lamp::detail
