// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/room.h"

#include <filesystem>
#include <optional>
#include <string>

#include "calc/exception.h"
#include "cli/output.h"
#include "cli/replace_file.h"
#include "lamp/lamp_file.h"
#include "room/aim.h"
#include "room/entries.h"
#include "room/grid.h"
#include "room/lumen_method.h"
#include "room/plan_svg.h"
#include "room/room_error.h"

namespace conolux::cli {
namespace {

// Runs a tool whose answer is computed whole before a line is written, so
// that a refused request leaves standard output empty. `answer` returns the
// lines, or nothing when it has reported a failure of its own.
template <typename Answer>
int Run(const Answer& answer) {
  Output out;
  try {
    const std::optional<room::NamedTexts> lines = answer();
    if (!lines) return kExitFailure;
    for (const auto& [name, text] : *lines) out.AppendNamed(name, text);
  } catch (const room::RoomError& refusal) {
    return Fail(refusal.what());
  } catch (const lamp::LampFileError& unread) {
    return Fail(unread.what());
  } catch (const Exception& failure) {
    return ReportStop(out, failure);
  }
  return Finish(out, 0);
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// An option's value, or `otherwise` when it was not given.
double OptionOr(std::string_view text, double otherwise, char separator) {
  return text.empty() ? otherwise : room::ReadEntry(text, separator);
}

}  // namespace

int RunRoom(const Request& request) {
  return Run([&] {
    const auto& e = request.entries;
    const char separator = request.separator;
    room::RoomInput input;
    input.length = room::ReadEntry(e[0], separator);
    input.width = room::ReadEntry(e[1], separator);
    input.height = room::ReadEntry(e[2], separator);
    input.lux = room::ReadEntry(e[3], separator);
    input.flux = room::ReadEntry(e[4], separator);
    input.workPlane = OptionOr(request.workPlane, input.workPlane, separator);
    input.maintenance = OptionOr(request.maintenance, input.maintenance, separator);
    if (!request.utilisation.empty()) {
      input.utilisation = room::ReadEntry(request.utilisation, separator);
    }
    return std::optional(room::RoomTexts(room::LumenMethod(input, separator), separator));
  });
}

int RunAim(const Request& request) {
  return Run([&] {
    const auto& e = request.entries;
    return std::optional(room::AimTexts({e[0], e[1], e[2], e[3]}, request.separator));
  });
}

int RunGrid(const Request& request) {
  return Run([&]() -> std::optional<room::NamedTexts> {
    const auto& e = request.entries;
    const char separator = request.separator;
    const room::GridInput input = room::ReadGridInput(
        e[0], e[1], e[2], e[3], e[4], request.workPlane, request.maintenance, separator);
    // The room's refusals come before the lamp's, and all before any work.
    const room::PointGrid points = room::PlacePoints(input);
    if (!request.chartSvg.empty()) room::CheckPlanFits(points);
    room::GridAnswer answer;
    std::string lampName;
    if (request.lampFile.empty()) {
      answer = room::LightGrid(input, room::ReadCone(e[5], e[6], separator));
      lampName = Trimmed(e[5]) + " lm, " + Trimmed(e[6]) + "\u00B0";
    } else {
      const std::string path(request.lampFile);
      answer = room::LightGrid(input, lamp::ReadLampFile(path));
      lampName = std::filesystem::path(path).filename().string();
    }
    if (!request.chartSvg.empty() &&
        !ReplaceFile(request.chartSvg, room::GridPlanSvg(answer, lampName, separator))) {
      return std::nullopt;
    }
    return room::GridTexts(answer, separator);
  });
}

}  // namespace conolux::cli
