#include "present/menu_picture.h"

#include <allegro.h>

#include "present/big_text.h"

namespace {

// The title and the chosen line in the blue of player 1's energy gauge; the rest a pale
// grey that reads over the brightest stars' white.
int titleColour() { return makecol(97, 207, 207); }
int lineColour() { return makecol(170, 170, 178); }
int chosenColour() { return makecol(255, 255, 255); }
int valueColour() { return makecol(97, 255, 190); }
int helpColour() { return makecol(120, 120, 128); }

// The largest scale up to want at which text fits across the picture's width.
int fittingScale(const std::string& text, int want, int width) {
    int scale = want;
    while (scale > 1 && bigTextWidth(text, scale) > width - 40) --scale;
    return scale;
}

}  // namespace

void drawMenuPicture(BITMAP* target, const MenuPicture& picture) {
    const int centre = target->w / 2;
    drawBigText(target, MENU_TITLE, centre, MENU_TITLE_Y, MENU_TITLE_SCALE, titleColour(), TextAlign::Centre);
    for (int i = 0; i < static_cast<int>(picture.lines.size()); ++i) {
        const MenuPictureLine& line = picture.lines[i];
        const int y = MENU_FIRST_LINE_Y + i * MENU_LINE_STEP;
        const bool chosen = i == picture.cursor;
        if (chosen) drawBigText(target, ">", MENU_MARK_X, y, MENU_TEXT_SCALE, titleColour(), TextAlign::Left);
        drawBigText(target, line.label, MENU_LABEL_X, y, MENU_TEXT_SCALE, chosen ? chosenColour() : lineColour(),
                    TextAlign::Left);
        std::string value = line.value;
        if (chosen && picture.typing) value += "_";
        // A long address shows its end, where the typing is.
        const int room = (target->w - 20 - MENU_VALUE_X) / (8 * MENU_TEXT_SCALE);
        if (static_cast<int>(value.size()) > room) value = value.substr(value.size() - room);
        drawBigText(target, value, MENU_VALUE_X, y, MENU_TEXT_SCALE, chosen ? chosenColour() : valueColour(),
                    TextAlign::Left);
    }
    if (!picture.message.empty()) {
        const int scale = fittingScale(picture.message, MENU_TEXT_SCALE, target->w);
        drawBigText(target, picture.message, centre, MENU_MESSAGE_Y, scale, chosenColour(), TextAlign::Centre);
    }
    if (!picture.help.empty()) {
        drawBigText(target, picture.help, centre, target->h - 32, fittingScale(picture.help, 1, target->w),
                    helpColour(), TextAlign::Centre);
    }
}

void drawPausedText(BITMAP* target) {
    drawBigText(target, "paused", target->w / 2, target->h / 2 - 24, 6, chosenColour(), TextAlign::Centre);
}
