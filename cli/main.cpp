// conolux-calc: the beam calculation for shells and scripts.
//
//   conolux-calc [--separator C] FLUX ANGLE DISTANCE
//   conolux-calc --batch [--separator C]  < lines of FLUX<TAB>ANGLE<TAB>DISTANCE
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "calc/decimal_separator.h"
#include "calc/exception.h"
#include "calc/illumination.h"
#include "cli/chart.h"
#include "cli/feet.h"
#include "cli/solve.h"
#include "cli/standard_streams.h"
#include "cli/text.h"

namespace {

using conolux::ResultField;
using conolux::cli::FieldName;
using conolux::cli::Visible;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: conolux-calc [--separator C] FLUX ANGLE DISTANCE\n"
    "       conolux-calc --feet [--separator C] FLUX ANGLE DISTANCE\n"
    "       conolux-calc --batch [--separator C]\n"
    "       conolux-calc --solve-flux [--separator C] LUX ANGLE DISTANCE\n"
    "       conolux-calc --solve-distance [--separator C] LUX FLUX ANGLE\n"
    "       conolux-calc --chart [--separator C] [--to METRES] [--svg FILE]\n"
    "                    FLUX ANGLE\n"
    "\n"
    "FLUX in lumen, ANGLE (full beam opening) in degrees, DISTANCE in metres.\n"
    "Prints the diameter and area of the lit circle, the side of the square of\n"
    "equal area, the intensity in candelas and the illuminance in lux.\n"
    "With --batch, reads FLUX<TAB>ANGLE<TAB>DISTANCE lines from standard input and\n"
    "writes one line of TAB-separated results for each; a failure ends its line\n"
    "with a field \"!\" followed by the message; a line longer than 1 MiB gets\n"
    "that field alone. Control characters in messages are written as \\r, \\x00...\n"
    "C is the decimal separator (one character, e.g. ','); by default the\n"
    "locale's (LC_NUMERIC).\n"
    "With --feet, DISTANCE is in feet (1 ft = 0.3048 m); diametro and lado are in\n"
    "feet, area in square feet, and footcandles (1 fc = 10.7639 lx) follow lux.\n"
    "With --solve-flux, prints \"lumen: X\", the least flux (to the thousandth)\n"
    "whose calculation shows at least LUX lux, then the five results with it.\n"
    "With --solve-distance, prints \"distancia: X\", the greatest distance (to the\n"
    "millimetre) that still shows at least LUX lux, then the five results there.\n"
    "An impossible request (LUX or DISTANCE not above 0, ANGLE not between 0 and\n"
    "360) ends with a message and exit 1.\n"
    "With --chart, prints the beam chart: a header line, then for 1, 2, ... METRES\n"
    "(5 by default, at most 100) the distance, the diameter and the lux, TAB-\n"
    "separated, as single mode computes them; --svg also draws it into FILE.\n";

int UsageError(const char* problem) {
  std::fprintf(stderr, "conolux-calc: %s\n%s", problem, kUsage);
  return kExitUsage;
}

// Standard output, written in large blocks straight to the descriptor so
// that every failure is seen: a full disk, a closed descriptor, a broken pipe.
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

  void Flush() {
    WriteAll(block_, used_);
    used_ = 0;
  }

  // The first write failure, 0 while every byte got out.
  int Error() const { return error_; }

 private:
  void WriteAll(const char* data, std::size_t size) {
    while (size > 0 && error_ == 0) {
      const long written = conolux::cli::WriteStandardOutputSome(data, size);
      if (written < 0) {
        if (errno != EINTR) error_ = errno;
        continue;
      }
      data += written;
      size -= static_cast<std::size_t>(written);
    }
  }

  static constexpr std::size_t kBlock = 1 << 16;
  char block_[kBlock];
  std::size_t used_ = 0;
  int error_ = 0;
};

int WriteFailure(int error) {
  std::fprintf(stderr, "conolux-calc: cannot write the results: %s\n", std::strerror(error));
  return kExitFailure;
}

