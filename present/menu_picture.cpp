#include "present/menu_picture.h"

#include <allegro.h>

#include "present/large_text.h"

namespace {

// The title and the chosen line in the blue of player 1's energy gauge; the rest a pale
// grey that reads over the brightest stars' white.
int titleColour() { return makecol(97, 207, 207); }
int lineColour() { return makecol(170, 170, 178); }
int chosenColour() { return makecol(255, 255, 255); }
int valueColour() { return makecol(97, 255, 190); }
int helpColour() { return makecol(120, 120, 128); }

int shadowColour() { return makecol(0, 0, 0); }

// The largest scale up to want at which text fits across the picture's width.
int fittingScale(const std::string& text, int want, int width) {
    int scale = want;
    while (scale > 1 && largeTextWidth(text, scale) > width - 40) --scale;
    return scale;
}

void drawCentred(BITMAP* target, const std::string& text, int centreX, int y, int scale, int colour) {
    drawLargeText(target, text, centreX, y, scale, colour, shadowColour());
}

// Text whose left end is at x.
void drawFrom(BITMAP* target, const std::string& text, int x, int y, int scale, int colour) {
    drawCentred(target, text, x + largeTextWidth(text, scale) / 2, y, scale, colour);
}

}  // namespace

void drawMenuPicture(BITMAP* target, const MenuPicture& picture) {
    const int centre = target->w / 2;
    drawCentred(target, MENU_TITLE, centre, MENU_TITLE_Y, MENU_TITLE_SCALE, titleColour());
    for (int i = 0; i < static_cast<int>(picture.lines.size()); ++i) {
        const MenuPictureLine& line = picture.lines[i];
        const int y = MENU_FIRST_LINE_Y + i * MENU_LINE_STEP;
        const bool chosen = i == picture.cursor;
        if (chosen) drawFrom(target, ">", MENU_MARK_X, y, MENU_TEXT_SCALE, titleColour());
        drawFrom(target, line.label, MENU_LABEL_X, y, MENU_TEXT_SCALE, chosen ? chosenColour() : lineColour());
        std::string value = line.value;
        if (chosen && picture.typing) value += "_";
        // A long address shows its end, where the typing is.
        const int room = (target->w - 20 - MENU_VALUE_X) / (8 * MENU_TEXT_SCALE);
        if (static_cast<int>(value.size()) > room) value = value.substr(value.size() - room);
        drawFrom(target, value, MENU_VALUE_X, y, MENU_TEXT_SCALE, chosen ? chosenColour() : valueColour());
    }
    if (!picture.message.empty()) {
        const int scale = fittingScale(picture.message, MENU_TEXT_SCALE, target->w);
        drawCentred(target, picture.message, centre, MENU_MESSAGE_Y, scale, chosenColour());
    }
    if (!picture.help.empty()) {
        drawCentred(target, picture.help, centre, target->h - 32, fittingScale(picture.help, 1, target->w),
                    helpColour());
    }
}

void drawPausedText(BITMAP* target) {
    drawCentred(target, "paused", target->w / 2, target->h / 2 - 24, 6, chosenColour());
}
