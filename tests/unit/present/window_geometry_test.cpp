/*
 * Checks where the 800 by 600 picture goes in a window or on a screen, and how it gets there. The
 * first tests cover the arithmetic of whole-number scales and of the largest centred 4 by 3
 * rectangle. The fixture's tests then open a surface on a memory bitmap, paint its canvas, call
 * show and compare the pixels. The canvas is the window itself when nothing has to be enlarged,
 * and a separate 800 by 600 bitmap otherwise.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include "headless_library.h"
#include "present/picture_surface.h"
#include "present/window_geometry.h"

namespace {

TEST(WindowGeometry, ScaledWindowIsThePictureEnlargedWhole) {
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(scaledWindow(n), (PixelRect{0, 0, 800 * n, 600 * n})) << n;
    EXPECT_FALSE(needsEnlarging(scaledWindow(1)));
    for (int n = 2; n <= 4; ++n) EXPECT_TRUE(needsEnlarging(scaledWindow(n))) << n;
}

TEST(WindowGeometry, AScaleTooLargeForTheScreenFallsToTheLargestThatFits) {
    struct Case {
        int asked, w, h, opened;
    };
    // The result is the largest n up to the one asked for with 800 * n columns and 600 * n rows on
    // the screen. 1920 by 1080 has the width for 2 but lacks the 1200 rows, so it gets 1. The
    // result never falls below 1, even on a screen too small for that.
    const Case cases[] = {
        {2, 1024, 768, 1},  {2, 1600, 1200, 2}, {2, 1599, 1200, 1}, {2, 1600, 1199, 1},
        {4, 1920, 1080, 1}, {4, 2560, 1440, 2}, {3, 3840, 2160, 3}, {4, 3840, 2160, 3},
        {4, 3200, 2400, 4}, {1, 1024, 768, 1},  {1, 640, 480, 1},   {3, 0, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fittingScale(c.asked, c.w, c.h), c.opened) << c.asked << " on " << c.w << " x " << c.h;
    }
}

TEST(WindowGeometry, CentredPictureOnCommonScreens) {
    struct Case {
        int w, h;
        PixelRect place;
    };
    // The side unit is the smaller of w / 4 and h / 3 in whole numbers. 1366 by 768 gives min(341,
    // 256) = 256, so the picture is 1024 by 768 with a left margin of 342 / 2 = 171. Where not
    // even one unit fits, the rectangle is all zeros instead of an empty one in the middle.
    const Case cases[] = {
        {800, 600, {0, 0, 800, 600}},       {1024, 768, {0, 0, 1024, 768}},
        {1920, 1080, {240, 0, 1440, 1080}}, {1280, 1024, {0, 32, 1280, 960}},
        {1366, 768, {171, 0, 1024, 768}},   {2560, 1440, {320, 0, 1920, 1440}},
        {1080, 1920, {0, 555, 1080, 810}},  {1000, 1000, {0, 125, 1000, 750}},
        {803, 602, {1, 1, 800, 600}},       {4, 3, {0, 0, 4, 3}},
        {3, 3, {0, 0, 0, 0}},               {0, 0, {0, 0, 0, 0}},
        {-800, 600, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PixelRect p = centredPicture(c.w, c.h);
        EXPECT_EQ(p, c.place) << c.w << "x" << c.h << " gives " << p.x << "," << p.y << " " << p.w << "x" << p.h;
    }
    EXPECT_FALSE(needsEnlarging(centredPicture(800, 600)));
    // The place here is 800 by 600 as well, but it starts at (1, 1). A shifted picture cannot be
    // drawn straight onto the window, so it counts as needing enlargement.
    EXPECT_TRUE(needsEnlarging(centredPicture(803, 602)));
}

TEST(WindowGeometry, CentredPictureIsTheLargestExact4By3ThatFits) {
    // Steps of 37 and 29 meet every remainder by 4 and by 3, so each way of not fitting exactly
    // turns up.
    for (int w = 4; w <= 3000; w += 37) {
        for (int h = 3; h <= 2000; h += 29) {
            const PixelRect p = centredPicture(w, h);
            ASSERT_EQ(p.w * 3, p.h * 4) << w << "x" << h;
            ASSERT_LE(p.x + p.w, w);
            ASSERT_LE(p.y + p.h, h);
            // The next exact 4 by 3 size is 4 wider and 3 higher, so the place is the largest if
            // either of these no longer fits.
            ASSERT_TRUE(p.w + 4 > w || p.h + 3 > h) << w << "x" << h << ": a larger one fits";
            const int left = p.x, right = w - p.x - p.w, top = p.y, bottom = h - p.y - p.h;
            // When the spare columns or rows are odd in number, the extra one goes to the right or
            // to the bottom.
            ASSERT_TRUE(right - left == 0 || right - left == 1) << w << "x" << h;
            ASSERT_TRUE(bottom - top == 0 || bottom - top == 1) << w << "x" << h;
        }
    }
}

class PictureSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override { useHeadlessLibrary(); }

    // A picture in which neighbouring pixels differ, so any misplaced pixel shows.
    static int colourAt(int x, int y) { return makecol((x * 7) & 255, (y * 13) & 255, (x ^ y) & 255); }
    static void paint(BITMAP* b) {
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) putpixel(b, x, y, colourAt(x, y));
        }
    }
};

TEST_F(PictureSurfaceTest, AtScale1ThePictureIsDrawnStraightOntoTheWindow) {
    BITMAP* window = create_bitmap(800, 600);
    PictureSurface surface;
    ASSERT_TRUE(surface.open(window, scaledWindow(1)));
    // Here the canvas is the window, so the picture has to be there in full and show must leave it
    // as it was painted.
    EXPECT_EQ(surface.canvas(), window);
    paint(surface.canvas());
    surface.show();
    EXPECT_EQ(getpixel(window, 0, 0), colourAt(0, 0));
    EXPECT_EQ(getpixel(window, 799, 599), colourAt(799, 599));
    destroy_bitmap(window);
}

TEST_F(PictureSurfaceTest, AtScaleNEveryPixelBecomesAnNByNBlock) {
    for (int n = 2; n <= 4; ++n) {
        BITMAP* window = create_bitmap(800 * n, 600 * n);
        // The window starts out white so that pixels show fails to write stand out from the
        // painted picture.
        clear_to_color(window, makecol(255, 255, 255));
        PictureSurface surface;
        ASSERT_TRUE(surface.open(window, scaledWindow(n)));
        ASSERT_NE(surface.canvas(), window);
        ASSERT_EQ(surface.canvas()->w, 800);
        ASSERT_EQ(surface.canvas()->h, 600);
        paint(surface.canvas());
        surface.show();
        int wrong = 0;
        for (int y = 0; y < 600 * n; ++y) {
            // Whole division leads a window pixel back to its source: at scale 3, columns 3 to 5
            // all come from column 1. Mismatches are counted, since the largest window has 7.68
            // million pixels and a failure for each would flood the report.
            for (int x = 0; x < 800 * n; ++x) wrong += getpixel(window, x, y) != colourAt(x / n, y / n);
        }
        EXPECT_EQ(wrong, 0) << "scale " << n;
        destroy_bitmap(window);
    }
}

TEST_F(PictureSurfaceTest, OnAWideScreenThePictureIsCentredBetweenBlackMargins) {
    BITMAP* screenLike = create_bitmap(1920, 1080);
    // The screen starts white, so black margins can only come from the surface.
    clear_to_color(screenLike, makecol(255, 255, 255));
    PictureSurface surface;
    const PixelRect place = centredPicture(1920, 1080);
    ASSERT_TRUE(surface.open(screenLike, place));
    paint(surface.canvas());
    surface.show();
    const int black = makecol(0, 0, 0);
    // The picture takes columns 240 to 1679, so the first and last column of each margin are
    // checked, in every seventh row.
    for (int y = 0; y < 1080; y += 7) {
        EXPECT_EQ(getpixel(screenLike, 0, y), black);
        EXPECT_EQ(getpixel(screenLike, 239, y), black);
        EXPECT_EQ(getpixel(screenLike, 1680, y), black);
        EXPECT_EQ(getpixel(screenLike, 1919, y), black);
    }
    // The corners of the picture land at the corners of its place.
    EXPECT_EQ(getpixel(screenLike, 240, 0), colourAt(0, 0));
    EXPECT_EQ(getpixel(screenLike, 1679, 0), colourAt(799, 0));
    EXPECT_EQ(getpixel(screenLike, 240, 1079), colourAt(0, 599));
    EXPECT_EQ(getpixel(screenLike, 1679, 1079), colourAt(799, 599));
    destroy_bitmap(screenLike);
}

}  // namespace
