#pragma once
// The menu as plain values: its nine lines, what each line holds, and what a key does
// to them. Nothing here draws or reads the keyboard, so every rule can be tested alone.

#include <cstddef>
#include <string>

/// Who flies a ship: a person at the keyboard, or the computer at a level.
enum class ShipControl { Keyboard, Easy, Normal, Hard };

/// The network line.
enum class NetworkChoice { Off, Host, Join };

/// Everything the lines choose, with the defaults of a missing settings file.
struct MenuSettings {
    ShipControl blue = ShipControl::Keyboard;
    ShipControl red = ShipControl::Keyboard;
    int rounds = 3;                           ///< MIN_MENU_ROUNDS ... MAX_MENU_ROUNDS
    NetworkChoice network = NetworkChoice::Off;
    std::string address;                      ///< HOST or HOST:PORT to join
    int scale = 1;                            ///< the window, 1x ... 4x, unless fullscreen
    bool fullscreen = false;

    bool operator==(const MenuSettings& o) const {
        return blue == o.blue && red == o.red && rounds == o.rounds && network == o.network &&
               address == o.address && scale == o.scale && fullscreen == o.fullscreen;
    }
};

constexpr int MIN_MENU_ROUNDS = 1;
constexpr int MAX_MENU_ROUNDS = 9;
/// Longest address that can be typed in.
constexpr std::size_t MAX_ADDRESS_LENGTH = 63;

/// The lines, top to bottom.
enum class MenuLine { Play, BlueShip, RedShip, Rounds, Network, Address, Window, WatchLast, Quit };
constexpr int MENU_LINE_COUNT = 9;

/// The line's name as the menu shows it ("Blue ship").
const char* lineLabel(MenuLine line);
/// The line's value as the menu shows it ("computer hard", "3", "2x"); empty for the
/// lines that only act (Play, Watch the last match, Quit).
std::string lineValue(const MenuSettings& settings, MenuLine line);

/// The value text of a ship's control ("keyboard", "computer easy" ...).
const char* shipControlText(ShipControl control);
/// The network line's value text ("off", "host", "join").
const char* networkText(NetworkChoice network);

/// Whether c may be typed into the address: a letter, a digit, '.', ':' or '-'.
bool addressCharacter(char c);

/// A key as the menu understands it.
enum class MenuKey { None, Up, Down, Left, Right, Choose, Escape, Erase, Type };

struct MenuPress {
    MenuKey key = MenuKey::None;
    char typed = 0;  ///< the character, for Type
};

/// What the library's key press (scancode, and the character it types, 0 for none)
/// means to the menu with the cursor on the address (typing) or elsewhere. The arrows,
/// Enter and Escape always move and choose; W, S, A, D, Space and H do so except on the
/// address, where letters, digits, '.', ':' and '-' are typed and Backspace erases.
MenuPress menuPressFor(int scancode, int ascii, bool onAddress);

/// What the menu does after a press.
enum class MenuAction { None, Play, WatchLast, Quit };

/// The menu between two presses: the settings and the cursor.
struct MenuState {
    MenuSettings settings;
    MenuLine cursor = MenuLine::Play;
};

/// Applies one press: Up and Down move the cursor (round from the last line to the
/// first), Left and Right step the value of the line under it (round from its last
/// value to its first), Choose acts on Play, Watch the last match and Quit and steps a
/// value line on, Escape quits, Type and Erase edit the address. Returns what to do.
MenuAction applyPress(MenuState& state, const MenuPress& press);
