// SPDX-License-Identifier: GPL-3.0-or-later
#include "lamp/photometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace conolux::lamp {
namespace {

struct Plane {
  double angle;
  std::size_t source;  // index of the given plane whose intensities it takes
};

// C folded into [0, 360).
double Folded(double c) {
  c = std::fmod(c, 360.0);  // exact
  if (c < 0) c += 360;
  return c >= 360 ? 0 : c;
}

}  // namespace

Photometry Expand(std::string name, const std::vector<double>& planes, std::vector<double> gammas,
                  const std::vector<double>& candelas, Symmetry symmetry) {
  std::vector<Plane> full;
  const auto add = [&](double angle, std::size_t source) {
    full.push_back({Folded(angle), source});
  };
  for (std::size_t i = 0; i < planes.size(); ++i) {
    const double c = planes[i];
    add(c, i);
    switch (symmetry) {
      case Symmetry::None:
      case Symmetry::Rotational: break;
      case Symmetry::AboutC0C180: add(360 - c, i); break;
      case Symmetry::AboutC90C270: add(180 - c, i); break;
      case Symmetry::Quadrants:
        add(180 - c, i);
        add(180 + c, i);
        add(360 - c, i);
        break;
    }
  }
  if (symmetry == Symmetry::Rotational) full.resize(1);
  // Sorted by angle; a mirrored plane that falls on a given one (C0, C180,
  // C360 as C0) leaves the given one, which comes first among equals.
  std::stable_sort(full.begin(), full.end(),
                   [](const Plane& a, const Plane& b) { return a.angle < b.angle; });
  full.erase(std::unique(full.begin(), full.end(),
                         [](const Plane& a, const Plane& b) { return a.angle == b.angle; }),
             full.end());

  Photometry photometry;
  photometry.name = std::move(name);
  const std::size_t count = gammas.size();
  photometry.gammas = std::move(gammas);
  photometry.planes.reserve(full.size());
  photometry.candelas.reserve(full.size() * count);
  for (const Plane& plane : full) {
    photometry.planes.push_back(plane.angle);
    const auto first = candelas.begin() + static_cast<std::ptrdiff_t>(plane.source * count);
    photometry.candelas.insert(photometry.candelas.end(), first,
                               first + static_cast<std::ptrdiff_t>(count));
  }
  return photometry;
}

double IntensityInPlane(const Photometry& photometry, std::size_t plane, double gamma) {
  const std::vector<double>& gammas = photometry.gammas;
  if (gammas.empty() || !(gamma >= gammas.front() && gamma <= gammas.back())) return 0;
  // The first angle above gamma; gamma lies in [gammas[i - 1], gammas[i]].
  const std::size_t i = static_cast<std::size_t>(
      std::upper_bound(gammas.begin(), gammas.end(), gamma) - gammas.begin());
  if (i == gammas.size()) return photometry.At(plane, i - 1);
  const double g0 = gammas[i - 1], g1 = gammas[i];
  const double i0 = photometry.At(plane, i - 1), i1 = photometry.At(plane, i);
  return i0 + (i1 - i0) * ((gamma - g0) / (g1 - g0));
}

double Intensity(const Photometry& photometry, double c, double gamma) {
  if (!std::isfinite(c) || !std::isfinite(gamma)) return 0;
  if (!(gamma >= 0 && gamma <= 180)) {  // folding costs a division: only when needed
    gamma = std::fabs(std::fmod(gamma, 360.0));
    if (gamma > 180) gamma = 360 - gamma;
  }
  const std::vector<double>& planes = photometry.planes;
  if (planes.size() <= 1) return planes.empty() ? 0 : IntensityInPlane(photometry, 0, gamma);
  if (!(c >= 0 && c < 360)) c = Folded(c);
  // Between plane j - 1 and plane j, where plane `size` is the first plane
  // again, 360 degrees on.
  const std::size_t j = static_cast<std::size_t>(
      std::upper_bound(planes.begin(), planes.end(), c) - planes.begin());
  std::size_t below, above;
  double c0, c1;
  if (j == 0) {  // before the first plane: from the last one, 360 back
    below = planes.size() - 1, above = 0;
    c0 = planes.back() - 360, c1 = planes.front();
  } else if (j == planes.size()) {
    below = planes.size() - 1, above = 0;
    c0 = planes.back(), c1 = planes.front() + 360;
  } else {
    below = j - 1, above = j;
    c0 = planes[below], c1 = planes[above];
  }
  const double i0 = IntensityInPlane(photometry, below, gamma);
  if (c == c0) return i0;
  const double i1 = IntensityInPlane(photometry, above, gamma);
  return i0 + (i1 - i0) * ((c - c0) / (c1 - c0));
}

}  // namespace conolux::lamp
