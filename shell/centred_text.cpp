/*
 * Paints one frame holding only a message, finishing the picture before any enlargement is shown.
 */
#include "shell/centred_text.h"

#include <allegro.h>

#include "present/picture_surface.h"

void showCentredText(const FrameOutput& output, const std::string& text) {
    BITMAP* picture = output.window;
    acquire_bitmap(picture);
    clear_to_color(picture, makecol(0, 0, 0));
    // The call centres across itself; down, 600 rows and an 8-row font give 296.
    textout_centre_ex(picture, font, text.c_str(), picture->w / 2, (picture->h - text_height(font)) / 2,
                      makecol(255, 255, 255), -1);
    release_bitmap(picture);
    if (output.enlarged) output.enlarged->show();
}
