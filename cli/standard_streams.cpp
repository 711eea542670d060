// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/standard_streams.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#else
#include <unistd.h>
#endif

namespace conolux::cli {

#ifdef _WIN32

void UseByteStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

// The C library's calls take an unsigned int count; no caller hands over
// more than a block, but a count above INT_MAX must not wrap.
long ReadStandardInputSome(char* data, std::size_t size) {
  return _read(0, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

long WriteStandardOutputSome(const char* data, std::size_t size) {
  return _write(1, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

#else

void UseByteStreams() {}

long ReadStandardInputSome(char* data, std::size_t size) {
  return static_cast<long>(::read(STDIN_FILENO, data, size));
}

long WriteStandardOutputSome(const char* data, std::size_t size) {
  return static_cast<long>(::write(STDOUT_FILENO, data, size));
}

#endif

}  // namespace conolux::cli
