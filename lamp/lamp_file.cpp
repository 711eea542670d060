// SPDX-License-Identifier: GPL-3.0-or-later
#include "lamp/lamp_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "lamp/scanner.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace conolux::lamp {
namespace {

#ifdef O_BINARY
constexpr int kBinary = O_BINARY;
#else
constexpr int kBinary = 0;
#endif
// Opening a FIFO for reading would wait for a writer: without blocking,
// the open returns at once and fstat tells it is no file.
#ifdef O_NONBLOCK
constexpr int kNoWait = O_NONBLOCK;
#else
constexpr int kNoWait = 0;
#endif

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWith(std::string_view name, std::string_view extension) {
  if (name.size() < extension.size()) return false;
  const std::string_view tail = name.substr(name.size() - extension.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (Lower(tail[i]) != extension[i]) return false;
  }
  return true;
}

bool HasTiltLine(std::string_view text) {
  return text.substr(0, 5) == "TILT=" || text.find("\nTILT=") != std::string_view::npos;
}

// Names come in UTF-8 or, in many EULUMDAT files, in Latin-1: the name as
// UTF-8 either way, a byte that is no UTF-8 taken as Latin-1.
std::string AsUtf8(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = byte < 0x80 ? 1 : byte >= 0xc2 && byte <= 0xdf ? 2
                                         : byte >= 0xe0 && byte <= 0xef ? 3
                                         : byte >= 0xf0 && byte <= 0xf4 ? 4 : 0;
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
    }
    if (valid) {
      out.append(text, i, length);
      i += length;
    } else {
      out += static_cast<char>(0xc0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3f));
      ++i;
    }
  }
  return out;
}

std::string CannotOpen(const std::string& path, const std::string& why) {
  return UnreadableFileMessage(path) + ": " + why;
}

}  // namespace

Photometry ReadPhotometry(std::string_view name, std::string_view text) {
  const bool ies = EndsWith(name, ".ies") ||
                   (!EndsWith(name, ".ldt") && HasTiltLine(text));
  Photometry photometry = ies ? ReadIes(name, text) : ReadEulumdat(name, text);
  photometry.name = AsUtf8(photometry.name);
  return photometry;
}

Photometry ReadLampFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | kBinary | kNoWait);
  if (fd < 0) {
    // Windows opens no folder: say what it is, as elsewhere.
    const int error = errno;
    struct stat status;
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
      throw LampFileError(NotAFileMessage(path));
    }
    throw LampFileError(CannotOpen(path, std::strerror(error)));
  }
  struct stat status;
  std::string text;
  std::string problem;
  if (::fstat(fd, &status) != 0) {
    problem = std::strerror(errno);
  } else if (S_ISDIR(status.st_mode)) {
    ::close(fd);
    throw LampFileError(NotAFileMessage(path));
  } else if (!S_ISREG(status.st_mode)) {
    problem = "it is not a regular file";
  } else if (static_cast<std::uint64_t>(status.st_size) > kLargestLampFileBytes) {
    ::close(fd);
    throw LampFileError(
        FileTooLargeMessage(path, static_cast<std::uint64_t>(status.st_size), kLargestLampFileBytes));
  } else {
    // Read to the end, never past the limit: the file may grow meanwhile.
    text.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
      if (used == text.size()) {
        if (text.size() > kLargestLampFileBytes) {
          problem = "it has grown beyond " + std::to_string(kLargestLampFileBytes) + " bytes";
          break;
        }
        text.resize(text.size() * 2 > kLargestLampFileBytes + 1 ? kLargestLampFileBytes + 1
                                                                : text.size() * 2);
      }
      const auto got = ::read(fd, text.data() + used, static_cast<unsigned>(text.size() - used));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        problem = std::strerror(errno);
        break;
      }
      if (got == 0) break;
      used += static_cast<std::size_t>(got);
    }
    text.resize(used);
  }
  ::close(fd);
  if (!problem.empty()) throw LampFileError(CannotOpen(path, problem));
  if (text.empty()) throw LampFileError(path + ": the file is empty");
  return ReadPhotometry(path, text);
}

}  // namespace conolux::lamp
