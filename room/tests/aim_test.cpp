// SPDX-License-Identifier: GPL-3.0-or-later
// The aimed spot against the documents' picture lamp, the calculator itself
// (a spot tilted 0° is its own cone) and the cosine law by hand.
#include "room/aim.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/exception.h"
#include "room/room_error.h"

namespace conolux::room {
namespace {

TEST(Aim, AnswersTheWorkedExampleAndTheHandCases) {
  const struct {
    const char* what;
    AimEntryTexts entries;
    char separator;
    // distancia eje, cerca, lejos, ancho, lux eje, lux cerca, lux lejos
    const char* texts[7];
  } cases[] = {
      // The picture lamp of the documents: a 450 lm, 36° dichroic 0.7 m from
      // the wall, its axis 60° from the wall's perpendicular. D = 1.4 m; the
      // ellipse from 0.63 to 3.29 m, 0.91 m wide on the axis; 746.589 lx
      // across the axis become 746.589 × cos 60° ≈ 373 lx on the picture; the
      // top edge about 1200 lx and the bottom one about 27 lx.
      {"picture lamp",
       {"450", "36", "0,7", "60"},
       ',',
       {"1,400", "0,630", "3,293", "0,910", "373,295", "1225,637", "26,840"}},
      // Straight down the spot is the calculator's cone: its diameter and
      // lux (800 24 2: 0.850 m, 1456.636 lx), the ends ± its radius, the
      // edges 1456.636 × cos³ 12°.
      {"not tilted",
       {"800", "24", "2", "0"},
       '.',
       {"2.000", "-0.425", "0.425", "0.850", "1456.636", "1363.214", "1363.214"}},
      // Tilted less than half the beam, it crosses the foot of the
      // perpendicular: the near end is behind it, 2·tan(−10°); 10° either
      // side of the perpendicular get the same lux. The calculator says
      // 2639.063 cd, and 2639.063 × cos³ 30° / 4 = 428.530.
      {"crossing the foot",
       {"1000", "40", "2", "10"},
       '.',
       {"2.031", "-0.353", "1.155", "1.478", "630.150", "630.150", "428.530"}},
  };
  const char* names[] = {"distancia eje", "cerca",     "lejos",    "ancho",
                         "lux eje",       "lux cerca", "lux lejos"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NamedTexts expected;
    for (int i = 0; i < 7; ++i) expected.push_back({names[i], c.texts[i]});
    EXPECT_EQ(AimTexts(c.entries, c.separator), expected);
  }
}

TEST(Aim, RefusesABeamThatDoesNotCloseAndEntriesWithNoAnswer) {
  const struct {
    AimEntryTexts entries;
    const char* message;
  } cases[] = {
      {{"0", "36", "0.7", "60"}, "the flux must be more than 0"},
      {{"450", "0", "0.7", "60"}, "the beam angle must be more than 0 and less than 180 degrees"},
      {{"450", "180", "0.7", "0"}, "the beam angle must be more than 0 and less than 180 degrees"},
      {{"450", "36", "-1", "60"}, "the distance must be more than 0"},
      {{"450", "36", "0.7", "90"}, "the tilt must be from 0 to less than 90 degrees"},
      {{"450", "36", "0.7", "-5"}, "the tilt must be from 0 to less than 90 degrees"},
      // 72° + 18° reaches the plane's own direction: the far edge never lands.
      {{"450", "36", "0.7", "72"},
       "the beam does not close on the plane: TILT + ANGLE/2 must "
       "be less than 90 degrees"},
  };
  for (const auto& c : cases) {
    try {
      AimTexts(c.entries, '.');
      ADD_FAILURE() << "answered: " << c.message;
    } catch (const RoomError& refusal) {
      EXPECT_STREQ(refusal.what(), c.message);
    }
  }
  EXPECT_THROW(AimTexts({"450", "36", "0,7", "60"}, '.'), EConvertError);
}

}  // namespace
}  // namespace conolux::room
