// conolux-calc: the beam calculation for shells and scripts.
//
//   conolux-calc [--separator C] FLUX ANGLE DISTANCE
//   conolux-calc --batch [--separator C]  < lines of FLUX<TAB>ANGLE<TAB>DISTANCE
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "calc/decimal_separator.h"
#include "calc/exception.h"
#include "calc/illumination.h"

namespace {

using conolux::ResultField;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: conolux-calc [--separator C] FLUX ANGLE DISTANCE\n"
    "       conolux-calc --batch [--separator C]\n"
    "\n"
    "FLUX in lumen, ANGLE (full beam opening) in degrees, DISTANCE in metres.\n"
    "Prints the diameter and area of the lit circle, the side of the square of\n"
    "equal area, the intensity in candelas and the illuminance in lux.\n"
    "With --batch, reads FLUX<TAB>ANGLE<TAB>DISTANCE lines from standard input and\n"
    "writes one line of TAB-separated results for each; a failure ends its line\n"
    "with a field \"!\" followed by the message.\n"
    "C is the decimal separator (one character, e.g. ','); by default the\n"
    "locale's (LC_NUMERIC).\n";

const char* FieldName(ResultField field) {
  switch (field) {
    case ResultField::Diameter: return "diametro";
    case ResultField::Area: return "area";
    case ResultField::Side: return "lado";
    case ResultField::Intensity: return "candelas";
    case ResultField::Illuminance: return "lux";
  }
  return "";
}

int UsageError(const char* problem) {
  std::fprintf(stderr, "conolux-calc: %s\n%s", problem, kUsage);
  return kExitUsage;
}

int RunOnce(const std::vector<std::string_view>& entries, char separator) {
  try {
    conolux::Calculate(
        {entries[0], entries[1], entries[2]}, separator,
        [](ResultField field, const std::string& text) {
          std::printf("%s: %s\n", FieldName(field), text.c_str());
        },
        [](const std::string& report) {
          std::fflush(stdout);
          std::fprintf(stderr, "%s\n", report.c_str());
        });
  } catch (const conolux::Exception& failure) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", conolux::ErrorBoxText(failure.Message()).c_str());
    return kExitFailure;
  }
  return 0;
}

// Reads standard input in large blocks and hands over each line without its
// line end (LF, or CR LF); a last line without LF counts too.
class LineReader {
 public:
  bool Next(std::string_view& line) {
    for (;;) {
      const char* start = buffer_.data() + begin_;
      const auto* lf =
          static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
      if (lf != nullptr) {
        line = std::string_view(start, lf - start);
        begin_ = lf - buffer_.data() + 1;
        DropCarriageReturn(line);
        return true;
      }
      if (eof_) {
        if (begin_ == end_) return false;
        line = std::string_view(start, end_ - begin_);
        begin_ = end_;
        DropCarriageReturn(line);
        return true;
      }
      Refill();
    }
  }

 private:
  static void DropCarriageReturn(std::string_view& line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  }

  void Refill() {
    // Keep the unfinished line, then read behind it; a line longer than the
    // buffer makes the buffer grow, nothing else does.
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, stdin);
    end_ += got;
    if (got == 0) eof_ = true;
  }

  std::vector<char> buffer_ = std::vector<char>(1 << 16);
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
};

class BatchWriter {
 public:
  ~BatchWriter() { Flush(); }
  void Append(std::string_view text) {
    out_.append(text);
    if (out_.size() >= kFlushAt) Flush();
  }
  void Flush() {
    std::fwrite(out_.data(), 1, out_.size(), stdout);
    out_.clear();
  }

 private:
  static constexpr std::size_t kFlushAt = 1 << 16;
  std::string out_;
};

int RunBatch(char separator) {
  LineReader reader;
  BatchWriter writer;
  std::string_view line;
  std::vector<std::string_view> fields;
  while (reader.Next(line)) {
    fields.clear();
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    if (fields.size() != 3) {
      writer.Append("!expected 3 TAB-separated fields (FLUX, ANGLE, DISTANCE), found ");
      writer.Append(std::to_string(fields.size()));
      writer.Append("\n");
      continue;
    }
    bool first = true;
    try {
      conolux::Calculate(
          {fields[0], fields[1], fields[2]}, separator,
          [&](ResultField, const std::string& text) {
            if (!first) writer.Append("\t");
            writer.Append(text);
            first = false;
          },
          nullptr);
    } catch (const conolux::Exception& failure) {
      if (!first) writer.Append("\t");
      writer.Append("!");
      writer.Append(conolux::ErrorBoxText(failure.Message()));
    }
    writer.Append("\n");
  }
  writer.Flush();
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "conolux-calc: error reading standard input\n");
    return kExitFailure;
  }
  return std::fflush(stdout) == 0 ? 0 : kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  bool batch = false;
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

  if (batch) {
    if (!entries.empty()) return UsageError("--batch reads its entries from standard input");
    return RunBatch(separator);
  }
  if (entries.size() != 3) return UsageError("expected FLUX ANGLE DISTANCE");
  return RunOnce(entries, separator);
}
