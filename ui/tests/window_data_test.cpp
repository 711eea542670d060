// SPDX-License-Identifier: GPL-3.0-or-later
// window_data.json, which the web page is generated from too, against the
// window: each role names the control the window's own accessor returns, so
// the page's flux box is the window's flux box.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ui/tform1.h"
#include "window_data.h"

namespace conolux {
namespace {

TEST(WindowDataTest, EachRoleIsTheControlOfItsAccessor) {
  TForm1 form;
  const std::map<std::string, QWidget*> byRole = {
      {"flux", form.Flux()},         {"angle", form.Angle()},
      {"distance", form.Distance()}, {"diameter", form.Diameter()},
      {"area", form.Area()},         {"side", form.Side()},
      {"intensity", form.Intensity()}, {"illuminance", form.Illuminance()},
  };
  ASSERT_EQ(std::size(window_data::kRoles), byRole.size());
  for (const auto& [role, control] : window_data::kRoles) {
    SCOPED_TRACE(role);
    ASSERT_TRUE(byRole.contains(role));
    EXPECT_EQ(byRole.at(role)->objectName().toStdString(), control);
  }
}

}  // namespace
}  // namespace conolux
