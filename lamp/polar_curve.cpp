// SPDX-License-Identifier: GPL-3.0-or-later
// The curve is drawn as a datasheet draws it: the centre is the luminaire,
// gamma 0 (the nadir) straight down, 90 degrees to the sides, 180 up; the
// plane C0 on the right and C180 on the left, C90 right and C270 left for
// the second curve. The radius is the intensity, on a scale of round steps
// (1, 2, 2.5 or 5 times a power of ten) whose circles are labelled in cd.
#include "lamp/polar_curve.h"

#include <cstdio>
#include <string>
#include <vector>

#include "calc/double_functions.h"
#include "calc/result_number.h"

namespace conolux::lamp {
namespace {

namespace cr = correctly_rounded;

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kRadiansPerDegree = kPi / 180;
constexpr double kSize = 560, kCentreX = 280, kCentreY = 300, kRadius = 200;
constexpr double kStep = 0.5;  // degrees between the curve's points

std::string Pixels(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters have no place in XML text.
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
  }
  return out;
}

// The scale's step: 1, 2, 2.5 or 5 times a power of ten, making 3 to 5
// circles up to the peak.
double RingStep(double peak) {
  double power = 1;
  while (power * 10 <= peak / 4) power *= 10;
  while (power > peak / 4 && power > 1e-6) power /= 10;
  for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (factor * power * 5 >= peak) return factor * power;
  }
  return 10 * power;
}

std::string RingLabel(double value, char separator) {
  if (value >= 1 && value < 1e15 && value == static_cast<double>(static_cast<long long>(value))) {
    return std::to_string(static_cast<long long>(value));
  }
  return FormatResultNumber(value, kPatternSide, separator);
}

// A long name cut to fit the width, never inside a UTF-8 character.
std::string Shortened(const std::string& text) {
  constexpr std::size_t kLongest = 52;
  if (text.size() <= kLongest) return text;
  std::size_t cut = kLongest - 3;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

struct Point {
  double x, y;
};

// The point at `gamma` degrees and `radius` pixels; `left` for C180 and C270.
Point At(double gamma, double radius, bool left) {
  const double angle = gamma * kRadiansPerDegree;
  const double across = radius * cr::Sin(angle), down = radius * cr::Cos(angle);
  return {left ? kCentreX - across : kCentreX + across, kCentreY + down};
}

std::string Curve(const Photometry& photometry, double c, double scale, const char* colour,
                  const char* dash) {
  std::string path = "<path d=\"";
  const int points = static_cast<int>(180 / kStep);
  for (int side = 0; side < 2; ++side) {
    for (int k = 0; k <= points; ++k) {
      const double gamma = side == 0 ? k * kStep : 180 - k * kStep;
      const double value = Intensity(photometry, side == 0 ? c : c + 180, gamma);
      const Point p = At(gamma, value * scale, side == 1);
      path += (side == 0 && k == 0 ? "M" : " L") + Pixels(p.x) + "," + Pixels(p.y);
    }
  }
  return path + " Z\" fill=\"" + colour + "\" fill-opacity=\"0.12\" stroke=\"" + colour +
         "\" stroke-width=\"2.5\"" + dash + "/>\n";
}

}  // namespace

