// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/replace_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli/output.h"

#ifdef _WIN32
#include <io.h>
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace conolux::cli {
namespace {

namespace fs = std::filesystem;

#ifdef O_BINARY
constexpr int kBinary = O_BINARY;
#else
constexpr int kBinary = 0;
#endif

// Creates a file of our own beside `target` for writing: its descriptor,
// and its name in `name`; -1 with errno when the folder takes no new file.
int CreateFileBeside(const fs::path& target, fs::path& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target;
    name += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    const int fd = ::open(name.string().c_str(), O_WRONLY | O_CREAT | O_EXCL | kBinary, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAllTo(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const auto written = ::write(fd, text.data() + done, static_cast<unsigned>(text.size() - done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

bool ReplaceFile(std::string_view path, const std::string& text) {
  const std::string shown(path);
  const auto fail = [&](const std::string& why) {
    Fail("cannot write " + shown + ": " + why);
    return false;
  };
  std::error_code error;
  fs::path target(shown);
  const fs::file_status status = fs::status(target, error);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) return fail("not a regular file");
    target = fs::canonical(target, error);
    if (error) return fail(error.message());
  }
  fs::path temporary;
  const int fd = CreateFileBeside(target, temporary);
  if (fd < 0) return fail(std::strerror(errno));
  bool written = WriteAllTo(fd, text);
  int writeError = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    writeError = errno;
  }
  if (written && fs::exists(status)) fs::permissions(temporary, status.permissions(), error);
  if (written) {
    fs::rename(temporary, target, error);
    if (!error) return true;
  }
  fs::remove(temporary);
  return fail(written ? error.message() : std::strerror(writeError));
}

}  // namespace conolux::cli
