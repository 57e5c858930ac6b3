/*
 * Turns the command line into a GameOptions value, and such a value back into text for a
 * recording. The option table joins the game's own options to those appended by
 * appendMatchOptions; the parser handles its own codes in the switch and passes the rest to
 * readMatchOption. Checks on combinations wait until every argument has been read, so the order of
 * options does not affect them. The first error ends the parse with a message in error, and
 * options then keeps whatever was read before it.
 */
#include "shell/game_options.h"

#include <getopt.h>

#include <vector>

namespace {

constexpr const char* PROGRAM = "vorlanth";

enum GameOptionCode : int {
    // The parser tells options apart by these codes alone, so they must differ from 'h', 'V' and
    // every code that appendMatchOptions adds.
    OPT_DATA = FIRST_PROGRAM_OPTION,
    OPT_WATCH,
    OPT_FULLSCREEN,
    OPT_PADS,
    OPT_MENU,
};

std::vector<option> gameOptionTable() {
    std::vector<option> table = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {"data", required_argument, nullptr, OPT_DATA},
        {"watch", required_argument, nullptr, OPT_WATCH},
        {"fullscreen", no_argument, nullptr, OPT_FULLSCREEN},
        {"pads", no_argument, nullptr, OPT_PADS},
        {"menu", no_argument, nullptr, OPT_MENU},
    };
    appendMatchOptions(table);
    // getopt_long finds the end of the table by this zero entry, so it has to stay last, after the
    // shared options.
    table.push_back({nullptr, 0, nullptr, 0});
    return table;
}

}  // namespace

// This text is separate from the option table, so a new option has to be entered in both.
const char GAME_USAGE[] =
    "usage: vorlanth [OPTIONS]\n"
    "  -h, --help              print this usage and exit\n"
    "  -V, --version           print the version and exit\n"
    "      --data PATH         the data file (default: vorlanth.dat here, else the installed one)\n"
    "      --record FILE       write the match as a key script while it runs\n"
    "      --watch FILE        play a key script: Space pauses, Right steps, Escape quits\n"
    "      --scale N           a window of 800N x 600N, the picture enlarged N times (1 to 4)\n"
    "      --fullscreen        the whole screen, the picture enlarged and centred\n"
    "      --pads              gamepads drive the players as well as the keyboard\n"
    "      --cpu PLAYER[:LEVEL]  the computer plays PLAYER (1 or 2), easy, normal or hard\n"
    "      --cpu-seed N        seed of the computer players' random numbers (default 1)\n"
    "      --host              play over the network as player 1, waiting on the port\n"
    "      --join HOST[:PORT]  play over the network as player 2 with HOST\n"
    "      --port N            the port to host on, and to join by default (default 28757)\n"
    "      --input-delay N     frames local input is held back on the network (0 to 8, default 1)\n"
    "      --rounds N          a match of rounds: the first to take N (1 to 99) wins it\n"
    "      --menu              start on the menu; the other options set its starting values\n"
    "vorlanth is free software under the GNU GPL, version 2 or any later version, with no warranty\n";

CommandAction parseGameOptions(int argc, char** argv, GameOptions& options, std::string& error) {
    const std::vector<option> table = gameOptionTable();
    optind = 0;  // a fresh scan, also when called again
    opterr = 0;  // our own messages, one line each
    for (;;) {
        // The leading colon makes getopt_long return ':' for a missing argument and '?' for an
        // unknown option, so the two can be reported differently.
        const int code = getopt_long(argc, argv, ":hV", table.data(), nullptr);
        if (code == -1) break;
        switch (code) {
        case 'h':
            return CommandAction::Help;
        case 'V':
            return CommandAction::Version;
        case OPT_DATA:
            // An empty path, as in "--data=", is refused because an empty options.data means that
            // the option was not given.
            if (!*optarg) {
                error = optionError(PROGRAM, "--data", "needs a path");
                return CommandAction::Fail;
            }
            options.data = optarg;
            break;
        case OPT_WATCH:
            // An empty name would likewise read as no --watch at all, and the game would start a
            // normal match.
            if (!*optarg) {
                error = optionError(PROGRAM, "--watch", "needs a file name");
                return CommandAction::Fail;
            }
            options.watch = optarg;
            break;
        case OPT_FULLSCREEN:
            options.fullscreen = true;
            break;
        case OPT_PADS:
            options.pads = true;
            break;
        case OPT_MENU:
            options.menu = true;
            break;
        case ':':
        case '?':
            error = getoptError(PROGRAM, table, code, argv);
            return CommandAction::Fail;
        default:
            if (!readMatchOption(PROGRAM, code, optarg, options.match, error)) return CommandAction::Fail;
            // Noted separately because the scale's value cannot show whether it was typed or is
            // the default.
            if (code == OPT_SCALE) options.scaleGiven = true;
            break;
        }
    }
    // getopt_long moves plain arguments behind the options, so what is left here belongs to no
    // option. With "foo --pads", --pads is read first and foo is then refused.
    if (optind < argc) {
        error = optionError(PROGRAM, quoted(argv[optind]), "is not an option; the game takes no file names");
        return CommandAction::Fail;
    }

    if (!checkMatchOptions(PROGRAM, options.match, error)) return CommandAction::Fail;
    // A watched script already holds both players' keys.
    if (!options.watch.empty()) {
        // The message names one conflict, the first in this order: --watch with both --pads and
        // --host reports --pads.
        const char* other = !options.match.cpu.empty() ? "--cpu"
                            : options.pads           ? "--pads"
                            : options.match.host     ? "--host"
                            : options.match.joining() ? "--join"
                                                      : nullptr;
        if (other) {
            error = optionError(PROGRAM, "--watch", std::string("cannot stand with ") + other);
            return CommandAction::Fail;
        }
    }
    // The menu records every match it starts and watches its own recordings.
    if (options.menu && (!options.watch.empty() || !options.match.record.empty())) {
        // When both --watch and --record were given, the message names --watch.
        error = optionError(PROGRAM, "--menu",
                            std::string("cannot stand with ") + (options.watch.empty() ? "--record" : "--watch"));
        return CommandAction::Fail;
    }
    return CommandAction::Run;
}

// Each part puts a space before itself only if something precedes it: data "a.dat" with pads gives
// "--data a.dat --pads". Fullscreen and menu are left out here.
std::string describeGameMatch(const GameOptions& options) {
    std::string out;
    if (!options.data.empty()) out += "--data " + options.data;
    if (!options.watch.empty()) out += (out.empty() ? "" : " ") + std::string("--watch ") + options.watch;
    if (options.pads) out += out.empty() ? "--pads" : " --pads";
    const std::string shared = describeMatchOptions(options.match);
    if (!shared.empty()) out += (out.empty() ? "" : " ") + shared;
    return out;
}
