/*
 * Turns the library's key presses into changes of a MenuState, and that state into the words shown
 * for each line. A press takes two steps: menuPressFor maps scancode and character to a MenuPress,
 * then applyPress moves the cursor, steps a value or edits the address, and returns the action
 * left to its caller. Nothing is kept here between presses. The caller owns the state and has to
 * say whether the cursor is on the address, because letters are typed there and are shortcuts
 * elsewhere.
 */
#include "shell/menu_lines.h"

#include <allegro.h>

#include <cctype>

namespace {

// In the order of MenuLine, since lineLabel uses the enum's value as the index. A line added or
// moved there has to be added or moved here too.
constexpr const char* LABELS[MENU_LINE_COUNT] = {
    "Play", "Blue ship", "Red ship", "Rounds", "Network", "Address", "Window", "Watch the last match", "Quit",
};

// Steps v by step within [0, count), going round at either end.
int stepRound(int v, int step, int count) { return ((v + step) % count + count) % count; }

// The 4 is the number of ShipControl values, so a new level needs it raised or stepping never
// reaches it. Right from Hard: (3 + 1) % 4 = 0, the keyboard again.
ShipControl stepControl(ShipControl c, int step) {
    return static_cast<ShipControl>(stepRound(static_cast<int>(c), step, 4));
}

// The window's values in order: 1x ... 4x, then fullscreen.
void stepWindow(MenuSettings& s, int step) {
    // Scales 1 to 4 take the indexes 0 to 3 and fullscreen takes 4. Left from 1x: index 0 goes to
    // 4, fullscreen; Right from there goes to 0, 1x again.
    const int index = s.fullscreen ? 4 : s.scale - 1;
    const int next = stepRound(index, step, 5);
    s.fullscreen = next == 4;
    // In fullscreen the scale keeps its last value, so it stays within 1 to 4 and never becomes 5.
    if (!s.fullscreen) s.scale = next + 1;
}

void stepValue(MenuSettings& s, MenuLine line, int step) {
    switch (line) {
    case MenuLine::BlueShip:
        s.blue = stepControl(s.blue, step);
        break;
    case MenuLine::RedShip:
        s.red = stepControl(s.red, step);
        break;
    case MenuLine::Rounds:
        // Shifted to start at 0 for stepRound and back again. With 1 to 9 rounds, Right from 9
        // gives 8 + 1 = 9, 9 % 9 = 0, so 1; Left from 1 gives index 8, so 9.
        s.rounds = MIN_MENU_ROUNDS + stepRound(s.rounds - MIN_MENU_ROUNDS, step, MAX_MENU_ROUNDS - MIN_MENU_ROUNDS + 1);
        break;
    case MenuLine::Network:
        s.network = static_cast<NetworkChoice>(stepRound(static_cast<int>(s.network), step, 3));
        break;
    case MenuLine::Window:
        stepWindow(s, step);
        break;
    default:
        break;
    }
}

}  // namespace

// The index is not checked: line must be one of the MENU_LINE_COUNT values.
const char* lineLabel(MenuLine line) { return LABELS[static_cast<int>(line)]; }

const char* shipControlText(ShipControl control) {
    switch (control) {
    case ShipControl::Keyboard:
        return "keyboard";
    case ShipControl::Easy:
        return "computer easy";
    case ShipControl::Normal:
        return "computer normal";
    case ShipControl::Hard:
        return "computer hard";
    }
    // Reached only by a value outside the enum; with no default above, a compiler can warn of a
    // level left out.
    return "";
}

// These words are also the ones the settings file holds: settingsText writes them and readSetting
// compares with them. Rewording one makes files saved earlier lose their network line.
const char* networkText(NetworkChoice network) {
    switch (network) {
    case NetworkChoice::Off:
        return "off";
    case NetworkChoice::Host:
        return "host";
    case NetworkChoice::Join:
        return "join";
    }
    return "";
}

