// SPDX-License-Identifier: GPL-3.0-or-later
// The grid of lamps: where the points go, the lux from the cosine law, the
// refusals that keep a run bounded, and the plan drawn from it.
#include "room/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lamp/photometry.h"
#include "room/plan_svg.h"
#include "room/room_error.h"

namespace conolux::room {
namespace {

GridInput Grid(double length, double width, double height, int along, int across,
               double workPlane = 0.8, double maintenance = 0.8) {
  return {length, width, height, along, across, workPlane, maintenance};
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(Grid, PlacesThePointsByTheStepRule) {
  const struct {
    double length, width;
    int along, across;
    double step;
  } cases[] = {
      // The documents' office: 7 × 5 m without the band, p = 0,78 m, 9 × 7.
      {8, 6, 9, 7, 0.779342},
      // A 10 m zone has p = 0.2 × 5 = 1 exactly: 10 points, not 11.
      {11, 6, 10, 5, 1},
      // A 100 m zone, p = 0.2 × 25 = 5 m.
      {101, 21, 20, 4, 5},
      // Just over 1 m: a sliver of zone, one point across it.
      {1.1, 3, 1, 7, 0.324669},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const PointGrid points = PlacePoints(Grid(c.length, c.width, 2.8, 1, 1));
    EXPECT_EQ(points.pointsAlong, c.along);
    EXPECT_EQ(points.pointsAcross, c.across);
    EXPECT_NEAR(points.step, c.step, 1e-6);
  }
}

TEST(Grid, LightsAPointUnderALampWithIntensityOverHeightSquared) {
  // One downlight of 1000 lm and 60° 2 m above a 3 × 3 m desk: the middle
  // point of 7 × 7 is under it and gets I / h², the documents' 296.987 lx;
  // the corners are outside the cone, 2 m × tan 30° = 1.155 m from its axis.
  const UniformCone cone = ReadCone("1000", "60", '.');
  // (A work plane at 0: 2.8 − 0.8 is 1.9999999999999998 in binary.)
  const GridAnswer answer = LightGrid(Grid(3, 3, 2, 1, 1, 0, 1), cone);
  ASSERT_EQ(answer.lux.size(), 49U);
  EXPECT_EQ(answer.lux[24], cone.intensity / 4);
  EXPECT_EQ(Fixed3(answer.lux[24], '.'), "296.987");
  EXPECT_EQ(answer.most, answer.lux[24]);
  EXPECT_EQ(answer.lux[0], 0);
  EXPECT_EQ(answer.least, 0);
  EXPECT_EQ(answer.uniformity, 0);
  // Beside it, inside the cone: I·h / d³.
  const double dx = answer.pointX[4] - 1.5, d2 = dx * dx + 4;
  EXPECT_DOUBLE_EQ(answer.lux[25], cone.intensity * 2 / (d2 * std::sqrt(d2)));
}

TEST(Grid, AnswersTheOfficeAndTurningTheRoomTurnsTheAnswer) {
  // The office's 4 × 3 panels of 4000 lm as 120° cones, FM 0.8.
  const UniformCone cone = ReadCone("4000", "120", '.');
  const GridAnswer office = LightGrid(Grid(8, 6, 2.8, 4, 3), cone);
  EXPECT_EQ(GridTexts(office, ','), (NamedTexts{{"puntos", "9 x 7"},
                                                {"lux medios", "640,007"},
                                                {"lux minimos", "458,026"},
                                                {"uniformidad", "0,716"}}));
  // The same room turned a quarter: lengths and widths, lamps along and
  // across, swap, and every point keeps its lux.
  const GridAnswer turned = LightGrid(Grid(6, 8, 2.8, 3, 4), cone);
  ASSERT_EQ(turned.points.pointsAlong, 7);
  for (int j = 0; j < 7; ++j) {
    for (int i = 0; i < 9; ++i) {
      EXPECT_NEAR(office.lux[j * 9 + i], turned.lux[i * 7 + j], 1e-9) << i << ", " << j;
    }
  }
}

// A Lambertian downlight, I(γ) = 1000 cd × cos γ, tabulated every degree
// and the same in every plane.
lamp::Photometry Lambertian() {
  std::vector<double> gammas, candelas;
  for (int g = 0; g <= 90; ++g) {
    gammas.push_back(g);
    candelas.push_back(1000 * std::cos(g * 3.141592653589793 / 180));
  }
  return lamp::Expand("", {0}, gammas, candelas, lamp::Symmetry::Rotational);
}

TEST(Grid, LightsByTheLampFileByTheCosineLaw) {
  // E = I(γ)·cos γ / d² = 1000·h² / d⁴ under a Lambertian lamp; I / h² under it.
  const GridAnswer answer = LightGrid(Grid(3, 3, 2, 1, 1, 0, 1), Lambertian());
  EXPECT_DOUBLE_EQ(answer.lux[24], 1000.0 / 4);
  for (std::size_t j = 0; j < answer.pointY.size(); ++j) {
    for (std::size_t i = 0; i < answer.pointX.size(); ++i) {
      const double dx = answer.pointX[i] - 1.5, dy = answer.pointY[j] - 1.5;
      const double d2 = dx * dx + dy * dy + 4;
      const double expected = 1000 * 4 / (d2 * d2);
      // The table is linear between whole degrees: within 4e-5 of cos γ.
      EXPECT_NEAR(answer.lux[j * 7 + i], expected, 4e-5 * expected) << i << ", " << j;
    }
  }
}

TEST(Grid, TurnsTheLampsC0PlaneAlongTheRoom) {
  // Light in the C0 half-plane only: 500 cd from C0 to nothing at C90, and
  // none from C90 round to C270. Along the length (x) ahead of the lamp is
  // lit; behind it, and across the room, is dark.
  const lamp::Photometry ahead = lamp::Expand("", {0, 90, 180, 270}, {0, 90},
                                              {500, 500, 0, 0, 0, 0, 0, 0}, lamp::Symmetry::None);
  const GridAnswer answer = LightGrid(Grid(3, 3, 2, 1, 1, 0, 1), ahead);
  const int n = answer.points.pointsAlong;
  ASSERT_EQ(n % 2, 1);
  const int middle = n / 2;
  const auto lux = [&](int i, int j) { return answer.lux[static_cast<std::size_t>(j) * n + i]; };
  EXPECT_DOUBLE_EQ(lux(middle, middle), 500.0 / 4);  // straight down: every plane's nadir
  EXPECT_GT(lux(middle + 1, middle), 0);
  EXPECT_EQ(lux(middle - 1, middle), 0);
  EXPECT_EQ(lux(middle, middle + 1), 0);
  EXPECT_EQ(lux(middle, middle - 1), 0);
}

TEST(Grid, RefusesBeforeAllocatingAnythingBig) {
  const struct {
    GridInput input;
    const char* message;
  } cases[] = {
      {Grid(0, 6, 2.8, 1, 1), "the length must be more than 0"},
      {Grid(8, 6, -2.8, 1, 1), "the height must be more than 0"},
      {Grid(1e30, 6, 2.8, 1, 1), "the length must be at most 1e15"},
      {Grid(1, 6, 2.8, 1, 1),
       "the room must be more than 1 m each way: the points leave out "
       "0.5 m at the walls"},
      {Grid(8, 6, 2.8, 1, 1, 2.8), "the work plane must be below the lamps"},
      {Grid(8, 6, 2.8, 1, 1, 0.8, 0), "the maintenance factor must be more than 0 and at most 1"},
      {Grid(8, 6, 2.8, 101, 100), "the grid may have at most 10000 lamps"},
      // 1e9 m: 2560 × 2560 points.
      {Grid(1e9, 1e9, 2.8, 1, 1), "the room would take more than 1000000 points"},
      // 100 × 100 lamps over 40 000 points would be 4e8 sums.
      {Grid(2e5, 2e5, 2.8, 100, 100), "lamps times points must be at most 100000000"},
  };
  for (const auto& c : cases) {
    try {
      PlacePoints(c.input);
      ADD_FAILURE() << "placed: " << c.message;
    } catch (const RoomError& refusal) {
      EXPECT_STREQ(refusal.what(), c.message);
    }
  }
  EXPECT_THROW(ReadCone("1000", "180", '.'), RoomError);
  EXPECT_THROW(ReadCone("0", "60", '.'), RoomError);
}

TEST(Grid, DrawsThePlanWithEveryCellLampAndTheLegend) {
  const UniformCone cone = ReadCone("4000", "120", '.');
  const GridAnswer office = LightGrid(Grid(8, 6, 2.8, 4, 3), cone);
  const std::string svg = GridPlanSvg(office, "4000 lm, 120\u00B0", '&');
  EXPECT_EQ(svg, GridPlanSvg(office, "4000 lm, 120\u00B0", '&'));
  EXPECT_EQ(svg.rfind("<?xml", 0), 0U);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  // 63 cells, the background, the room, the legend's bar and its key; each lamp twice
  // (its white rim, its ring) and the key's lamp.
  EXPECT_EQ(Count(svg, "<rect "), 63U + 4);
  EXPECT_EQ(Count(svg, "<circle "), 2U * 12 + 1);
  // The darkest colour for the least lux, the lightest for the most.
  EXPECT_EQ(Count(svg, "fill=\"#2c3e8c\""), 4U);  // the four corners: 458 lx
  EXPECT_EQ(Count(svg, "fill=\"#fde725\""), 2U);  // 808 lx
  EXPECT_NE(svg.find("m\u00EDn. 458 lx"), std::string::npos);
  EXPECT_NE(svg.find("m\u00E1x. 808 lx"), std::string::npos);
  // The separator is written as XML: "0&716" would break the file.
  EXPECT_NE(svg.find("U\u2080 0&amp;716"), std::string::npos);
  EXPECT_EQ(Count(svg, "&") - Count(svg, "&amp;"), 0U);

  const GridAnswer big = LightGrid(Grid(1e6, 1e6, 2.8, 1, 1), cone);  // 320 × 320
  EXPECT_GT(big.lux.size(), static_cast<std::size_t>(kMaxPlanPoints));
  EXPECT_THROW(GridPlanSvg(big, "", '.'), RoomError);
}

}  // namespace
}  // namespace conolux::room
