// SPDX-License-Identifier: GPL-3.0-or-later
// The flux is integrated exactly for the table as Intensity() reads it:
// linear in C between planes, so the integral over C is a weighted sum of
// the planes (each weighs half the C span to its two neighbours, in
// radians); linear in gamma between angles, so each interval has a closed
// form,
//   integral of (I0 + (I1 - I0)(g - g0)/h) sin g dg from g0 to g0 + h
//     = I0 (cos g0 - cos g1) + (I1 - I0)/h (sin g1 - sin g0 - h cos g1).
// The sines and cosines are correctly rounded, so the flux has the same
// digits on every build.
#include "lamp/figures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "calc/double_functions.h"

namespace conolux::lamp {
namespace {

namespace cr = correctly_rounded;

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kRadiansPerDegree = kPi / 180;

// The half-plane's angle from the nadir at which the intensity first falls
// to `threshold`, having been above it.
double FallAngle(const Photometry& photometry, double c, double threshold) {
  const std::vector<double>& gammas = photometry.gammas;
  // The intensity in this half-plane is linear between the table's
  // angles, so the crossing is found between two of them.
  bool above = false;
  double previousGamma = 0, previous = 0;
  for (std::size_t i = 0; i < gammas.size(); ++i) {
    const double value = Intensity(photometry, c, gammas[i]);
    if (above && value <= threshold) {
      return previousGamma + (previous - threshold) / (previous - value) * (gammas[i] - previousGamma);
    }
    if (value > threshold) above = true;
    previousGamma = gammas[i], previous = value;
  }
  if (!above) return 0;
  // Beyond the last angle the intensity is 0: it falls there, at once.
  return gammas.back();
}

PlaneAngles AnglesOfPlane(const Photometry& photometry, double c, double peak) {
  return {FallAngle(photometry, c, peak / 2) + FallAngle(photometry, c + 180, peak / 2),
          FallAngle(photometry, c, peak / 10) + FallAngle(photometry, c + 180, peak / 10)};
}

}  // namespace

Figures ComputeFigures(const Photometry& photometry) {
  Figures figures;
  const std::vector<double>& gammas = photometry.gammas;
  const std::vector<double>& planes = photometry.planes;
  if (gammas.empty() || planes.empty()) return figures;
  for (const double candela : photometry.candelas) figures.peak = std::max(figures.peak, candela);
  figures.nadir = Intensity(photometry, 0, 0);

  std::vector<double> cosines(gammas.size()), sines(gammas.size());
  for (std::size_t i = 0; i < gammas.size(); ++i) {
    cosines[i] = cr::Cos(gammas[i] * kRadiansPerDegree);
    sines[i] = cr::Sin(gammas[i] * kRadiansPerDegree);
  }
  // Each plane's integral over gamma of I sin gamma.
  const auto planeIntegral = [&](std::size_t plane) {
    double sum = 0;
    for (std::size_t i = 1; i < gammas.size(); ++i) {
      const double h = (gammas[i] - gammas[i - 1]) * kRadiansPerDegree;
      const double i0 = photometry.At(plane, i - 1), i1 = photometry.At(plane, i);
      sum += i0 * (cosines[i - 1] - cosines[i]) +
             (i1 - i0) / h * ((sines[i] - sines[i - 1]) - h * cosines[i]);
    }
    return sum;
  };
  if (planes.size() == 1) {
    figures.flux = 2 * kPi * planeIntegral(0);
  } else {
    const std::size_t n = planes.size();
    for (std::size_t j = 0; j < n; ++j) {
      const double before = j == 0 ? planes[0] + 360 - planes[n - 1] : planes[j] - planes[j - 1];
      const double after = j + 1 == n ? planes[0] + 360 - planes[n - 1] : planes[j + 1] - planes[j];
      figures.flux += (before + after) / 2 * kRadiansPerDegree * planeIntegral(j);
    }
  }

  for (std::size_t j = 1; j < planes.size() && figures.rotationallySymmetric; ++j) {
    for (std::size_t i = 0; i < gammas.size(); ++i) {
      if (photometry.At(j, i) != photometry.At(0, i)) {
        figures.rotationallySymmetric = false;
        break;
      }
    }
  }
  if (figures.peak > 0) {
    figures.c0c180 = AnglesOfPlane(photometry, 0, figures.peak);
    figures.c90c270 = AnglesOfPlane(photometry, 90, figures.peak);
  }
  return figures;
}

double CentreLux(const Figures& figures, double distance) {
  return figures.nadir / (distance * distance);
}

double BeamDiameter(double beamDegrees, double distance) {
  if (!(beamDegrees < 180)) return std::numeric_limits<double>::infinity();
  return 2 * distance * cr::Tan(beamDegrees / 2 * kRadiansPerDegree);
}

}  // namespace conolux::lamp
