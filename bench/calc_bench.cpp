// SPDX-License-Identifier: GPL-3.0-or-later
// The number texts and one whole calculation, beside the C library's own
// conversions on the same values.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "calc/entry_number.h"
#include "calc/feet.h"
#include "calc/illumination.h"
#include "calc/result_number.h"

namespace {

const std::array<const char*, 6> kEntries = {"50", "38", "2.75", "1500", "0.0001", "1e19"};
// Results as the calculator hands them over: singles, each exact in a double.
const std::array<conolux::Extended, 6> kValues = {2.4412190914154053, 146.06349182128906,
                                                  5826.54296875,      -183018656.0,
                                                  0.0625,             1000000053026226176.0};
const std::array<long double, 6> kLongDoubleValues = {2.4412190914154053, 146.06349182128906,
                                                      5826.54296875,      -183018656.0,
                                                      0.0625,             1000000053026226176.0};

void BM_ParseEntryNumber(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* text : kEntries) benchmark::DoNotOptimize(conolux::ParseEntryNumber(text, '.'));
  }
  state.SetItemsProcessed(state.iterations() * kEntries.size());
}
BENCHMARK(BM_ParseEntryNumber);

void BM_strtold(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* text : kEntries) benchmark::DoNotOptimize(std::strtold(text, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * kEntries.size());
}
BENCHMARK(BM_strtold);

void BM_FormatResultNumber(benchmark::State& state) {
  for (auto _ : state) {
    for (const conolux::Extended& v : kValues) {
      benchmark::DoNotOptimize(conolux::FormatResultNumber(v, conolux::kPatternThreeDecimals, '.'));
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues.size());
}
BENCHMARK(BM_FormatResultNumber);

void BM_snprintf_Le(benchmark::State& state) {
  char buffer[64];
  for (auto _ : state) {
    for (long double v : kLongDoubleValues) {
      benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.17Le", v));
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues.size());
}
BENCHMARK(BM_snprintf_Le);

void BM_Calculate(benchmark::State& state) {
  std::string last;
  const conolux::ResultSink sink = [&](conolux::ResultField, std::string_view text) {
    last = text;
  };
  for (auto _ : state) {
    conolux::Calculate({"50", "38", "4"}, '.', sink, nullptr);
    benchmark::DoNotOptimize(last);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Calculate);

// conolux-calc --feet on a distance of 0.000…01 feet with as many zeros as
// the argument, up to the 131,000 a command-line argument can hold: the time
// should grow with the length, not with its square, which once took seconds.
void BM_FeetToMetresTextLongDecimals(benchmark::State& state) {
  const std::string feet = "0." + std::string(static_cast<std::size_t>(state.range(0)), '0') + "1";
  for (auto _ : state) benchmark::DoNotOptimize(conolux::FeetToMetresText(feet, '.'));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FeetToMetresTextLongDecimals)->RangeMultiplier(8)->Range(1 << 8, 131000)->Complexity();

}  // namespace
