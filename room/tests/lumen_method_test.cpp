// SPDX-License-Identifier: GPL-3.0-or-later
// The lumen method against the documents' worked example, the worksheet and
// cases whose answer follows from the formulas by hand.
#include "room/lumen_method.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "room/room_error.h"

namespace conolux::room {
namespace {

struct Case {
  const char* what;
  RoomInput input;
  // indice, fu, flujo total, luminarias, lux medios, cuadricula, lux cuadricula
  NamedTexts texts;
};

RoomInput Room(double length, double width, double height, double lux, double flux,
               double workPlane = 0.8, double maintenance = 0.8,
               std::optional<double> utilisation = std::nullopt) {
  return {length, width, height, lux, flux, workPlane, maintenance, utilisation};
}

TEST(LumenMethod, AnswersTheWorkedExamplesAndTheHandCases) {
  const Case cases[] = {
      // The 8 × 6 m office of the documents and the worksheet: K 1,714,
      // FU 0,67 + 0,05 × (1,714 − 1,5) / 0,5 = 0,6914, 43 390 lm, 11 panels;
      // the worksheet's 4 × 3 grid of 12 gives 553 lx.
      {"office",
       Room(8, 6, 2.8, 500, 4000),
       {{"indice", "1.714"},
        {"fu", "0.6914"},
        {"flujo total", "43388.430"},
        {"luminarias", "11"},
        {"lux medios", "507.048"},
        {"cuadricula", "4 x 3"},
        {"lux cuadricula", "553.143"}}},
      // The maker's factor: 100 lx over 100 m² at FU 0.5 and FM 1 is
      // 20 000 lm, exactly 20 lamps of 1000 lm (not 21), 100 lx.
      {"maker's factor",
       Room(10, 10, 3, 100, 1000, 0, 1, 0.5),
       {{"indice", "1.667"},
        {"fu", "0.5000"},
        {"flujo total", "20000.000"},
        {"luminarias", "20"},
        {"lux medios", "100.000"},
        {"cuadricula", "4 x 5"},
        {"lux cuadricula", "100.000"}}},
      // The table's two ends are on it: K = 9 / (2.5 × 6) = 0.6 and
      // K = 400 / (2 × 40) = 5.
      {"first row",
       Room(3, 3, 2.5, 300, 1000, 0),
       {{"indice", "0.600"},
        {"fu", "0.4500"},
        {"flujo total", "7500.000"},
        {"luminarias", "8"},
        {"lux medios", "320.000"},
        {"cuadricula", "3 x 3"},
        {"lux cuadricula", "360.000"}}},
      {"last row",
       Room(20, 20, 2, 300, 1000, 0),
       {{"indice", "5.000"},
        {"fu", "0.8500"},
        {"flujo total", "176470.588"},
        {"luminarias", "177"},
        {"lux medios", "300.900"},
        {"cuadricula", "13 x 14"},
        {"lux cuadricula", "309.400"}}},
      // A corridor: the room's proportions would put 47 along it
      // (√(44 × 100 / 2) = 46.9), but 44 are all there is.
      {"corridor",
       Room(100, 2, 2.8, 100, 1000),
       {{"indice", "0.980"},
        {"fu", "0.5741"},
        {"flujo total", "43545.082"},
        {"luminarias", "44"},
        {"lux medios", "101.045"},
        {"cuadricula", "44 x 1"},
        {"lux cuadricula", "101.045"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RoomTexts(LumenMethod(c.input, '.'), '.'), c.texts);
  }
}

TEST(LumenMethod, InterpolatesTheTableLinearlyAndNeverBeyondIt) {
  // On a row, its factor; half-way between rows, the mean of theirs.
  for (int row = 0; row < kUtilisationRows; ++row) {
    EXPECT_EQ(TableUtilisation(kTableIndex[row]), kTableFactor[row]) << kTableIndex[row];
  }
  EXPECT_DOUBLE_EQ(*TableUtilisation(1.125), (0.58 + 0.63) / 2);
  EXPECT_DOUBLE_EQ(*TableUtilisation(4.5), (0.83 + 0.85) / 2);
  EXPECT_EQ(TableUtilisation(0.5999), std::nullopt);
  EXPECT_EQ(TableUtilisation(5.0001), std::nullopt);
}

TEST(LumenMethod, RefusesARequestWithNoAnswer) {
  const struct {
    RoomInput input;
    const char* message;
  } cases[] = {
      {Room(0, 6, 2.8, 500, 4000), "the length must be more than 0"},
      {Room(8, -6, 2.8, 500, 4000), "the width must be more than 0"},
      {Room(8, 6, 2e15, 500, 4000), "the height must be at most 1e15"},
      {Room(8, 6, 2.8, 0, 4000), "the illuminance must be more than 0"},
      {Room(8, 6, 2.8, 500, 0), "the flux must be more than 0"},
      {Room(8, 6, 2.8, 500, 4000, 2.8), "the work plane must be below the luminaires"},
      {Room(8, 6, 2.8, 500, 4000, -0.1), "the work plane must be 0 or more"},
      {Room(8, 6, 2.8, 500, 4000, 0.8, 1.2),
       "the maintenance factor must be more than 0 and "
       "at most 1"},
      {Room(8, 6, 2.8, 500, 4000, 0.8, 0.8, 0.0),
       "the utilisation factor must be more than 0 "
       "and at most 1"},
      // A high narrow shaft and a vast low hall are off the table.
      {Room(2, 2, 5.8, 500, 4000),
       "the room index K is 0.200, off the utilisation table "
       "(0.6 to 5.0): give the maker's factor for it with --uf"},
      {Room(60, 40, 3.8, 500, 4000),
       "the room index K is 8.000, off the utilisation table "
       "(0.6 to 5.0): give the maker's factor for it with --uf"},
      {Room(1e15, 1e15, 3, 1e15, 1, 0.8, 0.8, 1), "the room needs more than 1e15 luminaires"},
  };
  for (const auto& c : cases) {
    try {
      LumenMethod(c.input, '.');
      ADD_FAILURE() << "answered: " << c.message;
    } catch (const RoomError& refusal) {
      EXPECT_STREQ(refusal.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace conolux::room
