// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target over the lamp file readers. The first byte picks the
// reader (even: IES, odd: EULUMDAT), the rest is the file's text. A file
// either fails with a LampFileError (any other exception, a crash, a leak
// or undefined behaviour is a finding) or gives a table whose figures hold
// together:
//   - the table is consistent: planes ascending in [0, 360), gammas
//     ascending in [0, 180], planes × gammas finite intensities, none
//     negative;
//   - the peak is the largest intensity, and no intensity read between the
//     table's angles exceeds it (the interpolation never overshoots);
//   - the flux is finite and not negative, the angles within [0, 360];
//   - the polar curve is made without failing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lamp/figures.h"
#include "lamp/lamp_file.h"
#include "lamp/photometry.h"
#include "lamp/polar_curve.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckTable(const conolux::lamp::Photometry& p) {
  Check(!p.planes.empty() && !p.gammas.empty());
  Check(p.candelas.size() == p.planes.size() * p.gammas.size());
  for (std::size_t i = 0; i < p.planes.size(); ++i) {
    Check(p.planes[i] >= 0 && p.planes[i] < 360);
    if (i > 0) Check(p.planes[i] > p.planes[i - 1]);
  }
  for (std::size_t i = 0; i < p.gammas.size(); ++i) {
    Check(p.gammas[i] >= 0 && p.gammas[i] <= 180);
    if (i > 0) Check(p.gammas[i] > p.gammas[i - 1]);
  }
  for (const double c : p.candelas) Check(std::isfinite(c) && c >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace conolux::lamp;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  Photometry photometry;
  try {
    photometry = (data[0] & 1) ? ReadEulumdat("fuzz.ldt", text) : ReadIes("fuzz.ies", text);
  } catch (const LampFileError&) {
    return 0;
  }
  CheckTable(photometry);
  const Figures figures = ComputeFigures(photometry);
  double largest = 0;
  for (const double c : photometry.candelas) largest = std::fmax(largest, c);
  Check(figures.peak == largest);
  Check(std::isfinite(figures.flux) || figures.peak > 1e300);
  Check(!(figures.flux < 0));
  for (const double angle : {figures.c0c180.beam, figures.c0c180.field, figures.c90c270.beam,
                             figures.c90c270.field}) {
    Check(angle >= 0 && angle <= 360);
  }
  // A few directions between the table's angles, taken from the input.
  for (std::size_t i = 0; i + 1 < size && i < 16; i += 2) {
    const double c = data[i] * (360.0 / 256), gamma = data[i + 1] * (180.0 / 256);
    const double value = Intensity(photometry, c, gamma);
    Check(value >= 0 && value <= largest * (1 + 1e-12));
  }
  if (photometry.candelas.size() <= 4096) PolarCurveSvg(photometry, figures, ',');
  return 0;
}
