#pragma once
// The surface the 800 x 600 picture (the stretched back buffer with the telemetry over
// it) is drawn on, and its one enlargement onto a larger screen. At 800 x 600 the
// picture is drawn straight onto the screen.

#include "present/window_geometry.h"

struct BITMAP;

/// Where each frame's picture is drawn, and how it reaches the screen.
class PictureSurface {
public:
    PictureSurface() = default;
    PictureSurface(const PictureSurface&) = delete;
    PictureSurface& operator=(const PictureSurface&) = delete;
    ~PictureSurface();

    /// Shows the picture at place on target (the screen, or a bitmap standing for it).
    /// False when the 800 x 600 bitmap an enlargement needs could not be made.
    bool open(BITMAP* target, const PixelRect& place);

    /// Where to draw this frame's 800 x 600 picture: target itself when nothing needs
    /// enlarging, else a memory bitmap of that size.
    BITMAP* canvas() const { return canvas_; }

    /// Brings the frame's picture to the screen: enlarged into place, the margins
    /// around it black. Nothing to do when the picture was drawn onto target itself.
    void show();

private:
    BITMAP* target_ = nullptr;
    BITMAP* canvas_ = nullptr;
    BITMAP* own_ = nullptr;  ///< the canvas when it is not target
    PixelRect place_;
};
