#pragma once
// The menu's picture: the game's title, its lines with their values and the cursor,
// a message (the last match's result, or why it could not be played) and a line of
// help, drawn over whatever the picture already holds (the moving starfield).

#include <string>
#include <vector>

struct BITMAP;

/// One line of the menu as it is shown.
struct MenuPictureLine {
    std::string label;  ///< "Blue ship"
    std::string value;  ///< "computer hard"; empty for a line that only acts
};

/// What the menu shows this frame.
struct MenuPicture {
    std::vector<MenuPictureLine> lines;
    int cursor = 0;          ///< index into lines
    bool typing = false;     ///< the cursor's line takes typed text: a caret after its value
    std::string message;     ///< below the lines; empty for none
    std::string help;        ///< at the bottom, small
};

/// The game's title as the menu shows it.
constexpr const char* MENU_TITLE = "VORLANTH";

/// Rows (of the 800 x 600 picture) of the title's top and of line i's top.
constexpr int MENU_TITLE_Y = 48;
constexpr int MENU_TITLE_SCALE = 7;
constexpr int MENU_FIRST_LINE_Y = 156;
constexpr int MENU_LINE_STEP = 34;
constexpr int MENU_TEXT_SCALE = 2;
/// Columns of the labels' left end, the values' left end and the cursor's mark.
constexpr int MENU_LABEL_X = 180;
constexpr int MENU_VALUE_X = 470;
constexpr int MENU_MARK_X = 146;
/// Row of the message's top.
constexpr int MENU_MESSAGE_Y = 480;

/// Draws picture onto target, an 800 x 600 bitmap.
void drawMenuPicture(BITMAP* target, const MenuPicture& picture);

/// "paused", large, across the middle of target (800 x 600).
void drawPausedText(BITMAP* target);
