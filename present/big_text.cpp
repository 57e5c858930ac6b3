/*
 * Draws the text once at font size into a scratch bitmap and stretches that onto the target, first
 * as shadow, then in colour.
 */
#include "present/big_text.h"

#include <allegro.h>

int bigTextWidth(const std::string& text, int scale) { return text_length(font, text.c_str()) * scale; }

void drawBigText(BITMAP* target, const std::string& text, int x, int y, int scale, int colour, TextAlign align) {
    if (text.empty() || scale < 1) return;
    const int w = text_length(font, text.c_str());
    const int h = text_height(font);
    BITMAP* small = create_bitmap_ex(bitmap_color_depth(target), w, h);
    if (!small) return;
    const int width = w * scale;
    // With a width of 48 and x = 400, the left edge is 400, 376 or 352 for Left, Centre and Right.
    const int left = align == TextAlign::Left ? x : align == TextAlign::Centre ? x - width / 2 : x - width;
    const int shadow = makecol_depth(bitmap_color_depth(target), 0, 0, 0);
    const int offset = scale > 1 ? scale / 2 : 1;
    for (int pass = 0; pass < 2; ++pass) {
        // masked_stretch_blit skips this colour, so only the letters are copied; the second
        // clearing also removes the shadow's ink.
        clear_to_color(small, bitmap_mask_color(small));
        textout_ex(small, font, text.c_str(), 0, 0, pass == 0 ? shadow : colour, -1);
        const int at = pass == 0 ? offset : 0;
        masked_stretch_blit(small, target, 0, 0, w, h, left + at, y + at, width, h * scale);
    }
    destroy_bitmap(small);
}
