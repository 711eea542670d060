// SPDX-License-Identifier: GPL-3.0-or-later
// A luminaire's intensity table, whatever file it came from: the one value
// the readers make and everything else (the figures, the polar curve, a
// room's grid) reads.
//
// Angles are degrees in the C-gamma system: gamma from the nadir (0,
// straight down) to the zenith (180); C the plane about the vertical axis,
// C0 along the luminaire's length, C90 across it, counter-clockwise seen
// from above. Intensities are candelas.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace conolux::lamp {

// What a file gives of the planes; the rest follow from it.
enum class Symmetry {
  None,          // every plane, C0 up to below C360
  Rotational,    // one plane stands for all
  AboutC0C180,   // C0 .. C180 given; I(C) = I(360 - C)
  AboutC90C270,  // C90 .. C270 given; I(C) = I(180 - C)
  Quadrants,     // C0 .. C90 given; both of the above
};

struct Photometry {
  std::string name;  // the luminaire as the file names it; may be empty
  // Ascending, in [0, 360) once expanded; a single plane means the light is
  // the same in every plane.
  std::vector<double> planes;
  std::vector<double> gammas;    // ascending, in [0, 180]
  std::vector<double> candelas;  // plane by plane, gammas.size() each

  double At(std::size_t plane, std::size_t gamma) const {
    return candelas[plane * gammas.size() + gamma];
  }
};

// The full table from the planes a file gives under `symmetry`: mirrored
// planes added, a plane at 360 dropped (it is C0), planes sorted. The
// arguments must already be checked (ascending angles, the range the
// symmetry names, candelas.size() == planes.size() × gammas.size()).
Photometry Expand(std::string name, const std::vector<double>& planes,
                  std::vector<double> gammas, const std::vector<double>& candelas,
                  Symmetry symmetry);

// I(C, gamma) in cd: linear in gamma between the table's angles, linear in
// C between its planes (from the last plane round to the first), 0 beyond
// the gammas the table covers. C is taken modulo 360; gamma outside
// [0, 180] is folded back into it.
//   Intensity(p, 30, 10) for planes {0, 90}, gammas {0, 20} and candelas
//   {100, 60, 200, 0}: C0 gives 80, C90 gives 100, so 80 + (30/90)·20 = 86.667
double Intensity(const Photometry& photometry, double c, double gamma);

// I(C, gamma) for a plane given by its index: linear in gamma only.
double IntensityInPlane(const Photometry& photometry, std::size_t plane, double gamma);

}  // namespace conolux::lamp
