#pragma once
// Starts the library without a display, once per test program, at 32 bits per pixel,
// so tests can make bitmaps and colours and use the fixed-point helpers.

#include <allegro.h>

#include <cerrno>
#include <cstdlib>

inline void useHeadlessLibrary() {
    static const bool started = [] {
        if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) std::abort();
        set_color_depth(32);
        return true;
    }();
    (void)started;
}
