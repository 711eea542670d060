// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "calc/exception.h"
#include "calc/illumination.h"
#include "cli/output.h"
#include "cli/standard_streams.h"
#include "cli/text.h"

namespace conolux::cli {
namespace {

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
      if (lf != nullptr && Fits(start, lf - start)) {
        line = std::string_view(start, lf - start);
        begin_ = lf - buffer_.data() + 1;
        DropCarriageReturn(line);
        return Line::Whole;
      }
      if (lf != nullptr || !Fits(start, end_ - begin_)) return SkipLongLine();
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
  // The CR of a CR LF line end is not part of the line, so a line may take
  // one byte more when that byte is a CR.
  static bool Fits(const char* start, std::size_t size) {
    return size <= kMaxLineBytes || (size == kMaxLineBytes + 1 && start[kMaxLineBytes] == '\r');
  }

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
      const long got = ReadStandardInputSome(buffer_.data() + end_, buffer_.size() - end_);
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

}  // namespace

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
      Calculate(
          {fields[0], fields[1], fields[2]}, separator,
          [&](ResultField, std::string_view text) {
            if (!first) out.Append('\t');
            out.Append(text);
            first = false;
          },
          nullptr);
    } catch (const Exception& failure) {
      if (!first) out.Append('\t');
      out.Append('!');
      out.Append(FailureText(failure));
    }
    out.Append('\n');
  }
  if (Finish(out, 0) != 0) return kExitFailure;
  if (reader.ReadFailed()) {
    return Fail(std::string("cannot read standard input: ") + std::strerror(reader.ReadError()));
  }
  return 0;
}

}  // namespace conolux::cli
