// SPDX-License-Identifier: GPL-3.0-or-later
// The polar curve of a luminaire, the picture every datasheet carries: the
// intensity in the planes C0-C180 and C90-C270 drawn around the luminaire,
// nadir down, with labelled circles in cd and the beam angle marked.
#pragma once

#include <string>

#include "lamp/figures.h"
#include "lamp/photometry.h"

namespace conolux::lamp {

// The picture as an SVG document (UTF-8, Spanish labels), numbers in it
// with `separator`. A pure function: the caller writes it where it wants.
std::string PolarCurveSvg(const Photometry& photometry, const Figures& figures, char separator);

}  // namespace conolux::lamp
