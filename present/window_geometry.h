#pragma once
// Where the 800 x 600 picture goes on the screen: a window enlarged a whole number of
// times, or the whole screen with the picture centred in its 4:3 shape.

/// A rectangle of screen pixels.
struct PixelRect {
    int x = 0;  ///< left column
    int y = 0;  ///< top row
    int w = 0;  ///< width, pixels
    int h = 0;  ///< height, pixels

    bool operator==(const PixelRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

/// The window for --scale (1 and up): 800·scale × 600·scale, the picture filling it.
PixelRect scaledWindow(int scale);

/// The scale to open for --scale asked on a screen of screenW × screenH pixels: asked
/// when its window fits the screen, else the largest that fits, and 1 when none does
/// (the game's own window, as without --scale).
int fittingScale(int asked, int screenW, int screenH);

/// The largest rectangle of exactly the picture's 4:3 shape that fits a screen of
/// screenW × screenH pixels, centred on it (odd margins leave the extra pixel right
/// and below). Empty (w = h = 0) when not even 4 × 3 pixels fit.
PixelRect centredPicture(int screenW, int screenH);

/// Whether the picture at place on the screen needs drawing at 800 × 600 first and
/// enlarging after; false when place is the 800 × 600 picture itself, which is then
/// drawn straight onto the screen at no extra cost.
bool needsEnlarging(const PixelRect& place);
