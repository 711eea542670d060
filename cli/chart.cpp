// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/entry_number.h"
#include "calc/exception.h"
#include "calc/illumination.h"
#include "cli/output.h"
#include "cli/replace_file.h"

namespace conolux::cli {
namespace {

struct Row {
  int metres;
  std::string diameter, lux;  // the texts single mode prints
};

// XML text: the entries are numbers, but the decimal separator may be any
// punctuation, '&' and '<' included.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string Pixels(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The half-width of a row's line in metres, or -1 when its diameter does not
// show as a finite number (INF, NAN).
double HalfWidth(const Row& row, char separator) {
  try {
    const double diameter = static_cast<double>(ParseEntryNumber(row.diameter, separator));
    return std::isfinite(diameter) ? std::fabs(diameter) / 2 : -1;
  } catch (const Exception&) {
    return -1;
  }
}

// The cone seen from the side, apex at the top: one line across it at each
// distance, labelled with the distance, the diameter and the lux. Drawn to
// scale when the widest circle fits; wider beams are narrowed to fit, which
// the picture says.
std::string Picture(std::string_view flux, std::string_view angle, const std::vector<Row>& rows,
                    char separator) {
  const double rowHeight = rows.size() <= 10 ? 48 : 22;
  const double apexX = 190, apexY = 86, maxHalfWidth = 170;
  const double width = 760, height = apexY + rowHeight * rows.size() + 40;
  double widest = 0;
  for (const Row& row : rows) widest = std::max(widest, HalfWidth(row, separator));
  double scale = rowHeight;  // pixels per metre, both ways
  const bool narrowed = widest * scale > maxHalfWidth;
  if (narrowed) scale = maxHalfWidth / widest;

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Pixels(width) + "\" height=\"" +
         Pixels(height) + "\" viewBox=\"0 0 " + Pixels(width) + " " + Pixels(height) + "\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg += "<g font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\" fill=\"#1a1a1a\">\n";
  svg += "<text x=\"20\" y=\"32\" font-size=\"20\" font-weight=\"bold\">Diagrama del haz: " +
         Escaped(Trimmed(flux)) + " lm, " + Escaped(Trimmed(angle)) + "\u00B0</text>\n";
  svg += std::string("<text x=\"20\" y=\"56\" font-size=\"13\" fill=\"#555555\">") +
         "Di\u00E1metro del c\u00EDrculo iluminado y lux en su centro a cada distancia" +
         (narrowed ? " (cono estrechado para caber)" : "") + "</text>\n";

  // The beam: a filled cone from the apex to the last line.
  const double lastY = apexY + rowHeight * rows.size();
  const double lastHalf = std::max(0.0, HalfWidth(rows.back(), separator)) * scale;
  svg += "<polygon points=\"" + Pixels(apexX) + "," + Pixels(apexY) + " " +
         Pixels(apexX - lastHalf) + "," + Pixels(lastY) + " " + Pixels(apexX + lastHalf) + "," +
         Pixels(lastY) + "\" fill=\"#ffe58a\" stroke=\"#d9a400\" stroke-width=\"1.5\"/>\n";
  svg += "<line x1=\"" + Pixels(apexX) + "\" y1=\"" + Pixels(apexY) + "\" x2=\"" + Pixels(apexX) +
         "\" y2=\"" + Pixels(lastY) +
         "\" stroke=\"#999999\" stroke-width=\"1\" stroke-dasharray=\"4 3\"/>\n";
  svg += "<circle cx=\"" + Pixels(apexX) + "\" cy=\"" + Pixels(apexY) +
         "\" r=\"5\" fill=\"#d9a400\"/>\n";

  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const double y = apexY + rowHeight * (i + 1);
    const double half = HalfWidth(row, separator);
    if (half >= 0) {
      svg += "<line x1=\"" + Pixels(apexX - half * scale) + "\" y1=\"" + Pixels(y) +
             "\" x2=\"" + Pixels(apexX + half * scale) + "\" y2=\"" + Pixels(y) +
             "\" stroke=\"#1a1a1a\" stroke-width=\"2\"/>\n";
    }
    svg += "<line x1=\"" + Pixels(apexX + std::max(half, 0.0) * scale + 4) + "\" y1=\"" +
           Pixels(y) + "\" x2=\"" + Pixels(apexX + maxHalfWidth + 20) + "\" y2=\"" + Pixels(y) +
           "\" stroke=\"#bbbbbb\" stroke-width=\"1\"/>\n";
    svg += "<text x=\"" + Pixels(apexX + maxHalfWidth + 26) + "\" y=\"" + Pixels(y + 5) +
           "\" font-size=\"14\"><tspan font-weight=\"bold\">" + std::to_string(row.metres) +
           " m</tspan>  di\u00E1metro " + Escaped(row.diameter) + " m  \u00B7  " +
           Escaped(row.lux) + " lx</text>\n";
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace

int RunChart(std::string_view flux, std::string_view angle, std::string_view to,
             std::string_view svgPath, char separator) {
  Output out;
  int metres = 5;
  std::vector<Row> rows;
  std::vector<std::string> reports;
  try {
    if (!to.empty()) {
      const Extended last = ParseEntryNumber(to, separator);  // throws EConvertError
      if (!(last >= 1 && last <= kMaxChartMetres) || last != Floor(last)) {
        return Fail("--to takes a whole number of metres from 1 to " +
                    std::to_string(kMaxChartMetres));
      }
      metres = static_cast<int>(last);
    }
    for (int m = 1; m <= metres; ++m) {
      Row row{m, "", ""};
      const std::string distance = std::to_string(m);
      Calculate(
          {flux, angle, distance}, separator,
          [&](ResultField field, std::string_view text) {
            if (field == ResultField::Diameter) row.diameter = text;
            if (field == ResultField::Illuminance) row.lux = text;
          },
          [&](const std::string& report) {
            // Each report once: every distance would repeat the same ones.
            if (std::find(reports.begin(), reports.end(), report) != reports.end()) return;
            reports.push_back(report);
            ReportMathError(out, report);
          });
      rows.push_back(row);
    }
  } catch (const Exception& failure) {
    return ReportStop(out, failure);
  }

  if (!svgPath.empty() && !ReplaceFile(svgPath, Picture(flux, angle, rows, separator))) {
    return kExitFailure;
  }
  out.Append("distancia\tdiametro\tlux\n");
  for (const Row& row : rows) {
    out.Append(std::to_string(row.metres) + "\t" + row.diameter + "\t" + row.lux + "\n");
  }
  return Finish(out, 0);
}

}  // namespace conolux::cli
