// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the committed, already rendered picture and icons. The window lays
// its entry boxes next to the words in the picture, so a redrawn picture whose
// words have wandered breaks the layout without any code changing.

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace {

const QString assetsDir = QStringLiteral(CONOLUX_ASSETS_DIR);

const QImage& lampPicture()
{
    static const QImage image =
        QImage(assetsDir + QStringLiteral("/lamp.jpg")).convertToFormat(QImage::Format_RGB32);
    return image;
}

// Inclusive pixel rectangle, in the picture's own pixels.
struct Box {
    int left, top, right, bottom;
};

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "x " << b.left << "-" << b.right << ", y " << b.top << "-" << b.bottom;
}

using ColourTest = std::function<bool(QColor)>;

// Bounding box of the pixels inside `area` that pass `matches`.
std::optional<Box> inkBox(const QImage& image, Box area, const ColourTest& matches)
{
    std::optional<Box> ink;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (!matches(image.pixelColor(x, y)))
                continue;
            if (!ink) {
                ink = Box{x, y, x, y};
            } else {
                ink->left = std::min(ink->left, x);
                ink->top = std::min(ink->top, y);
                ink->right = std::max(ink->right, x);
                ink->bottom = std::max(ink->bottom, y);
            }
        }
    }
    return ink;
}

bool near(QColor c, int r, int g, int b, int tolerance)
{
    return std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance
        && std::abs(c.blue() - b) <= tolerance;
}

// Colour classes of the drawing's inks. Edges are anti-aliased and the picture
// is a JPEG, so each class asks only for what tells it from its surroundings.
bool isWhiteInk(QColor c) { return c.red() > 170 && c.green() > 210 && c.blue() > 210; }
bool isBlackInk(QColor c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; }
bool isRedInk(QColor c) { return c.red() > 150 && c.green() < 120 && c.blue() < 120; }

std::string describe(QColor c)
{
    return "RGB(" + std::to_string(c.red()) + ", " + std::to_string(c.green()) + ", "
        + std::to_string(c.blue()) + ")";
}

TEST(LampPicture, IsAJpegOfTheSizeTheWindowStretches)
{
    QImageReader reader(assetsDir + QStringLiteral("/lamp.jpg"));
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    ASSERT_FALSE(lampPicture().isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(lampPicture().width(), 237);
    EXPECT_EQ(lampPicture().height(), 386);
}

TEST(LampPicture, SceneHasItsColoursWhereTheyBelong)
{
    const QImage& image = lampPicture();
    ASSERT_EQ(image.size(), QSize(237, 386));

    const auto sky = [](QColor c) { return near(c, 74, 173, 254, 20); };
    const auto floor = [](QColor c) { return near(c, 102, 102, 102, 14); };
    const auto brightWhite = [](QColor c) { return c.red() >= 245 && c.green() >= 242 && c.blue() >= 225; };
    const auto paleYellow = [](QColor c) {
        return c.red() >= 225 && c.green() >= 210 && c.blue() <= 215 && c.red() - c.blue() >= 35;
    };
    const auto metalGrey = [](QColor c) {
        return std::abs(c.red() - c.green()) <= 15 && std::abs(c.green() - c.blue()) <= 15
            && c.value() >= 80 && c.value() <= 235;
    };
    const auto dark = [](QColor c) { return c.value() < 80; };

    const struct {
        const char* what;
        int x, y;
        ColourTest expected;
    } samples[] = {
        {"sky, top left corner", 3, 3, sky},
        {"sky, top right corner", 233, 3, sky},
        {"sky, left edge above the floor", 3, 255, sky},
        {"sky, right of the cone", 200, 200, sky},
        {"floor, bottom left corner", 3, 382, floor},
        {"floor, bottom right corner", 233, 382, floor},
        {"floor, just below the horizon", 10, 272, floor},
        {"dark line between sky and floor", 10, 264, dark},
        {"lamp body, left of centre", 90, 55, metalGrey},
        {"lamp body, right of centre", 150, 55, metalGrey},
        {"lens ring", 95, 94, dark},
        {"lens ring", 142, 94, dark},
        {"cone near its left side", 88, 200, paleYellow},
        {"cone near its right side", 152, 240, paleYellow},
        {"lit ellipse, left of the words", 50, 354, brightWhite},
        {"lit ellipse, right of the words", 187, 354, brightWhite},
        {"lit ellipse, above the arrow", 170, 338, brightWhite},
    };
    for (const auto& s : samples) {
        const QColor c = image.pixelColor(s.x, s.y);
        EXPECT_TRUE(s.expected(c)) << s.what << " at (" << s.x << ", " << s.y << ") is " << describe(c);
    }

    // The beam is whitest along its axis: less yellow (more blue) there than
    // near its sides at the same height.
    const QColor axis = image.pixelColor(125, 180);
    const QColor side = image.pixelColor(84, 180);
    EXPECT_GE(axis.blue() - side.blue(), 15) << "axis " << describe(axis) << ", side " << describe(side);
}

// The words as the window's layout expects them; the boxes are those the
// window's boxes are placed against, with a few pixels of play.
TEST(LampPicture, WordsSitWhereTheBoxesAreLaidAgainstThem)
{
    const QImage& image = lampPicture();
    ASSERT_EQ(image.size(), QSize(237, 386));
    constexpr int play = 3;

    const struct {
        const char* word;
        Box searched; // holds the word and nothing else of its colour
        bool (*ink)(QColor);
        Box expected;
    } words[] = {
        {"Lumen", {174, 30, 236, 75}, isWhiteInk, {177, 44, 224, 57}},
        {"Ángulo", {147, 99, 236, 132}, isWhiteInk, {152, 105, 200, 120}},
        {"distancia", {95, 145, 115, 305}, isBlackInk, {102, 193, 115, 262}},
        {"diametro", {60, 300, 180, 341}, isRedInk, {90, 326, 146, 339}},
        {"Lux sobre el área", {40, 345, 200, 385}, isRedInk, {65, 345, 172, 359}},
    };
    for (const auto& w : words) {
        SCOPED_TRACE(w.word);
        const std::optional<Box> ink = inkBox(image, w.searched, w.ink);
        ASSERT_TRUE(ink.has_value()) << "no ink of the word's colour in " << w.searched;
        EXPECT_NEAR(ink->left, w.expected.left, play) << *ink;
        EXPECT_NEAR(ink->right, w.expected.right, play) << *ink;
        EXPECT_NEAR(ink->top, w.expected.top, play) << *ink;
        EXPECT_NEAR(ink->bottom, w.expected.bottom, play) << *ink;
    }
}

TEST(LampPicture, ArrowsRunTheLengthsTheyMark)
{
    const QImage& image = lampPicture();
    ASSERT_EQ(image.size(), QSize(237, 386));
    constexpr int play = 3;

    // Distance: an unbroken black line down the cone's axis, a head at each end.
    const std::optional<Box> distance = inkBox(image, {116, 128, 121, 335}, isBlackInk);
    ASSERT_TRUE(distance.has_value());
    EXPECT_NEAR(distance->top, 130, play) << *distance;
    EXPECT_NEAR(distance->bottom, 323, play) << *distance;
    for (int y = distance->top + 8; y <= distance->bottom - 8; ++y)
        ASSERT_TRUE(isBlackInk(image.pixelColor(118, y))) << "gap in the distance arrow at y " << y;

    // Diameter: across the lit ellipse, between the two red captions.
    const std::optional<Box> diameter = inkBox(image, {0, 341, 236, 345}, isBlackInk);
    ASSERT_TRUE(diameter.has_value());
    EXPECT_NEAR(diameter->left, 33, play) << *diameter;
    EXPECT_NEAR(diameter->right, 205, play) << *diameter;
    for (int x = diameter->left + 8; x <= diameter->right - 8; ++x)
        ASSERT_TRUE(isBlackInk(image.pixelColor(x, 343))) << "gap in the diameter arrow at x " << x;

    // Beam angle: a short arc across the top of the cone, below the lens.
    const std::optional<Box> angle = inkBox(image, {85, 104, 150, 128}, isBlackInk);
    ASSERT_TRUE(angle.has_value());
    EXPECT_NEAR(angle->left, 97, play) << *angle;
    EXPECT_NEAR(angle->right, 139, play) << *angle;
    EXPECT_NEAR(angle->bottom, 125, play) << *angle;
    EXPECT_LE(angle->top, 117) << "the arc's ends should rise towards the lens: " << *angle;
}

// Mean difference per colour channel between `a` and `b` inside `area`.
double meanDifference(const QImage& a, const QImage& b, Box area)
{
    double sum = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green())
                + std::abs(p.blue() - q.blue());
        }
    }
    return sum / (3.0 * (area.right - area.left + 1) * (area.bottom - area.top + 1));
}

