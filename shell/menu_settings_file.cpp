/*
 * Reads and writes the menu's settings as lines of "key = value". Loading passes each line through
 * readSettingsText to readSetting, which changes a setting only when its value is good; a bad line
 * adds a problem and the rest are still read. Values not named in the file stay as the caller set
 * them, and of two good lines with one key the later wins. Saving writes a whole new file beside
 * the old one and then renames it into place, so the old settings stand until the new ones are
 * complete.
 */
#include "shell/menu_settings_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "shell/user_folders.h"

namespace {

std::string trimmed(const std::string& text) {
    // The carriage return is here because the file is opened as binary, so a line ending in "\r\n"
    // still carries its "\r" after getline.
    const char* space = " \t\r";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Matches whole words, in lower case only, and leaves control alone when none fits.
bool readControl(const std::string& value, ShipControl& control) {
    const struct {
        const char* word;
        ShipControl control;
    } words[] = {{"keyboard", ShipControl::Keyboard},
                 {"easy", ShipControl::Easy},
                 {"normal", ShipControl::Normal},
                 {"hard", ShipControl::Hard}};
    for (const auto& w : words) {
        if (value == w.word) {
            control = w.control;
            return true;
        }
    }
    return false;
}

// Has to give the words readControl accepts. The menu's own texts, such as "computer easy", are
// not read back.
const char* controlWord(ShipControl control) {
    switch (control) {
    case ShipControl::Easy:
        return "easy";
    case ShipControl::Normal:
        return "normal";
    case ShipControl::Hard:
        return "hard";
    default:
        return "keyboard";
    }
}

// One "key = value"; false with why set when it cannot be read.
bool readSetting(const std::string& key, const std::string& value, MenuSettings& s, std::string& why) {
    if (key == "blue" || key == "red") {
        // On failure why holds only the allowed values; the end of the function makes the whole
        // sentence of it.
        if (readControl(value, key == "blue" ? s.blue : s.red)) return true;
        why = "keyboard, easy, normal or hard";
    } else if (key == "rounds") {
        // Takes exactly one digit, so "7" gives 7 while "12", "03" and "0" are refused. This works
        // only while both limits are single digits.
        if (value.size() == 1 && value[0] >= '0' + MIN_MENU_ROUNDS && value[0] <= '0' + MAX_MENU_ROUNDS) {
            s.rounds = value[0] - '0';
            return true;
        }
        why = "a number from " + std::to_string(MIN_MENU_ROUNDS) + " to " + std::to_string(MAX_MENU_ROUNDS);
    } else if (key == "network") {
        for (NetworkChoice n : {NetworkChoice::Off, NetworkChoice::Host, NetworkChoice::Join}) {
            if (value == networkText(n)) {
                s.network = n;
                return true;
            }
        }
        why = "off, host or join";
    } else if (key == "address") {
        // What can be typed, and what --join may have given: "[ADDRESS]:PORT", a zone.
        bool good = value.size() <= MAX_ADDRESS_LENGTH;
        // An empty value passes, as the loop has nothing to refuse. That lets the "address = "
        // line of a menu without an address be read back.
        for (char c : value) good = good && (addressCharacter(c) || c == '[' || c == ']' || c == '%' || c == '_');
        if (good) {
            s.address = value;
            return true;
        }
        why = "a host name or address, with :PORT or without";
    } else if (key == "window") {
        if (value == "fullscreen") {
            // The scale is left as it is; a number, below, also turns fullscreen off, so the later
            // of two window lines decides.
            s.fullscreen = true;
            return true;
        }
        if (value.size() == 1 && value[0] >= '1' && value[0] <= '4') {
            s.scale = value[0] - '0';
            s.fullscreen = false;
            return true;
        }
        why = "1, 2, 3, 4 or fullscreen";
    } else {
        // readSettingsText looks for the opening "not a" to put the key's name in front, so the
        // two have to be changed together.
        why = "not a setting (blue, red, rounds, network, address, window)";
        return false;
    }
    // For "rounds = 12" this gives: the value of rounds is "12"; it must be a number from 1 to 9.
    why = "the value of " + key + " is " + (value.empty() ? std::string("missing") : "\"" + value + "\"") +
          "; it must be " + why;
    return false;
}

}  // namespace

void readSettingsText(const std::string& text, MenuSettings& settings, std::vector<std::string>& problems) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const std::string line = trimmed(raw);
        // Only a '#' that begins the line makes a comment. In "rounds = 3 # short" it belongs to
        // the value, which is then refused.
        if (line.empty() || line[0] == '#') continue;
        // Split at the first '='; any later one stays in the value.
        const std::size_t equals = line.find('=');
        std::string why;
        if (equals == std::string::npos) {
            why = "not a \"key = value\" line";
        } else {
            const std::string key = trimmed(line.substr(0, equals));
            if (!readSetting(key, trimmed(line.substr(equals + 1)), settings, why) && why.rfind("not a", 0) == 0) {
                why = "\"" + key + "\" is " + why;
            }
        }
        // readSetting sets why only when it fails, so an empty why means the line was taken. Blank
        // lines and comments count in the number, which therefore matches what an editor shows.
        if (!why.empty()) problems.push_back("line " + std::to_string(number) + ": " + why + ", skipped");
    }
}

// Every line written here must be one readSetting accepts, or the setting is lost at the next
// start. The scale is not written in fullscreen.
std::string settingsText(const MenuSettings& s) {
    std::string text;
    text += std::string("blue = ") + controlWord(s.blue) + "\n";
    text += std::string("red = ") + controlWord(s.red) + "\n";
    text += "rounds = " + std::to_string(s.rounds) + "\n";
    text += std::string("network = ") + networkText(s.network) + "\n";
    text += "address = " + s.address + "\n";
    text += "window = " + (s.fullscreen ? std::string("fullscreen") : std::to_string(s.scale)) + "\n";
    return text;
}

void loadSettings(const std::string& path, MenuSettings& settings, std::vector<std::string>& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A file that does not exist is no problem: nothing has been saved yet, and settings stay
        // as they came.
        if (errno != ENOENT) {
            problems.push_back(path + ": " + std::strerror(errno) + "; the menu starts from its defaults");
        }
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> found;
    readSettingsText(text.str(), settings, found);
    for (const std::string& p : found) problems.push_back(path + ": " + p);
}

bool saveSettings(const std::string& path, const MenuSettings& settings, std::string& error) {
    const std::size_t slash = path.rfind('/');
    // With slash at 0 the file lies in the root folder, and there is no folder to make.
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash), error)) return false;
    // In the same folder, so that the rename stays within one file system; the process number
    // keeps two running games from writing to the same temporary file.
    const std::string temporary = path + ".new-" + std::to_string(getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = temporary + ": " + std::strerror(errno);
        return false;
    }
    const std::string text = settingsText(settings);
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The call stands before "&& written" so that it runs even after an earlier failure; for
    // fclose below, that keeps the file from being left open.
    written = std::fflush(file) == 0 && written;
    // After fflush, because fsync only covers what has already left the C library's buffer. Both
    // come before the rename, so the new name does not point to data still unwritten.
    written = fsync(fileno(file)) == 0 && written;
    const int failure = errno;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(written ? errno : failure);
        // The half-made file goes, and the settings saved before stay in place under path.
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
