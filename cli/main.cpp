// SPDX-License-Identifier: GPL-3.0-or-later
// conolux-calc: the beam calculation for shells and scripts. Reads the
// command line and hands the request to its mode; `conolux-calc --help`
// lists them.
#include <csignal>

#include "cli/batch.h"
#include "cli/chart.h"
#include "cli/feet.h"
#include "cli/lamp.h"
#include "cli/options.h"
#include "cli/room.h"
#include "cli/single.h"
#include "cli/solve.h"
#include "cli/standard_streams.h"

int main(int argc, char** argv) {
  using namespace conolux::cli;
  UseByteStreams();
#ifdef SIGXFSZ
  // Past the file size limit (ulimit -f) a write is to fail with EFBIG and be
  // reported like a full disk, not kill the run half-way.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  const ParsedOptions parsed = ParseOptions(argc, argv);
  if (parsed.usageError != nullptr) return UsageError(parsed.usageError);
  const Request& request = parsed.request;
  const auto& entries = request.entries;
  const char separator = request.separator;
  switch (request.mode) {
    case Mode::Help: return PrintUsage();
    case Mode::Single: return RunSingle({entries[0], entries[1], entries[2]}, separator);
    case Mode::Feet: return RunFeet(entries[0], entries[1], entries[2], separator);
    case Mode::Batch: return RunBatch(separator);
    case Mode::SolveFlux: return RunSolveFlux(entries[0], entries[1], entries[2], separator);
    case Mode::SolveDistance:
      return RunSolveDistance(entries[0], entries[1], entries[2], separator);
    case Mode::Chart:
      return RunChart(entries[0], entries[1], request.chartTo, request.chartSvg, separator);
    case Mode::Room: return RunRoom(request);
    case Mode::Aim: return RunAim(request);
    case Mode::Grid: return RunGrid(request);
    case Mode::Lamp:
    case Mode::LampChart:
      return RunLamp({request.lampFile, !entries.empty(), entries.empty() ? std::string_view() : entries[0],
                      request.mode == Mode::LampChart, request.chartTo, request.polarSvg},
                     separator);
  }
  return kExitFailure;  // not reached: every mode is handled above
}
