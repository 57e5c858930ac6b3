#include "entities/screen_width.h"

#include <allegro.h>

namespace {
int headlessWidth = 0;
}

int screenWidth() { return gfx_driver ? SCREEN_W : headlessWidth; }

void setHeadlessScreenWidth(int width) { headlessWidth = width; }
