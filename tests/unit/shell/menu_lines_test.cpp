/*
 * Tests the menu's lines and keys without drawing anything: a press goes into a MenuState, and the
 * returned action, the cursor and the settings are compared with tables. Scancodes are first
 * turned into menu keys by menuPressFor, which has to know whether the cursor is on the Address
 * line, because the same letters steer the menu elsewhere and are typed there. The tests go from
 * the fresh menu, through stepping values and moving between lines, to editing the address.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/menu_lines.h"

namespace {

// Returns presses + 1 values, the starting one first, so that the result can be compared directly
// with a whole cycle.
std::vector<std::string> valuesStepping(MenuLine line, MenuKey key, int presses) {
    MenuState state;
    state.cursor = line;
    std::vector<std::string> seen{lineValue(state.settings, line)};
    for (int i = 0; i < presses; ++i) {
        // Stepping a value must never ask the caller to do anything, so each press has to return
        // None.
        EXPECT_EQ(applyPress(state, {key}), MenuAction::None);
        seen.push_back(lineValue(state.settings, line));
    }
    return seen;
}

// Takes the same route as a real key: scancode and character are translated for the line the
// cursor is on now, then applied. The cursor is read anew at each press, so a press that leaves
// the Address line changes how the next one is understood.
MenuAction press(MenuState& state, int scancode, int ascii = 0) {
    return applyPress(state, menuPressFor(scancode, ascii, state.cursor == MenuLine::Address));
}

}  // namespace

TEST(MenuLines, NineLinesInOrderWithTheCursorOnPlay) {
    const std::vector<std::string> want = {"Play",    "Blue ship", "Red ship", "Rounds", "Network",
                                           "Address", "Window",    "Watch the last match", "Quit"};
    // An ASSERT, since the loop below indexes the nine expected labels by this count and must not
    // run past them. The cast in the loop also fixes the enum's values at 0 to 8, in display
    // order.
    ASSERT_EQ(MENU_LINE_COUNT, 9);
    for (int i = 0; i < MENU_LINE_COUNT; ++i) EXPECT_EQ(lineLabel(static_cast<MenuLine>(i)), want[i]);
    const MenuState fresh;
    EXPECT_EQ(fresh.cursor, MenuLine::Play);
    const MenuSettings defaults;
    EXPECT_EQ(lineValue(defaults, MenuLine::BlueShip), "keyboard");
    EXPECT_EQ(lineValue(defaults, MenuLine::RedShip), "keyboard");
    EXPECT_EQ(lineValue(defaults, MenuLine::Rounds), "3");
    EXPECT_EQ(lineValue(defaults, MenuLine::Network), "off");
    EXPECT_EQ(lineValue(defaults, MenuLine::Window), "1x");
    // Lines that only act have no value to show beside the label.
    for (MenuLine acting : {MenuLine::Play, MenuLine::WatchLast, MenuLine::Quit}) {
        EXPECT_EQ(lineValue(defaults, acting), "");
    }
}

TEST(MenuLines, RightAndLeftStepEveryValueRoundBothWays) {
    struct Case {
        MenuLine line;
        std::vector<std::string> right;  // the values from the default, pressing Right, back to it
    };
    const Case cases[] = {
        {MenuLine::BlueShip, {"keyboard", "computer easy", "computer normal", "computer hard", "keyboard"}},
        {MenuLine::RedShip, {"keyboard", "computer easy", "computer normal", "computer hard", "keyboard"}},
        {MenuLine::Rounds, {"3", "4", "5", "6", "7", "8", "9", "1", "2", "3"}},
        {MenuLine::Network, {"off", "host", "join", "off"}},
        {MenuLine::Window, {"1x", "2x", "3x", "4x", "fullscreen", "1x"}},
    };
    for (const Case& c : cases) {
        // The list starts and ends with the default, so there is one press fewer than values:
        // Rounds lists ten and takes nine presses, going from 9 on to 1.
        const int steps = static_cast<int>(c.right.size()) - 1;
        EXPECT_EQ(valuesStepping(c.line, MenuKey::Right, steps), c.right) << lineLabel(c.line);
        // Reversed, the list again starts at the default and gives the order for Left: Rounds then
        // runs 3, 2, 1, 9, 8 and so on back to 3.
        const std::vector<std::string> left(c.right.rbegin(), c.right.rend());
        EXPECT_EQ(valuesStepping(c.line, MenuKey::Left, steps), left) << lineLabel(c.line);
    }
    // The lines that only act, and the typed address, have no values to step.
    for (MenuLine line : {MenuLine::Play, MenuLine::Address, MenuLine::WatchLast, MenuLine::Quit}) {
        MenuState state;
        state.cursor = line;
        applyPress(state, {MenuKey::Right});
        applyPress(state, {MenuKey::Left});
        // Compares the whole settings, so a press that changed some other line's value would show
        // up as well.
        EXPECT_EQ(state.settings, MenuSettings()) << lineLabel(line);
    }
}

TEST(MenuLines, BothKeySetsMoveAndChooseAndEscapeQuits) {
    struct Case {
        int scancode;
        int ascii;
        MenuLine from;
        MenuLine to;        // the cursor after the press
        MenuAction action;
        std::string value;  // the Window line's value after it (starts at 1x)
    };
    // The cursor wraps at both ends: Up from Play lands on Quit, and Down from Quit on Play.
    // Choosing a line that holds a value steps it like Right, so Enter on Window gives 2x, while
    // Left from 1x wraps to fullscreen. Enter, Space and H all choose, Escape quits from any line
    // tried here, the Address line included, and P does nothing.
    const Case cases[] = {
        {KEY_DOWN, 0, MenuLine::Play, MenuLine::BlueShip, MenuAction::None, "1x"},
        {KEY_S, 's', MenuLine::Play, MenuLine::BlueShip, MenuAction::None, "1x"},
        {KEY_UP, 0, MenuLine::Play, MenuLine::Quit, MenuAction::None, "1x"},
        {KEY_W, 'w', MenuLine::Play, MenuLine::Quit, MenuAction::None, "1x"},
        {KEY_DOWN, 0, MenuLine::Quit, MenuLine::Play, MenuAction::None, "1x"},
        {KEY_RIGHT, 0, MenuLine::Window, MenuLine::Window, MenuAction::None, "2x"},
        {KEY_D, 'd', MenuLine::Window, MenuLine::Window, MenuAction::None, "2x"},
        {KEY_A, 'a', MenuLine::Window, MenuLine::Window, MenuAction::None, "fullscreen"},
        {KEY_ENTER, '\r', MenuLine::Window, MenuLine::Window, MenuAction::None, "2x"},
        {KEY_ENTER, '\r', MenuLine::Play, MenuLine::Play, MenuAction::Play, "1x"},
        {KEY_SPACE, ' ', MenuLine::Play, MenuLine::Play, MenuAction::Play, "1x"},
        {KEY_H, 'h', MenuLine::Play, MenuLine::Play, MenuAction::Play, "1x"},
        {KEY_ENTER_PAD, '\r', MenuLine::WatchLast, MenuLine::WatchLast, MenuAction::WatchLast, "1x"},
        {KEY_SPACE, ' ', MenuLine::Quit, MenuLine::Quit, MenuAction::Quit, "1x"},
        {KEY_ESC, 27, MenuLine::Rounds, MenuLine::Rounds, MenuAction::Quit, "1x"},
        {KEY_ESC, 27, MenuLine::Address, MenuLine::Address, MenuAction::Quit, "1x"},
        {KEY_P, 'p', MenuLine::Play, MenuLine::Play, MenuAction::None, "1x"},
    };
    for (const Case& c : cases) {
        // A new state for each row, so the rows don't depend on their order.
        MenuState state;
        state.cursor = c.from;
        EXPECT_EQ(press(state, c.scancode, c.ascii), c.action) << c.scancode << " on " << lineLabel(c.from);
        EXPECT_EQ(state.cursor, c.to) << c.scancode << " on " << lineLabel(c.from);
        // Checked for rows about other lines too, where 1x shows that the press left the window
        // size alone.
        EXPECT_EQ(lineValue(state.settings, MenuLine::Window), c.value) << c.scancode << " on " << lineLabel(c.from);
    }
}

TEST(MenuLines, TheAddressTakesTypingWhileArrowsEnterAndEscapeStillWork) {
    MenuState state;
    state.cursor = MenuLine::Address;
    // Letters of the key sets type here; Space and other marks type nothing.
    const struct {
        int scancode;
        int ascii;
    } keys[] = {{KEY_W, 'w'}, {KEY_S, 's'}, {KEY_A, 'a'}, {KEY_D, 'd'}, {KEY_H, 'h'}, {KEY_STOP, '.'},
                {KEY_1, '1'}, {KEY_COLON, ':'}, {KEY_MINUS, '-'}, {KEY_SLASH, '/'}, {KEY_SPACE, ' '},
                {KEY_2, '@'}, {KEY_Z, 'Z'}};
    for (const auto& k : keys) EXPECT_EQ(press(state, k.scancode, k.ascii), MenuAction::None);
    EXPECT_EQ(state.settings.address, "wsadh.1:-Z");
    // W and S were typed above; on other lines they would have moved the cursor.
    EXPECT_EQ(state.cursor, MenuLine::Address);
    press(state, KEY_BACKSPACE, 8);
    press(state, KEY_BACKSPACE, 8);
    EXPECT_EQ(state.settings.address, "wsadh.1:");
    // Enter has nothing to choose on this line: it neither starts anything nor adds a character.
    EXPECT_EQ(press(state, KEY_ENTER, '\r'), MenuAction::None);
    EXPECT_EQ(state.settings.address, "wsadh.1:");
    // Eight characters are left, so the last twelve of these presses meet an empty address and
    // must do no harm.
    for (int i = 0; i < 20; ++i) press(state, KEY_BACKSPACE, 8);
    EXPECT_EQ(state.settings.address, "");
    // Five presses beyond the limit are dropped, and the text typed up to it stays.
    for (std::size_t i = 0; i < MAX_ADDRESS_LENGTH + 5; ++i) press(state, KEY_9, '9');
    EXPECT_EQ(state.settings.address, std::string(MAX_ADDRESS_LENGTH, '9'));
    // The arrows still move the cursor here, which makes them the way off this line.
    press(state, KEY_DOWN);
    EXPECT_EQ(state.cursor, MenuLine::Window);
    // Off the address, Backspace and typing change nothing.
    press(state, KEY_BACKSPACE, 8);
    press(state, KEY_1, '1');
    EXPECT_EQ(state.settings.address, std::string(MAX_ADDRESS_LENGTH, '9'));
    // Coming back up shows that leaving the line did not lose its place in the order.
    press(state, KEY_UP);
    EXPECT_EQ(state.cursor, MenuLine::Address);
}
