// conolux-calc: the beam calculation for shells and scripts. Reads the
// command line and hands the request to its mode; `conolux-calc --help`
// lists them.
#include "cli/batch.h"
#include "cli/chart.h"
#include "cli/feet.h"
#include "cli/options.h"
#include "cli/single.h"
#include "cli/solve.h"
#include "cli/standard_streams.h"

int main(int argc, char** argv) {
  using namespace conolux::cli;
  UseByteStreams();
  const ParsedOptions parsed = ParseOptions(argc, argv);
  if (parsed.usageError != nullptr) return UsageError(parsed.usageError);
  const Request& r = parsed.request;
  const auto& e = r.entries;
  switch (r.mode) {
    case Mode::Help: return PrintUsage();
    case Mode::Single: return RunSingle({e[0], e[1], e[2]}, r.separator);
    case Mode::Feet: return RunFeet(e[0], e[1], e[2], r.separator);
    case Mode::Batch: return RunBatch(r.separator);
    case Mode::SolveFlux: return RunSolveFlux(e[0], e[1], e[2], r.separator);
    case Mode::SolveDistance: return RunSolveDistance(e[0], e[1], e[2], r.separator);
    case Mode::Chart: return RunChart(e[0], e[1], r.chartTo, r.chartSvg, r.separator);
  }
  return kExitFailure;
}
