/*
 * Translates both ways between the command line's GameOptions and the menu's MenuSettings.
 * startingSettings runs once, before the menu opens, and lays the given options over the settings
 * from the file. menuMatchOptions runs each time Play is chosen and builds a match's options from
 * the lines on a copy of the command line's. Player 1 is blue and player 2 is red in both
 * directions.
 */
#include "shell/menu_match.h"

#include "shell/match_options.h"

#include <algorithm>

namespace {

constexpr const char* PROGRAM = "vorlanth";

ShipControl controlFor(const CpuChoice& choice) {
    switch (choice.level) {
    case CpuLevel::Easy:
        return ShipControl::Easy;
    case CpuLevel::Hard:
        return ShipControl::Hard;
    default:
        return ShipControl::Normal;
    }
}

void addComputer(MatchOptions& match, int player, ShipControl control) {
    // A keyboard player has no entry in match.cpu: leaving it out is what says that no computer
    // flies the ship.
    if (control == ShipControl::Keyboard) return;
    const CpuLevel level = control == ShipControl::Easy   ? CpuLevel::Easy
                           : control == ShipControl::Hard ? CpuLevel::Hard
                                                          : CpuLevel::Normal;
    match.cpu.push_back(CpuChoice{player, level});
}

// --join's value as it would be typed again.
std::string joinText(const MatchOptions& match) {
    // A colon in the host itself means an IPv6 address, which needs brackets before a port so the
    // port's colon can be told apart. Host "::1" with port 4000 gives "[::1]:4000"; with port 0,
    // meaning none given, it stays "::1".
    const bool bare6 = match.joinHost.find(':') != std::string::npos;
    if (match.joinPort == 0) return match.joinHost;
    const std::string host = bare6 ? "[" + match.joinHost + "]" : match.joinHost;
    return host + ":" + std::to_string(match.joinPort);
}

}  // namespace

MenuSettings startingSettings(MenuSettings settings, const GameOptions& options) {
    const MatchOptions& match = options.match;
    if (const CpuChoice* blue = match.cpuFor(1)) settings.blue = controlFor(*blue);
    if (const CpuChoice* red = match.cpuFor(2)) settings.red = controlFor(*red);
    if (match.host) settings.network = NetworkChoice::Host;
    if (match.joining()) {
        settings.network = NetworkChoice::Join;
        // Cut to the menu's limit, because readSetting refuses a longer address when the saved
        // file is read again.
        settings.address = joinText(match).substr(0, MAX_ADDRESS_LENGTH);
    }
    if (options.scaleGiven) {
        settings.scale = match.scale;
        settings.fullscreen = false;
    }
    // Comes after the scale, so fullscreen wins when both are given, while the scale is still
    // kept.
    if (options.fullscreen) settings.fullscreen = true;
    // The menu offers up to 9; more, given on the command line, is its most.
    if (match.rounds > 0) settings.rounds = std::min(match.rounds, MAX_MENU_ROUNDS);
    return settings;
}

bool menuMatchOptions(const MenuSettings& settings, const GameOptions& base, GameOptions& result, std::string& error) {
    // All changes go into this copy. result is written only at the end, so a false return leaves
    // it as it was.
    GameOptions options = base;
    options.menu = false;
    MatchOptions& match = options.match;
    // The command line's players and network choice are wiped first, as startingSettings already
    // put them into the lines. Without this, a ship set back to the keyboard would keep its
    // computer, and a match after Off could still host or join.
    match.cpu.clear();
    match.host = false;
    match.joinHost.clear();
    match.joinPort = 0;
    match.scale = settings.scale;
    options.fullscreen = settings.fullscreen;
    match.rounds = settings.rounds;
    switch (settings.network) {
    case NetworkChoice::Off:
        addComputer(match, 1, settings.blue);
        addComputer(match, 2, settings.red);
        break;
    case NetworkChoice::Host:
        match.host = true;
        // Only blue is added, since red is flown from the other machine; the red line keeps its
        // value for later matches.
        addComputer(match, 1, settings.blue);
        break;
    case NetworkChoice::Join: {
        if (settings.address.empty()) {
            error = "type the address of the game to join on the Address line";
            return false;
        }
        std::string why;
        // Read by the command line's own option reader, so the Address line and --join accept the
        // same forms.
        if (!readMatchOption(PROGRAM, OPT_JOIN, settings.address.c_str(), match, why)) {
            // The command line's message names --join; here the line is the Address.
            const std::string prefix = std::string(PROGRAM) + ": --join: ";
            const std::size_t end = why.find(" (see ");
            error = "Address: " + why.substr(why.rfind(prefix, 0) == 0 ? prefix.size() : 0,
                                              end == std::string::npos ? std::string::npos : end - prefix.size());
            return false;
        }
        addComputer(match, 2, settings.red);
        break;
    }
    }
    result = options;
    return true;
}