std::string lineValue(const MenuSettings& s, MenuLine line) {
    switch (line) {
    case MenuLine::BlueShip:
        return shipControlText(s.blue);
    case MenuLine::RedShip:
        return shipControlText(s.red);
    case MenuLine::Rounds:
        return std::to_string(s.rounds);
    case MenuLine::Network:
        return networkText(s.network);
    case MenuLine::Address:
        return s.address;
    case MenuLine::Window:
        return s.fullscreen ? "fullscreen" : std::to_string(s.scale) + "x";
    default:
        return std::string();
    }
}

bool addressCharacter(char c) {
    // The cast matters: isalnum is undefined for a negative char other than EOF, which a byte
    // above 127 can be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == ':' || c == '-';
}

// Works through the keys in three stages, and the order decides their meaning: keys that act alike
// on every line, then typing on the address, then the letter shortcuts. So W on the address gives
// Type with 'w', and on any other line Up.
MenuPress menuPressFor(int scancode, int ascii, bool onAddress) {
    switch (scancode) {
    case KEY_UP:
        return {MenuKey::Up};
    case KEY_DOWN:
        return {MenuKey::Down};
    case KEY_LEFT:
        return {MenuKey::Left};
    case KEY_RIGHT:
        return {MenuKey::Right};
    case KEY_ENTER:
    case KEY_ENTER_PAD:
        return {MenuKey::Choose};
    case KEY_ESC:
        return {MenuKey::Escape};
    default:
        break;
    }
    if (onAddress) {
        if (scancode == KEY_BACKSPACE) return {MenuKey::Erase};
        const char c = static_cast<char>(ascii);
        // The range is tested on the int, before the narrowed character counts for anything; a key
        // that types nothing has 0 and gives no press.
        if (ascii > 0 && ascii < 128 && addressCharacter(c)) return {MenuKey::Type, c};
        return {};
    }
    switch (scancode) {
    case KEY_W:
        return {MenuKey::Up};
    case KEY_S:
        return {MenuKey::Down};
    case KEY_A:
        return {MenuKey::Left};
    case KEY_D:
        return {MenuKey::Right};
    case KEY_SPACE:
    case KEY_H:
        return {MenuKey::Choose};
    default:
        return {};
    }
}

MenuAction applyPress(MenuState& state, const MenuPress& press) {
    const int at = static_cast<int>(state.cursor);
    switch (press.key) {
    case MenuKey::Up:
        state.cursor = static_cast<MenuLine>(stepRound(at, -1, MENU_LINE_COUNT));
        return MenuAction::None;
    case MenuKey::Down:
        state.cursor = static_cast<MenuLine>(stepRound(at, 1, MENU_LINE_COUNT));
        return MenuAction::None;
    case MenuKey::Left:
    case MenuKey::Right:
        // On Play, Address, Watch the last match and Quit stepValue changes nothing, so Left and
        // Right do no harm there.
        stepValue(state.settings, state.cursor, press.key == MenuKey::Left ? -1 : 1);
        return MenuAction::None;
    case MenuKey::Choose:
        switch (state.cursor) {
        case MenuLine::Play:
            return MenuAction::Play;
        case MenuLine::WatchLast:
            return MenuAction::WatchLast;
        case MenuLine::Quit:
            return MenuAction::Quit;
        default:
            stepValue(state.settings, state.cursor, 1);
            return MenuAction::None;
        }
    case MenuKey::Escape:
        return MenuAction::Quit;
    case MenuKey::Erase:
        if (state.cursor == MenuLine::Address && !state.settings.address.empty()) state.settings.address.pop_back();
        return MenuAction::None;
    case MenuKey::Type:
        // Checked again here, so the address keeps its rules whatever made the press. At 62
        // characters one more fits; at 63 the press is dropped.
        if (state.cursor == MenuLine::Address && addressCharacter(press.typed) &&
            state.settings.address.size() < MAX_ADDRESS_LENGTH) {
            state.settings.address += press.typed;
        }
        return MenuAction::None;
    case MenuKey::None:
        break;
    }
    return MenuAction::None;
}
