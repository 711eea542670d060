// SPDX-License-Identifier: GPL-3.0-or-later
#include "room/plan_svg.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calc/result_number.h"
#include "room/room_error.h"

namespace conolux::room {
namespace {

// The drawing's frame, in pixels.
constexpr double kWidth = 760;
constexpr double kPlanLeft = 20, kPlanTop = 96;
constexpr double kPlanMaxWidth = 560, kPlanMaxHeight = 520;
constexpr double kLegendLeft = 610, kLegendBarWidth = 22;
constexpr double kMinLegendHeight = 200;

// The colour ramp, from the least lux to the most: dark blue, teal, green,
// yellow; readable in grey too, darkest to lightest.
struct Rgb {
  double r, g, b;
};
constexpr Rgb kRamp[] = {{44, 62, 140}, {31, 158, 137}, {108, 206, 89}, {253, 231, 37}};
constexpr int kRampStops = 4;

std::string Hex(const Rgb& colour) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (const double channel : {colour.r, colour.g, colour.b}) {
    const long value = std::clamp(std::lround(channel), 0L, 255L);
    text += kDigits[value >> 4];
    text += kDigits[value & 15];
  }
  return text;
}

// The ramp's colour at `t` from 0 to 1.
Rgb RampAt(double t) {
  t = std::clamp(t, 0.0, 1.0) * (kRampStops - 1);
  const int stop = std::min(static_cast<int>(t), kRampStops - 2);
  const double f = t - stop;
  const Rgb& a = kRamp[stop];
  const Rgb& b = kRamp[stop + 1];
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

// A coordinate to a tenth of a pixel, written without printf so that every
// build writes the same bytes.
std::string Pixels(double value) {
  const long long tenths = std::llround(value * 10);
  const long long whole = (tenths < 0 ? -tenths : tenths) / 10;
  std::string text = (tenths < 0 ? "-" : "") + std::to_string(whole);
  if (const long long tenth = (tenths < 0 ? -tenths : tenths) % 10) {
    text += '.';
    text += static_cast<char>('0' + tenth);
  }
  return text;
}

// XML text: numbers may carry any punctuation as their separator, '&' and '<'
// included.
std::string Xml(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A number to at most `decimals` decimals without trailing zeros, rounded as
// every result is: Short(2.8, 2, ',') -> "2,8", Short(553.14, 0, '.') -> "553".
std::string Short(double value, int decimals, char separator) {
  std::string text = FormatResultNumber(value, DisplayPattern{0, decimals}, separator);
  if (!text.empty() && text.back() == separator) text.pop_back();
  return text;
}

std::string Rect(double x, double y, double w, double h, const std::string& attributes) {
  return "<rect x=\"" + Pixels(x) + "\" y=\"" + Pixels(y) + "\" width=\"" + Pixels(w) +
         "\" height=\"" + Pixels(h) + "\" " + attributes + "/>\n";
}

std::string Text(double x, double y, const std::string& attributes, const std::string& text) {
  return "<text x=\"" + Pixels(x) + "\" y=\"" + Pixels(y) + "\" " + attributes + ">" + text +
         "</text>\n";
}

}  // namespace

void CheckPlanFits(const PointGrid& points) {
  if (static_cast<double>(points.pointsAlong) * points.pointsAcross > kMaxPlanPoints) {
    throw RoomError("the plan draws at most 40000 points; this grid has more");
  }
}

std::string GridPlanSvg(const GridAnswer& answer, std::string_view lamp, char separator) {
  const GridInput& input = answer.input;
  const int along = answer.points.pointsAlong, across = answer.points.pointsAcross;
  CheckPlanFits(answer.points);
  const double scale = std::min(kPlanMaxWidth / input.length, kPlanMaxHeight / input.width);
  const double planWidth = input.length * scale, planHeight = input.width * scale;
  const double legendHeight = std::max(kMinLegendHeight, std::min(planHeight, 320.0));
  const double height = kPlanTop + std::max(planHeight, legendHeight + 96) + 44;
  const double spread = answer.most - answer.least;
  const auto shade = [&](double lux) { return spread > 0 ? (lux - answer.least) / spread : 0.5; };
  const auto lx = [&](double lux) { return Xml(Short(lux, 0, separator)) + " lx"; };

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Pixels(kWidth) + "\" height=\"" +
         Pixels(height) + "\" viewBox=\"0 0 " + Pixels(kWidth) + " " + Pixels(height) + "\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg += "<g font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\" fill=\"#1a1a1a\">\n";
  svg += Text(20, 32, "font-size=\"20\" font-weight=\"bold\"",
              "Cuadr\u00EDcula de " + std::to_string(input.lampsAlong) + " \u00D7 " +
                  std::to_string(input.lampsAcross) + " l\u00E1mparas: " + Xml(lamp));
  svg += Text(20, 56, "font-size=\"13\" fill=\"#555555\"",
              "Local de " + Xml(Short(input.length, 2, separator)) + " \u00D7 " +
                  Xml(Short(input.width, 2, separator)) + " m, l\u00E1mparas a " +
                  Xml(Short(input.height, 2, separator)) + " m, plano de trabajo a " +
                  Xml(Short(input.workPlane, 2, separator)) + " m; luz directa \u00D7 FM " +
                  Xml(Short(input.maintenance, 2, separator)));
  svg += Text(20, 78, "font-size=\"13\" fill=\"#555555\"",
              std::to_string(along) + " \u00D7 " + std::to_string(across) + " puntos: media " +
                  lx(answer.mean) + ", m\u00EDnimo " + lx(answer.least) + ", U\u2080 " +
                  Xml(Fixed3(answer.uniformity, separator)));

  // The room, its unmeasured band at the walls, and one cell per point.
  svg += Rect(kPlanLeft, kPlanTop, planWidth, planHeight,
              "fill=\"#e6e6e6\" stroke=\"#1a1a1a\" stroke-width=\"2\"");
  const double zoneLeft = kPlanLeft + kWallBand * scale, zoneTop = kPlanTop + kWallBand * scale;
  const double cellWidth = (input.length - 2 * kWallBand) * scale / along;
  const double cellHeight = (input.width - 2 * kWallBand) * scale / across;
  const bool labelled = cellWidth >= 36 && cellHeight >= 16;
  svg += "<g stroke=\"#ffffff\" stroke-width=\"0.5\">\n";
  for (int j = 0; j < across; ++j) {
    for (int i = 0; i < along; ++i) {
      const double lux = answer.lux[static_cast<std::size_t>(j) * along + i];
      svg += Rect(zoneLeft + cellWidth * i, zoneTop + cellHeight * j, cellWidth, cellHeight,
                  "fill=\"" + Hex(RampAt(shade(lux))) + "\"");
    }
  }
  svg += "</g>\n";

  // The lamps: dark rings with a white rim, seen on every colour, smaller
  // where they crowd together; drawn under the values so that none is hidden.
  const double spacing = std::min(planWidth / input.lampsAlong, planHeight / input.lampsAcross);
  const double radius = std::clamp(spacing * 0.22, 1.5, 7.0);
  for (const char* ring :
       {"stroke=\"#ffffff\" stroke-width=\"4\"", "stroke=\"#1a1a1a\" stroke-width=\"2\""}) {
    svg += std::string("<g fill=\"none\" ") + ring + ">\n";
    for (const double y : answer.lampY) {
      for (const double x : answer.lampX) {
        svg += "<circle cx=\"" + Pixels(kPlanLeft + x * scale) + "\" cy=\"" +
               Pixels(kPlanTop + y * scale) + "\" r=\"" + Pixels(radius) + "\"/>\n";
      }
    }
    svg += "</g>\n";
  }
  if (labelled) {
    svg += "<g font-size=\"11\" text-anchor=\"middle\">\n";
    for (int j = 0; j < across; ++j) {
      for (int i = 0; i < along; ++i) {
        const double lux = answer.lux[static_cast<std::size_t>(j) * along + i];
        svg += Text(zoneLeft + cellWidth * (i + 0.5), zoneTop + cellHeight * (j + 0.5) + 4,
                    shade(lux) < 0.45 ? "fill=\"#ffffff\"" : "fill=\"#1a1a1a\"",
                    Xml(Short(lux, 0, separator)));
      }
    }
    svg += "</g>\n";
  }

  // The legend: the ramp from the most lux at the top to the least.
  const double barTop = kPlanTop + 20;
  svg += Text(kLegendLeft, kPlanTop + 8, "font-size=\"13\" font-weight=\"bold\"", "Lux");
  svg += "<defs><linearGradient id=\"ramp\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">";
  for (int stop = 0; stop < kRampStops; ++stop) {
    svg += "<stop offset=\"" + Pixels(100.0 * stop / (kRampStops - 1)) + "%\" stop-color=\"" +
           Hex(kRamp[stop]) + "\"/>";
  }
  svg += "</linearGradient></defs>\n";
  svg += Rect(kLegendLeft, barTop, kLegendBarWidth, legendHeight,
              "fill=\"url(#ramp)\" stroke=\"#1a1a1a\" stroke-width=\"1\"");
  const auto mark = [&](double lux, const std::string& name) {
    const double y = barTop + legendHeight * (1 - shade(lux));
    svg += "<line x1=\"" + Pixels(kLegendLeft + kLegendBarWidth) + "\" y1=\"" + Pixels(y) +
           "\" x2=\"" + Pixels(kLegendLeft + kLegendBarWidth + 6) + "\" y2=\"" + Pixels(y) +
           "\" stroke=\"#1a1a1a\" stroke-width=\"1\"/>\n";
    svg += Text(kLegendLeft + kLegendBarWidth + 9, y + 4, "font-size=\"12\"", name + " " + lx(lux));
  };
  if (spread > 0) {
    mark(answer.most, "m\u00E1x.");
    // The mean only where its label clears the two ends' labels.
    const double meanY = legendHeight * (1 - shade(answer.mean));
    if (meanY >= 16 && meanY <= legendHeight - 16) mark(answer.mean, "media");
    mark(answer.least, "m\u00EDn.");
  } else {
    mark(answer.mean, "todos");
  }
  const double keyTop = barTop + legendHeight + 28;
  svg += "<circle cx=\"" + Pixels(kLegendLeft + 8) + "\" cy=\"" + Pixels(keyTop) +
         "\" r=\"6\" fill=\"none\" stroke=\"#1a1a1a\" stroke-width=\"2\"/>\n";
  svg += Text(kLegendLeft + 20, keyTop + 4, "font-size=\"12\"", "l\u00E1mpara");
  svg += Rect(kLegendLeft + 2, keyTop + 16, 12, 12, "fill=\"#e6e6e6\" stroke=\"#1a1a1a\"");
  svg += Text(kLegendLeft + 20, keyTop + 26, "font-size=\"12\"",
              "sin medir: " + Xml(Short(kWallBand, 1, separator)) + " m");
  svg += Text(kLegendLeft + 20, keyTop + 41, "font-size=\"12\"", "junto a las paredes");

  svg += Text(20, height - 16, "font-size=\"12\" fill=\"#555555\"",
              "Cada celda tiene el color de los lux de su centro. Sin la luz que rebota en "
              "techo y paredes.");
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace conolux::room
