// SPDX-License-Identifier: GPL-3.0-or-later
// Standard input and output as byte streams, the same on every system.
#pragma once

#include <cstddef>

namespace conolux::cli {

// Makes standard input, output and error carry bytes as they are. On
// Windows the C library would otherwise write every LF as CR LF and take a
// Ctrl+Z in the input for its end; so conolux-calc writes LF line ends there
// too (the same bytes as on Linux) and reads LF or CR LF lines alike. A
// no-op elsewhere.
void UseByteStreams();

// One read from standard input into `data`: the number of bytes read, 0 at
// the end, -1 with errno set on failure.
long ReadStandardInputSome(char* data, std::size_t size);

// One write of `data` to standard output: the number of bytes written, -1
// with errno set on failure.
long WriteStandardOutputSome(const char* data, std::size_t size);

}  // namespace conolux::cli
