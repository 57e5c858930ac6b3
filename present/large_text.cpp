#include "present/large_text.h"

#include <allegro.h>

#include <utility>

int largeTextHeight(int factor) { return text_height(font) * factor; }

int largeTextWidth(const std::string& text, int factor) { return text_length(font, text.c_str()) * factor; }

void drawLargeText(BITMAP* bitmap, const std::string& text, int centreX, int y, int factor, int colour, int shadow) {
    if (text.empty() || factor < 1) return;
    const int w = text_length(font, text.c_str());
    const int h = text_height(font);
    // The letters in the bitmap's own colour depth, on its transparent colour.
    BITMAP* letters = create_bitmap_ex(bitmap_color_depth(bitmap), w, h);
    if (!letters) return;  // no memory for it: the frame goes without its words
    const int x = centreX - w * factor / 2;
    const int step = factor > 1 ? factor / 2 : 1;
    for (const auto& [ink, dx] : {std::pair<int, int>{shadow, step}, std::pair<int, int>{colour, 0}}) {
        clear_to_color(letters, bitmap_mask_color(letters));
        textout_ex(letters, font, text.c_str(), 0, 0, ink, -1);
        masked_stretch_blit(letters, bitmap, 0, 0, w, h, x + dx, y + dx, w * factor, h * factor);
    }
    destroy_bitmap(letters);
}
