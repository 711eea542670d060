// SPDX-License-Identifier: GPL-3.0-or-later
// The grid of lamps: 20 × 20 luminaires of a lamp file over a 30 × 30 m
// room, the size of a sports hall or an open-plan floor, from the file's
// text to the printed lines; beside it the uniform cone, and the plan.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "lamp/lamp_file.h"
#include "room/grid.h"
#include "room/plan_svg.h"

namespace {

// An IES file with 24 planes of 19 angles each, wider across the luminaire
// (C90) than along it, as a linear luminaire's.
std::string LinearLuminaireFile() {
  std::string text =
      "IESNA:LM-63-2002\n[LUMINAIRE] Lineal\nTILT=NONE\n1 -1 1 19 24 1 2 0 0 0\n1 1 40\n";
  for (int g = 0; g <= 90; g += 5) text += std::to_string(g) + " ";
  text += "\n";
  for (int c = 0; c < 360; c += 15) text += std::to_string(c) + " ";
  text += "\n";
  for (int c = 0; c < 360; c += 15) {
    for (int g = 0; g <= 90; g += 5) {
      const double candelas = 1000 * std::cos(g * 3.141592653589793 / 180) *
                              (1 - 0.3 * std::cos(2 * c * 3.141592653589793 / 180));
      text += std::to_string(candelas) + " ";
    }
    text += "\n";
  }
  return text;
}

const conolux::room::GridInput kHall{30, 30, 3.8, 20, 20, 0.8, 0.8};

void BM_GridOfLampFile(benchmark::State& state) {
  const std::string file = LinearLuminaireFile();
  for (auto _ : state) {
    const auto luminaire = conolux::lamp::ReadPhotometry("lineal.ies", file);
    const auto answer = conolux::room::LightGrid(kHall, luminaire);
    benchmark::DoNotOptimize(conolux::room::GridTexts(answer, '.'));
  }
}
BENCHMARK(BM_GridOfLampFile)->Unit(benchmark::kMillisecond);

void BM_GridOfCones(benchmark::State& state) {
  for (auto _ : state) {
    const auto cone = conolux::room::ReadCone("4000", "120", '.');
    const auto answer = conolux::room::LightGrid(kHall, cone);
    benchmark::DoNotOptimize(conolux::room::GridTexts(answer, '.'));
  }
}
BENCHMARK(BM_GridOfCones)->Unit(benchmark::kMillisecond);

void BM_GridPlan(benchmark::State& state) {
  const auto answer = conolux::room::LightGrid(
      kHall, conolux::lamp::ReadPhotometry("lineal.ies", LinearLuminaireFile()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(conolux::room::GridPlanSvg(answer, "lineal.ies", '.'));
  }
}
BENCHMARK(BM_GridPlan)->Unit(benchmark::kMillisecond);

}  // namespace
