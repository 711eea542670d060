// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a lamp file and computing its figures, on files of about 1 MB
// (the largest real tables are smaller): an IES file and an EULUMDAT file
// with a plane every half degree and a gamma every degree (721 × 181
// intensities), as conolux-calc --lamp does after reading the bytes. Also
// the intensity lookup a room's grid makes for each point and lamp.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "lamp/figures.h"
#include "lamp/lamp_file.h"
#include "lamp/photometry.h"

namespace {

using namespace conolux::lamp;

// An intensity that varies with both angles, written with a few decimals
// as makers write them.
double Candela(int plane, int gamma) {
  const double across = (plane % 180) / 180.0;
  return gamma > 120 ? 0 : 2000.0 * (1 - gamma / 121.0) * (0.6 + 0.4 * across) + plane % 7;
}

std::string LargeIes() {
  std::string text = "IESNA:LM-63-2002\n[LUMINAIRE] Banco de pruebas\nTILT=NONE\n";
  text += "1 -1 1 181 721 1 2 0 0 0\n1 1 50\n";
  char value[32];
  for (int g = 0; g <= 180; ++g) text += std::to_string(g) + (g % 10 == 9 ? "\n" : " ");
  text += "\n";
  for (int p = 0; p <= 720; ++p) {
    std::snprintf(value, sizeof value, "%.1f%s", p * 0.5, p % 10 == 9 ? "\n" : " ");
    text += value;
  }
  text += "\n";
  for (int p = 0; p <= 720; ++p) {
    for (int g = 0; g <= 180; ++g) {
      std::snprintf(value, sizeof value, "%.4f%s", Candela(p, g), g % 10 == 9 ? "\n" : " ");
      text += value;
    }
    text += "\n";
  }
  return text;
}

std::string LargeEulumdat() {
  std::string text = "Banco\n1\n0\n720\n0.5\n181\n1\ninforme\nBanco de pruebas\n1\nb.ldt\n2026\n";
  for (int i = 0; i < 9; ++i) text += "0\n";
  text += "100\n100\n1\n0\n1\n1\nLED\n5000\n3000\n80\n40\n";
  for (int i = 0; i < 10; ++i) text += "0.5\n";
  char value[32];
  for (int p = 0; p < 720; ++p) {
    std::snprintf(value, sizeof value, "%.1f\n", p * 0.5);
    text += value;
  }
  for (int g = 0; g <= 180; ++g) text += std::to_string(g) + "\n";
  for (int p = 0; p < 720; ++p) {
    for (int g = 0; g <= 180; ++g) {
      std::snprintf(value, sizeof value, "%.4f\n", Candela(p, g) / 5);
      text += value;
    }
  }
  return text;
}

void ReadAndFigures(benchmark::State& state, const std::string& name, const std::string& text) {
  for (auto _ : state) {
    const Figures figures = ComputeFigures(ReadPhotometry(name, text));
    benchmark::DoNotOptimize(figures.flux);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["file_bytes"] = static_cast<double>(text.size());
}

void BM_IesReadAndFigures(benchmark::State& state) { ReadAndFigures(state, "b.ies", LargeIes()); }
BENCHMARK(BM_IesReadAndFigures)->Unit(benchmark::kMillisecond);

void BM_EulumdatReadAndFigures(benchmark::State& state) {
  ReadAndFigures(state, "b.ldt", LargeEulumdat());
}
BENCHMARK(BM_EulumdatReadAndFigures)->Unit(benchmark::kMillisecond);

void BM_IesReadOnly(benchmark::State& state) {
  const std::string text = LargeIes();
  for (auto _ : state) benchmark::DoNotOptimize(ReadPhotometry("b.ies", text).candelas.data());
}
BENCHMARK(BM_IesReadOnly)->Unit(benchmark::kMillisecond);

// One lookup as a room's grid makes it, spread over every direction.
void BM_Intensity(benchmark::State& state) {
  const Photometry photometry = ReadPhotometry("b.ies", LargeIes());
  double c = 0, gamma = 0, sum = 0;
  for (auto _ : state) {
    sum += Intensity(photometry, c, gamma);
    c += 7.31;
    gamma += 3.17;
    if (c >= 360) c -= 360;
    if (gamma >= 180) gamma -= 180;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Intensity);

}  // namespace
