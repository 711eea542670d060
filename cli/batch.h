// SPDX-License-Identifier: GPL-3.0-or-later
// conolux-calc --batch: FLUX<TAB>ANGLE<TAB>DISTANCE lines from standard input,
// one line of TAB-separated results for each on standard output.
#pragma once

namespace conolux::cli {

// Each line gets its own answer line, so that answers pair with entries by
// line number:
//   "50\t38\t4"   -> "2.755\t5.960\t2.4412\t146.063\t9.129"
//   "50\t0\t4"    -> "0.000\t0.000\t!Floating point division by zero."
//   "abc\t38\t4"  -> "!'abc' is not a valid floating point value."
//   "1\t2"        -> "!expected 3 TAB-separated fields (FLUX, ANGLE, DISTANCE), found 2"
// A line longer than 1 MiB answers "!line longer than 1048576 bytes".
// Returns the exit code: 0 unless standard input or output failed.
int RunBatch(char separator);

}  // namespace conolux::cli
