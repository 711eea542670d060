// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a luminaire, computed from its Photometry alone: the
// numbers a catalogue gives and a lighting designer checks first.
#pragma once

#include "lamp/photometry.h"

namespace conolux::lamp {

// The angles of one vertical plane through the nadir (C0-C180 or
// C90-C270), in degrees: each is the sum of the two half-planes' angles at
// which the intensity, going out from the nadir, first falls to the share
// of the peak (50 % for the beam, 10 % for the field) after having been
// above it; a half-plane never above it adds 0, one still above it at the
// table's last gamma adds that gamma (the intensity is 0 beyond).
struct PlaneAngles {
  double beam = 0, field = 0;
};

struct Figures {
  // The intensity integrated over the sphere, the table read as
  // Intensity() reads it: lm.
  double flux = 0;
  double peak = 0;   // the largest intensity: cd
  double nadir = 0;  // the intensity straight down, in plane C0: cd
  PlaneAngles c0c180, c90c270;
  // Every plane the same: the C90-C270 angles add nothing.
  bool rotationallySymmetric = true;
};

//   A table with I = 1000 cos gamma (gamma to 90, every degree) gives
//   flux ~ 1000 pi = 3141.6 lm, peak 1000, beam 120 and field 168.5.
Figures ComputeFigures(const Photometry& photometry);

// The illuminance under the luminaire at `distance` metres: nadir / d² (lx).
double CentreLux(const Figures& figures, double distance);

// The diameter of the beam (by the C0-C180 beam angle) at `distance`:
// 2 d tan(beam / 2), correctly rounded; infinite from 180 degrees up.
double BeamDiameter(double beamDegrees, double distance);

}  // namespace conolux::lamp
