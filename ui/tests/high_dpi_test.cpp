// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a high-DPI screen. ctest runs this program under several
// QT_SCALE_FACTOR values; at each it checks that the picture is drawn from a
// rendering with enough device pixels, instead of the small JPEG blown up, and
// that everything still sits where it does at 96 dpi. Once more on two
// screens of different densities (CONOLUX_TEST_SCREENS names their layout),
// with the window moved from one to the other.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

#include "ui/tests/headless_qt.h"
#include "ui/tform1.h"

// Sizes in failure messages as "578 x 786".
void PrintTo(const QSize& size, std::ostream* out) {
  *out << size.width() << " x " << size.height();
}
void PrintTo(const QRect& r, std::ostream* out) {
  *out << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height();
}

namespace conolux {
namespace {

constexpr QSize kShown(289, 393);

qreal ScaleFactor() {
  bool ok = false;
  const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  return ok ? factor : 1;
}

// What the window drew before it knew of high-DPI screens: the stored JPEG
// stretched straight to the device size.
QImage BlownUpJpeg(QSize deviceSize) {
  return QImage(QStringLiteral(":/lamp.jpg"))
      .convertToFormat(QImage::Format_RGB32)
      .scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int Luma(QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000; }

// Mean squared step in brightness between neighbouring pixels. A picture
// blown up from fewer pixels spreads each edge over several smaller steps,
// whose squares add up to less than the one step of a crisp edge; a picture
// drawn at the size it is shown keeps its edges one pixel wide.
double EdgeEnergy(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int y = 0; y + 1 < rgb.height(); ++y) {
    for (int x = 0; x + 1 < rgb.width(); ++x) {
      const int here = Luma(rgb.pixel(x, y));
      const int dx = Luma(rgb.pixel(x + 1, y)) - here, dy = Luma(rgb.pixel(x, y + 1)) - here;
      sum += dx * dx + dy * dy;
    }
  }
  return sum / (double(rgb.width() - 1) * (rgb.height() - 1));
}

// Mean absolute difference per colour channel of two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b) {
  const QImage ra = a.convertToFormat(QImage::Format_RGB32), rb = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int y = 0; y < ra.height(); ++y) {
    for (int x = 0; x < ra.width(); ++x) {
      const QRgb p = ra.pixel(x, y), q = rb.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  }
  return sum / (3.0 * ra.width() * ra.height());
}

class HighDpiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The test means nothing unless Qt really took the factor up.
    ASSERT_DOUBLE_EQ(form.devicePixelRatioF(), ScaleFactor());
    picture = form.Image1->grab().toImage();
  }

  TForm1 form;
  QImage picture;  // the picture as drawn, in device pixels
};

TEST_F(HighDpiTest, PictureComesFromTheRenderingForTheScreen) {
  const qreal ratio = ScaleFactor();
  // The stored picture at 1, else the smallest rendering with at least as
  // many pixels as the screen shows.
  const struct {
    qreal upTo;
    QSize pixels;
    qreal pixmapRatio;
  } expected[] = {{1, {237, 386}, 1},
                  {2, {578, 786}, 2},
                  {std::numeric_limits<qreal>::infinity(), {867, 1179}, 3}};
  const auto* choice = std::find_if(std::begin(expected), std::end(expected),
                                    [ratio](const auto& e) { return ratio <= e.upTo; });
  const QPixmap shown = form.Image1->pixmap();
  EXPECT_EQ(shown.size(), choice->pixels);
  EXPECT_EQ(shown.devicePixelRatio(), choice->pixmapRatio);
  EXPECT_EQ(form.Image1->geometry(), QRect(QPoint(464, 0), kShown));
  EXPECT_EQ(picture.size(), (QSizeF(kShown) * ratio).toSize());
}

