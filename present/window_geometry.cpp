#include "present/window_geometry.h"

#include <algorithm>

#include "entities/picture_size.h"

PixelRect scaledWindow(int scale) { return PixelRect{0, 0, WINDOW_WIDTH * scale, WINDOW_HEIGHT * scale}; }

int fittingScale(int asked, int screenW, int screenH) {
    const int fits = std::min(screenW / WINDOW_WIDTH, screenH / WINDOW_HEIGHT);
    return std::max(1, std::min(asked, fits));
}

PixelRect centredPicture(int screenW, int screenH) {
    // Whole steps of 4 × 3 keep the shape exact, so the enlargement is the same across
    // and down.
    const int step = std::max(0, std::min(screenW / 4, screenH / 3));
    if (step == 0) return PixelRect{};
    const int w = 4 * step;
    const int h = 3 * step;
    return PixelRect{(screenW - w) / 2, (screenH - h) / 2, w, h};
}

bool needsEnlarging(const PixelRect& place) {
    return !(place == PixelRect{0, 0, WINDOW_WIDTH, WINDOW_HEIGHT});
}
