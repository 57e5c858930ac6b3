/*
 * Chooses between drawing straight onto the target and drawing into an owned bitmap that show()
 * stretches into place. open() must succeed before canvas() is drawn on, and show() follows the
 * drawing.
 */
#include "present/picture_surface.h"

#include <allegro.h>

#include "entities/picture_size.h"

PictureSurface::~PictureSurface() {
    if (own_) destroy_bitmap(own_);
}

// May be called again: the earlier bitmap is freed first. When creation fails, canvas_ is left
// null.
bool PictureSurface::open(BITMAP* target, const PixelRect& place) {
    if (own_) destroy_bitmap(own_);
    own_ = nullptr;
    target_ = target;
    place_ = place;
    canvas_ = target;
    if (!needsEnlarging(place)) return true;
    // Same depth as the screen, so the enlargement converts nothing.
    own_ = create_bitmap_ex(bitmap_color_depth(target), WINDOW_WIDTH, WINDOW_HEIGHT);
    canvas_ = own_;
    return own_ != nullptr;
}

void PictureSurface::show() {
    if (!own_) return;
    acquire_bitmap(target_);
    const PixelRect& p = place_;
    const int black = makecol_depth(bitmap_color_depth(target_), 0, 0, 0);
    // Margins of a centred picture; on a scaled window there are none.
    if (p.y > 0) rectfill(target_, 0, 0, target_->w - 1, p.y - 1, black);
    // rectfill includes both corners, hence each - 1. The side strips span only the picture's
    // rows, since these two cover the full width.
    if (p.y + p.h < target_->h) rectfill(target_, 0, p.y + p.h, target_->w - 1, target_->h - 1, black);
    if (p.x > 0) rectfill(target_, 0, p.y, p.x - 1, p.y + p.h - 1, black);
    if (p.x + p.w < target_->w) rectfill(target_, p.x + p.w, p.y, target_->w - 1, p.y + p.h - 1, black);
    stretch_blit(own_, target_, 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, p.x, p.y, p.w, p.h);
    release_bitmap(target_);
}