TEST_F(HighDpiTest, PictureIsTheStoredOneAt96DpiAndSharperAbove) {
  const QImage blownUp = BlownUpJpeg(picture.size());
  if (ScaleFactor() == 1) {
    // Pixel for pixel what the window always drew.
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), blownUp);
    return;
  }
  // The same drawing: words, lines and colours in the same places...
  EXPECT_LT(MeanDifference(picture, blownUp), 6.0);
  // ...with its edges drawn at the screen's resolution.
  const double sharp = EdgeEnergy(picture), soft = EdgeEnergy(blownUp);
  // Measured: 1.7 times at a factor of 1.25, 1.9 at 1.5, 2.7 at 2, 4.1 at 3.
  EXPECT_GT(sharp, 1.4 * soft) << "edge energy " << sharp << " against " << soft
                                << " for the blown-up JPEG";
}

TEST_F(HighDpiTest, ControlsOnThePictureKeepTheirPlaces) {
  // Window coordinates do not change with the scale factor, so a control that
  // keeps its rectangle keeps its place on the picture. The labels' sizes are
  // those their texts take at 96 dpi; text measured at another device size
  // may round a pixel differently.
  const struct {
    QWidget* control;
    QRect designed;
    int slack;
  } controls[] = {
      {form.Label1, {712, 128, 36, 13}, 1}, {form.Label2, {680, 312, 35, 13}, 1},
      {form.Label3, {672, 232, 35, 13}, 1}, {form.Edit1, {712, 104, 33, 21}, 0},
      {form.Edit2, {704, 64, 41, 21}, 0},   {form.Edit3, {616, 224, 49, 21}, 0},
      {form.Edit4, {616, 312, 65, 21}, 0},  {form.Edit5, {568, 364, 89, 28}, 0},
      {form.Button1, {472, 128, 89, 25}, 0},
  };
  for (const auto& c : controls) {
    const QRect at = c.control->geometry();
    SCOPED_TRACE(c.control->objectName().toStdString());
    EXPECT_EQ(at.topLeft(), c.designed.topLeft());
    EXPECT_LE(std::abs(at.width() - c.designed.width()), c.slack);
    EXPECT_LE(std::abs(at.height() - c.designed.height()), c.slack);
  }
  EXPECT_EQ(form.ClientArea->size(), QSize(767, 477));
}

QScreen* ScreenWithRatio(qreal ratio) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->devicePixelRatio() == ratio) return screen;
  }
  return nullptr;
}

void MoveTo(TForm1& form, QScreen& screen) {
  form.windowHandle()->setScreen(&screen);
  form.move(screen.geometry().topLeft() + QPoint(20, 20));
  QTest::qWait(20);
}

TEST(ScreenChangeTest, PictureFollowsTheWindowToAScreenOfAnotherDensity) {
  QScreen* plain = ScreenWithRatio(1);
  QScreen* dense = ScreenWithRatio(2);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(dense, nullptr);

  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  MoveTo(form, *plain);
  ASSERT_EQ(form.devicePixelRatioF(), 1);
  const QImage before = form.Image1->grab().toImage();
  EXPECT_EQ(form.Image1->pixmap().size(), QSize(237, 386));

  MoveTo(form, *dense);
  ASSERT_EQ(form.devicePixelRatioF(), 2);
  const QImage there = form.Image1->grab().toImage();
  EXPECT_EQ(form.Image1->pixmap().size(), QSize(578, 786));
  EXPECT_EQ(there.size(), QSize(578, 786));
  EXPECT_GT(EdgeEnergy(there), 1.4 * EdgeEnergy(BlownUpJpeg(there.size())));

  // Back on the plain screen, the picture is again the one it always was.
  MoveTo(form, *plain);
  ASSERT_EQ(form.devicePixelRatioF(), 1);
  const QImage back = form.Image1->grab().toImage();
  EXPECT_EQ(form.Image1->pixmap().size(), QSize(237, 386));
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), before.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), BlownUpJpeg(kShown));
}

}  // namespace
}  // namespace conolux

int main(int argc, char** argv) {
  const QTemporaryDir runtimeDir = conolux::testing::UseHeadlessQt();
  if (const QString screens = qEnvironmentVariable("CONOLUX_TEST_SCREENS"); !screens.isEmpty())
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toLocal8Bit());
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