// The renderings for high-DPI screens replace the JPEG in the window, over the
// same boxes, so they must be the same drawing: one left behind after an edit
// of the drawing would put the words beside the wrong boxes at 2x only.
TEST(SharpRenderings, AreThePictureAtTheShownSizeTimesTheirRatio)
{
    const struct {
        const char* file;
        QSize size; // 289 x 393, the size the window shows the picture at, times 2 and 3
    } renderings[] = {{"lamp@2x.jpg", {578, 786}}, {"lamp@3x.jpg", {867, 1179}}};
    const struct {
        const char* what;
        Box area;
    } regions[] = {
        {"whole picture", {0, 0, 236, 385}},
        {"Lumen", {174, 41, 227, 60}},
        {"Ángulo", {149, 102, 203, 123}},
        {"distancia", {99, 190, 118, 265}},
        {"diametro", {87, 323, 149, 342}},
        {"Lux sobre el área", {62, 342, 175, 362}},
        {"distance arrow", {114, 128, 123, 335}},
    };
    for (const auto& r : renderings) {
        SCOPED_TRACE(r.file);
        QImageReader reader(assetsDir + QStringLiteral("/") + QString::fromLatin1(r.file));
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        const QImage rendering = reader.read();
        ASSERT_FALSE(rendering.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(rendering.size(), r.size);
        EXPECT_FALSE(rendering.hasAlphaChannel());

        // Shrunk to the JPEG's size it is the JPEG, give or take compression
        // and resampling, in every place the window's boxes are laid against.
        const QImage shrunk = rendering.convertToFormat(QImage::Format_RGB32)
                                  .scaled(lampPicture().size(), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation);
        for (const auto& region : regions) {
            const double difference = meanDifference(shrunk, lampPicture(), region.area);
            EXPECT_LT(difference, 8.0) << region.what << " in " << region.area;
        }
    }
}

TEST(ProgramIcon, EveryDesktopSizeIsASquarePngOfThatSize)
{
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path = assetsDir + QStringLiteral("/icon/conolux-%1.png").arg(size);
        SCOPED_TRACE(path.toStdString());
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("png"));
        const QImage icon = reader.read();
        ASSERT_FALSE(icon.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(icon.size(), QSize(size, size));
        // Drawn on a transparent ground: opaque in the middle, clear in a corner.
        ASSERT_TRUE(icon.hasAlphaChannel());
        EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(icon.pixelColor(size / 2, size / 2).alpha(), 255);
    }
}

} // namespace
