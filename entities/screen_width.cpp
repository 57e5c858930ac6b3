/*
 * Holds one process-wide width override; zero or a negative value counts as undeclared.
 */
#include "entities/screen_width.h"

#include <allegro.h>

namespace {
int declaredWidth = 0;
}

int screenWidth() {
    if (declaredWidth > 0) return declaredWidth;
    return gfx_driver ? SCREEN_W : 0;
}

void declareScreenWidth(int width) { declaredWidth = width; }