int RunOnce(const std::vector<std::string_view>& entries, char separator) {
  Output out;
  int status = 0;
  try {
    conolux::Calculate(
        {entries[0], entries[1], entries[2]}, separator,
        [&](ResultField field, std::string_view text) {
          out.Append(FieldName(field));
          out.Append(": ");
          out.Append(text);
          out.Append('\n');
        },
        [&](const std::string& report) {
          out.Flush();  // what came before the report shows before it
          std::fprintf(stderr, "%s\n", Visible(report).c_str());
        });
  } catch (const conolux::Exception& failure) {
    out.Flush();
    std::fprintf(stderr, "%s\n", Visible(conolux::ErrorBoxText(failure.Message())).c_str());
    status = kExitFailure;
  }
  out.Flush();
  if (out.Error() != 0) return WriteFailure(out.Error());
  return status;
}

// Reads standard input in large blocks and hands over each line without its
// line end (LF, or CR LF); a last line without LF counts too. A line longer
// than kMaxLineBytes is skipped up to its LF and handed over as too long, so
// memory stays bounded whatever the input.
class LineReader {
 public:
  static constexpr std::size_t kMaxLineBytes = 1 << 20;

  enum class Line { Done, Whole, TooLong };

  Line Next(std::string_view& line) {
    for (;;) {
      const char* start = buffer_.data() + begin_;
      const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
      if (lf != nullptr && static_cast<std::size_t>(lf - start) <= kMaxLineBytes) {
        line = std::string_view(start, lf - start);
        begin_ = lf - buffer_.data() + 1;
        DropCarriageReturn(line);
        return Line::Whole;
      }
      if (lf != nullptr || end_ - begin_ > kMaxLineBytes) return SkipLongLine();
      if (eof_) {
        if (begin_ == end_) return Line::Done;
        line = std::string_view(start, end_ - begin_);
        begin_ = end_;
        DropCarriageReturn(line);
        return Line::Whole;
      }
      Refill();
    }
  }

  bool ReadFailed() const { return readError_ != 0; }
  int ReadError() const { return readError_; }

 private:
  static void DropCarriageReturn(std::string_view& line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  }

  // Drops the long line's bytes up to and including its LF (or the end).
  Line SkipLongLine() {
    for (;;) {
      const char* start = buffer_.data() + begin_;
      const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
      if (lf != nullptr) {
        begin_ = lf - buffer_.data() + 1;
        return Line::TooLong;
      }
      begin_ = end_ = 0;
      if (eof_) return Line::TooLong;
      Refill();
    }
  }

  void Refill() {
    // Keep the unfinished line, then read behind it; the buffer grows only
    // for a line longer than it, and never past the longest line taken.
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    if (end_ == buffer_.size()) buffer_.resize(std::min(buffer_.size() * 2, kMaxBuffer));
    for (;;) {
      const long got =
          conolux::cli::ReadStandardInputSome(buffer_.data() + end_, buffer_.size() - end_);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) readError_ = errno;
      if (got <= 0) {
        eof_ = true;
      } else {
        end_ += static_cast<std::size_t>(got);
      }
      return;
    }
  }

  static constexpr std::size_t kMaxBuffer = kMaxLineBytes + (1 << 16);
  std::vector<char> buffer_ = std::vector<char>(1 << 16);
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  int readError_ = 0;
};

