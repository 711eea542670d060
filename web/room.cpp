// SPDX-License-Identifier: GPL-3.0-or-later
// The page's way into room/: the room tools of conolux-calc (--room, --aim,
// --grid), compiled to WebAssembly with the same code, each answer handed
// to JavaScript as one JSON text: the "name: value" lines, the grid's plan
// as SVG text, or the one message of a request with no answer. The page
// writes no digit itself.
// The entry texts come as their UTF-8 bytes one after another, with the
// byte count of each, so any text reaches the tool as the box held it:
//   conolux_room_tool(0, "8" "6" "2.8" "500" "4000", {1, 1, 3, 3, 4, 0, 0, 0}, 8, '.')
//     (LENGTH WIDTH HEIGHT LUX FLUX, then the work plane, FM and FU, empty
//     for the defaults and no maker's factor) ->
//     {"texts":[["indice","1.714"],["fu","0.6914"],...],"plan":null,"error":null}
//   conolux_room_tool(1, ..., 4 fields: FLUX ANGLE DISTANCE TILT, '.')
//   conolux_room_tool(2, ..., 9 fields: LENGTH WIDTH HEIGHT NX NY, the work
//     plane, FM, then FLUX and ANGLE, or a lamp file's name and text with
//     mode 3) -> {"texts":[["puntos","9 x 7"],...],"plan":"<?xml ...","error":null}
//   a refusal -> {"texts":[],"plan":null,"error":"the flux must be more than 0"}
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "web/json_string.h"
#include "calc/exception.h"
#include "lamp/lamp_file.h"
#include "room/aim.h"
#include "room/entries.h"
#include "room/grid.h"
#include "room/lumen_method.h"
#include "room/plan_svg.h"
#include "room/room_error.h"

namespace {

namespace room = conolux::room;

enum Tool { kRoom = 0, kAim = 1, kGridOfCones = 2, kGridOfLampFile = 3 };

using conolux::web::AppendJsonString;

struct Answer {
  room::NamedTexts texts;
  std::string plan;  // empty for none
};

// The conolux-calc option values: an empty text is the default, as an option
// left out.
room::RoomInput ReadRoom(const std::vector<std::string_view>& f, char separator) {
  room::RoomInput input;
  input.length = room::ReadEntry(f[0], separator);
  input.width = room::ReadEntry(f[1], separator);
  input.height = room::ReadEntry(f[2], separator);
  input.lux = room::ReadEntry(f[3], separator);
  input.flux = room::ReadEntry(f[4], separator);
  if (!f[5].empty()) input.workPlane = room::ReadEntry(f[5], separator);
  if (!f[6].empty()) input.maintenance = room::ReadEntry(f[6], separator);
  if (!f[7].empty()) input.utilisation = room::ReadEntry(f[7], separator);
  return input;
}

Answer Run(int tool, const std::vector<std::string_view>& f, char separator) {
  switch (tool) {
    case kRoom:
      if (f.size() != 8) break;
      return {room::RoomTexts(room::LumenMethod(ReadRoom(f, separator), separator), separator),
              ""};
    case kAim:
      if (f.size() != 4) break;
      return {room::AimTexts({f[0], f[1], f[2], f[3]}, separator), ""};
    case kGridOfCones:
    case kGridOfLampFile: {
      if (f.size() != 9) break;
      const room::GridInput input =
          room::ReadGridInput(f[0], f[1], f[2], f[3], f[4], f[5], f[6], separator);
      // As in conolux-calc: the room's refusals first, and the plan's
      // limit before any work.
      room::CheckPlanFits(room::PlacePoints(input));
      room::GridAnswer answer;
      std::string lamp;
      if (tool == kGridOfCones) {
        answer = room::LightGrid(input, room::ReadCone(f[7], f[8], separator));
        lamp = std::string(f[7]) + " lm, " + std::string(f[8]) + "\u00B0";
      } else {
        answer = room::LightGrid(input, conolux::lamp::ReadPhotometry(f[7], f[8]));
        lamp = f[7];
      }
      return {room::GridTexts(answer, separator), room::GridPlanSvg(answer, lamp, separator)};
    }
  }
  throw room::RoomError("the page's request does not match a tool");
}

}  // namespace

extern "C" {

// Runs one tool (the enum above) on `fields` texts, whose bytes follow one
// another in `bytes`, `counts[i]` of them for the i-th; returns its JSON
// answer, which lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* conolux_room_tool(int tool, const char* bytes, const int* counts,
                                                   int fields, int separator) {
  static std::string json;
  std::vector<std::string_view> texts;
  std::size_t at = 0;
  for (int i = 0; i < fields; ++i) {
    texts.emplace_back(bytes + at, static_cast<std::size_t>(counts[i]));
    at += static_cast<std::size_t>(counts[i]);
  }
  Answer answer;
  std::string error;
  try {
    answer = Run(tool, texts, static_cast<char>(separator));
  } catch (const room::RoomError& refusal) {
    error = refusal.what();
  } catch (const conolux::lamp::LampFileError& unread) {
    error = unread.what();
  } catch (const conolux::Exception& failure) {
    error = failure.Message();
  }
  json.assign(R"({"texts":[)");
  for (std::size_t i = 0; i < answer.texts.size(); ++i) {
    if (i > 0) json += ',';
    json += '[';
    AppendJsonString(json, answer.texts[i].first);
    json += ',';
    AppendJsonString(json, answer.texts[i].second);
    json += ']';
  }
  json += R"(],"plan":)";
  if (answer.plan.empty()) {
    json += "null";
  } else {
    AppendJsonString(json, answer.plan);
  }
  json += R"(,"error":)";
  if (error.empty()) {
    json += "null";
  } else {
    AppendJsonString(json, error);
  }
  json += '}';
  return json.c_str();
}

}  // extern "C"