std::string PolarCurveSvg(const Photometry& photometry, const Figures& figures, char separator) {
  const double step = figures.peak > 0 ? RingStep(figures.peak) : 1;
  int rings = 1;
  while (rings * step < figures.peak) ++rings;
  const double scale = kRadius / (rings * step);  // pixels per cd

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Pixels(kSize) + "\" height=\"" +
         Pixels(kSize + 40) + "\" viewBox=\"0 0 " + Pixels(kSize) + " " + Pixels(kSize + 40) +
         "\" role=\"img\" aria-label=\"Curva polar de intensidad\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg += "<g font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\" fill=\"#1a1a1a\">\n";
  const std::string title = photometry.name.empty() ? "Curva polar" : "Curva polar: " + photometry.name;
  svg += "<text x=\"20\" y=\"30\" font-size=\"16\" font-weight=\"bold\">" + Escaped(Shortened(title)) +
         "</text>\n";
  svg += "<text x=\"20\" y=\"52\" font-size=\"13\" fill=\"#555555\">Intensidad en cd; nadir abajo</text>\n";

  // Circles with their values, and the spokes every 30 degrees.
  for (int i = 1; i <= rings; ++i) {
    const double r = i * step * scale;
    svg += "<circle cx=\"" + Pixels(kCentreX) + "\" cy=\"" + Pixels(kCentreY) + "\" r=\"" +
           Pixels(r) + "\" fill=\"none\" stroke=\"#cccccc\" stroke-width=\"1\"/>\n";
    // Labelled upwards, where a luminaire that lights downwards leaves room,
    // just inside each circle.
    svg += "<text x=\"" + Pixels(kCentreX + 6) + "\" y=\"" + Pixels(kCentreY - r + 13) +
           "\" font-size=\"11\" fill=\"#666666\">" + Escaped(RingLabel(i * step, separator)) +
           "</text>\n";
  }
  for (int degrees = 0; degrees <= 180; degrees += 30) {
    for (const bool left : {false, true}) {
      if (left && (degrees == 0 || degrees == 180)) continue;
      const Point end = At(degrees, kRadius, left);
      svg += "<line x1=\"" + Pixels(kCentreX) + "\" y1=\"" + Pixels(kCentreY) + "\" x2=\"" +
             Pixels(end.x) + "\" y2=\"" + Pixels(end.y) +
             "\" stroke=\"#dddddd\" stroke-width=\"1\"/>\n";
      const Point label = At(degrees, kRadius + 16, left);
      svg += "<text x=\"" + Pixels(label.x) + "\" y=\"" + Pixels(label.y + 4) +
             "\" font-size=\"12\" text-anchor=\"middle\" fill=\"#666666\">" +
             std::to_string(degrees) + "\u00B0</text>\n";
    }
  }

  // The beam angle in the C0-C180 plane: its two edges from the centre.
  const double half = figures.c0c180.beam / 2;
  if (half > 0) {
    for (const bool left : {false, true}) {
      const Point end = At(half, kRadius, left);
      svg += "<line x1=\"" + Pixels(kCentreX) + "\" y1=\"" + Pixels(kCentreY) + "\" x2=\"" +
             Pixels(end.x) + "\" y2=\"" + Pixels(end.y) +
             "\" stroke=\"#d9a400\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>\n";
    }
  }
  const bool second = !figures.rotationallySymmetric;
  if (second) svg += Curve(photometry, 90, scale, "#1f5fbf", " stroke-dasharray=\"8 5\"");
  svg += Curve(photometry, 0, scale, "#c0392b", "");

  // The legend under the picture.
  const double y = kSize - 8;
  svg += "<line x1=\"20\" y1=\"" + Pixels(y) + "\" x2=\"50\" y2=\"" + Pixels(y) +
         "\" stroke=\"#c0392b\" stroke-width=\"2.5\"/>\n";
  svg += "<text x=\"56\" y=\"" + Pixels(y + 4) + "\" font-size=\"13\">C0\u2013C180</text>\n";
  if (second) {
    svg += "<line x1=\"150\" y1=\"" + Pixels(y) + "\" x2=\"180\" y2=\"" + Pixels(y) +
           "\" stroke=\"#1f5fbf\" stroke-width=\"2.5\" stroke-dasharray=\"8 5\"/>\n";
    svg += "<text x=\"186\" y=\"" + Pixels(y + 4) + "\" font-size=\"13\">C90\u2013C270</text>\n";
  }
  svg += "<line x1=\"20\" y1=\"" + Pixels(y + 24) + "\" x2=\"50\" y2=\"" + Pixels(y + 24) +
         "\" stroke=\"#d9a400\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>\n";
  svg += "<text x=\"56\" y=\"" + Pixels(y + 28) + "\" font-size=\"13\">apertura " +
         Escaped(FormatResultNumber(figures.c0c180.beam, kPatternThreeDecimals, separator)) +
         "\u00B0 (50 % del pico " +
         Escaped(FormatResultNumber(figures.peak, kPatternThreeDecimals, separator)) +
         " cd)</text>\n";
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace conolux::lamp