int RunBatch(char separator) {
  LineReader reader;
  Output out;
  std::string_view line;
  for (;;) {
    const LineReader::Line kind = reader.Next(line);
    if (kind == LineReader::Line::Done || out.Error() != 0) break;
    if (kind == LineReader::Line::TooLong) {
      out.Append("!line longer than " + std::to_string(LineReader::kMaxLineBytes) + " bytes\n");
      continue;
    }
    const std::size_t tabs = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
    if (tabs != 2) {
      out.Append("!expected 3 TAB-separated fields (FLUX, ANGLE, DISTANCE), found " +
                 std::to_string(tabs + 1) + "\n");
      continue;
    }
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = line.find('\t', tab1 + 1);
    const std::string_view fields[3] = {line.substr(0, tab1),
                                        line.substr(tab1 + 1, tab2 - tab1 - 1),
                                        line.substr(tab2 + 1)};
    bool first = true;
    try {
      conolux::Calculate(
          {fields[0], fields[1], fields[2]}, separator,
          [&](ResultField, std::string_view text) {
            if (!first) out.Append('\t');
            out.Append(text);
            first = false;
          },
          nullptr);
    } catch (const conolux::Exception& failure) {
      if (!first) out.Append('\t');
      out.Append('!');
      out.Append(Visible(conolux::ErrorBoxText(failure.Message())));
    }
    out.Append('\n');
  }
  out.Flush();
  if (out.Error() != 0) return WriteFailure(out.Error());
  if (reader.ReadFailed()) {
    std::fprintf(stderr, "conolux-calc: cannot read standard input: %s\n",
                 std::strerror(reader.ReadError()));
    return kExitFailure;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  conolux::cli::UseByteStreams();
  bool batch = false;
  const char* solve = nullptr;  // "--solve-flux" or "--solve-distance"
  bool chart = false;
  bool feet = false;
  const char* chartTo = nullptr;
  const char* chartSvg = nullptr;
  bool separatorGiven = false;
  char separator = '.';
  std::vector<std::string_view> entries;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded) {
      entries.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--batch") {
      batch = true;
    } else if (arg == "--solve-flux" || arg == "--solve-distance") {
      if (solve != nullptr) return UsageError("give one of --solve-flux and --solve-distance");
      solve = argv[i];
    } else if (arg == "--feet") {
      feet = true;
    } else if (arg == "--chart") {
      chart = true;
    } else if (arg == "--to" || arg == "--svg") {
      if (i + 1 >= argc) return UsageError(arg == "--to" ? "--to needs METRES" : "--svg needs FILE");
      (arg == "--to" ? chartTo : chartSvg) = argv[++i];
    } else if (arg == "--separator") {
      if (i + 1 >= argc) return UsageError("--separator needs a character");
      const std::string_view value = argv[++i];
      if (value.size() != 1 || !conolux::IsUsableDecimalSeparator(value[0])) {
        return UsageError("the separator must be one punctuation character, such as '.' or ','");
      }
      separator = value[0];
      separatorGiven = true;
    } else if (arg.size() > 2 && arg.substr(0, 2) == "--") {
      return UsageError("unknown option");
    } else {
      entries.push_back(arg);
    }
  }
  if (!separatorGiven) separator = conolux::DecimalSeparatorFromLocale();

  if (feet) {
    if (batch || solve != nullptr || chart) return UsageError("--feet goes with FLUX ANGLE DISTANCE");
    if (entries.size() != 3) return UsageError("expected FLUX ANGLE DISTANCE");
    return conolux::cli::RunFeet(entries[0], entries[1], entries[2], separator);
  }
  if ((chartTo != nullptr || chartSvg != nullptr) && !chart) {
    return UsageError("--to and --svg go with --chart");
  }
  if (chart) {
    if (batch || solve != nullptr) return UsageError("--chart goes alone with its options");
    if (entries.size() != 2) return UsageError("expected --chart FLUX ANGLE");
    if (chartSvg != nullptr && chartSvg[0] == '\0') return UsageError("--svg needs FILE");
    return conolux::cli::RunChart(entries[0], entries[1], chartTo != nullptr ? chartTo : "",
                                  chartSvg != nullptr ? chartSvg : "", separator);
  }
  if (solve != nullptr) {
    if (batch) return UsageError("--batch does not solve");
    if (entries.size() != 3) {
      return UsageError(std::string_view(solve) == "--solve-flux"
                            ? "expected --solve-flux LUX ANGLE DISTANCE"
                            : "expected --solve-distance LUX FLUX ANGLE");
    }
    return std::string_view(solve) == "--solve-flux"
               ? conolux::cli::RunSolveFlux(entries[0], entries[1], entries[2], separator)
               : conolux::cli::RunSolveDistance(entries[0], entries[1], entries[2], separator);
  }
  if (batch) {
    if (!entries.empty()) return UsageError("--batch reads its entries from standard input");
    return RunBatch(separator);
  }
  if (entries.size() != 3) return UsageError("expected FLUX ANGLE DISTANCE");
  return RunOnce(entries, separator);
}
