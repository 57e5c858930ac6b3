/*
 * Turns argv into a ReplayOptions value in a single getopt_long pass, then checks what the options
 * mean together. The tool's own options are handled in the switch; the ones shared with the game
 * are appended to the same table and reach readMatchOption through the default case. Rules between
 * options wait until the loop is over, because options may come in any order. Watching a match
 * takes its own way out, before the rules about the script.
 */
#include "tools/replay/replay_options.h"

#include <getopt.h>

#include <vector>

#include "net/transport.h"
#include "shell/net_setup.h"

namespace {

constexpr const char* PROGRAM = "vorlanth-replay";

// These codes meet 'h', 'V', ':' and '?' and the shared match options in one switch, so no two of
// them may be equal.
enum ReplayOptionCode : int {
    OPT_DATA = FIRST_PROGRAM_OPTION,
    OPT_FRAMES,
    OPT_TRACE,
    OPT_SNAPSHOT,
    OPT_QUIET,
    OPT_LIVE,
    OPT_SPECTATE,
};

std::vector<option> replayOptionTable() {
    std::vector<option> table = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {"data", required_argument, nullptr, OPT_DATA},
        {"frames", required_argument, nullptr, OPT_FRAMES},
        {"trace", required_argument, nullptr, OPT_TRACE},
        {"snapshot", required_argument, nullptr, OPT_SNAPSHOT},
        {"quiet", no_argument, nullptr, OPT_QUIET},
        {"live", no_argument, nullptr, OPT_LIVE},
        {"spectate", required_argument, nullptr, OPT_SPECTATE},
    };
    appendMatchOptions(table);
    // getopt_long finds the end of the table by this all-zero entry, so it has to stay last, after
    // the shared options.
    table.push_back({nullptr, 0, nullptr, 0});
    return table;
}

// Sets the message and gives the result together, so a case can refuse its option in one
// statement. Whatever was read into options before that stays there.
CommandAction fail(std::string& error, const std::string& option, const std::string& what) {
    error = optionError(PROGRAM, option, what);
    return CommandAction::Fail;
}

}  // namespace

// Written by hand, not built from the table: an option or a default changed elsewhere has to be
// changed here too, the shared match options included.
const char REPLAY_USAGE[] =
    "usage: vorlanth-replay [OPTIONS] SCRIPT|-\n"
    "  -h, --help              print this usage and exit\n"
    "  -V, --version           print the version and exit\n"
    "      --data PATH         the data file (default: vorlanth.dat here, else the installed one)\n"
    "      --frames N          stop after N frames; past the script's end no keys are held\n"
    "      --trace PATH|-      where the trace goes; - is standard output (the default)\n"
    "      --snapshot F=PATH   save the picture of frame F (BMP, or PNG by its name); repeatable\n"
    "      --quiet             write no trace\n"
    "      --live              read the script as it comes, each frame's trace line flushed first\n"
    "      --record FILE       write the inputs the frames read as a key script\n"
    "      --scale N           snapshots of 800N x 600N, the picture enlarged N times (1 to 4)\n"
    "      --cpu PLAYER[:LEVEL]  the computer plays PLAYER (1 or 2), easy, normal or hard\n"
    "      --cpu-seed N        seed of the computer players' random numbers (default 1)\n"
    "      --host              play the script's player 1 over the network, waiting on the port\n"
    "      --join HOST[:PORT]  play the script's player 2 over the network with HOST\n"
    "      --port N            the port to host on, and to join by default (default 28757)\n"
    "      --input-delay N     frames local input is held back on the network (0 to 8, default 1)\n"
    "      --rounds N          a match of rounds, first to take N (1 to 99); traces round and score\n"
    "      --spectate HOST[:PORT]  watch the network match HOST hosts, tracing every frame (no SCRIPT)\n"
    "vorlanth-replay is free software under the GNU GPL, version 2 or any later version, with no warranty\n";

// Nothing here resets options, so the caller passes a fresh one: snapshots from an earlier call
// would still be in it.
CommandAction parseReplayOptions(int argc, char** argv, ReplayOptions& options, std::string& error) {
    const std::vector<option> table = replayOptionTable();
    optind = 0;  // a fresh scan, also when called again
    opterr = 0;  // our own messages, one line each
    for (;;) {
        // The leading colon makes a missing argument come back as ':' and not as '?', which is
        // left for unknown options.
        const int code = getopt_long(argc, argv, ":hV", table.data(), nullptr);
        if (code == -1) break;
        // optarg is null for an option without an argument, and a std::string must not be made
        // from null. The default case passes optarg itself on, so there null and empty stay
        // distinct.
        const std::string text = optarg ? optarg : "";
        std::string why;
        switch (code) {
        case 'h':
            return CommandAction::Help;
        case 'V':
            return CommandAction::Version;
        case OPT_DATA:
            if (text.empty()) return fail(error, "--data", "needs a path");
            options.data = text;
            break;
        case OPT_TRACE:
            if (text.empty()) return fail(error, "--trace", "needs a path or -");
            options.trace = text;
            break;
        case OPT_QUIET:
            options.quiet = true;
            break;
        case OPT_LIVE:
            options.live = true;
            break;
        case OPT_SPECTATE:
            if (!net::parseJoinTarget(text, 0, options.spectateHost, options.spectatePort, why))
                return fail(error, "--spectate", why);
            break;
        case OPT_FRAMES:
            if (!readWholeNumber(text.c_str(), 1, MAX_FRAME_NUMBER, options.frames, why)) {
                return fail(error, "--frames", quoted(text) + " " + why);
            }
            options.framesGiven = true;
            break;
        case OPT_SNAPSHOT: {
            // The first '=' splits the text, so the path may hold more of them: "12=a=b.bmp" is
            // frame 12 and path "a=b.bmp". An empty path, as in "12=", is refused.
            const std::size_t eq = text.find('=');
            if (eq == std::string::npos || eq + 1 == text.size()) {
                return fail(error, "--snapshot", quoted(text) + " is not F=PATH");
            }
            std::int64_t frame = 0;
            if (!readWholeNumber(text.substr(0, eq).c_str(), 1, MAX_FRAME_NUMBER, frame, why)) {
                return fail(error, "--snapshot", "frame " + quoted(text.substr(0, eq)) + " " + why);
            }
            // The multimap keeps both entries when a frame is named twice, so "5=a.bmp" and
            // "5=b.bmp" save frame 5 to two files.
            options.snapshots.emplace(frame, text.substr(eq + 1));
            break;
        }
        case ':':
        case '?':
            error = getoptError(PROGRAM, table, code, argv);
            return CommandAction::Fail;
        default:
            if (!readMatchOption(PROGRAM, code, optarg, options.match, error)) return CommandAction::Fail;
            break;
        }
    }
    // A host name that isn't empty is the mark of a spectator, here and in main.
    if (!options.spectateHost.empty()) {
        // A spectator plays nobody's keys: the host sends every frame's.
        if (optind != argc) return fail(error, "--spectate", "takes no script, not " + quoted(argv[optind]));
        // Supplies the default input delay to compare with, so only a delay that differs from it
        // is refused.
        const MatchOptions plain;
        if (options.match.host || options.match.joining() || !options.match.cpu.empty() || options.match.rounds != 0 ||
            options.match.inputDelay != plain.inputDelay || options.live || options.framesGiven)
            return fail(error, "--spectate",
                        "stands with none of --host, --join, --cpu, --rounds, --input-delay, --live, --frames");
        // Leaves before the script checks and checkMatchOptions; options.script stays empty for a
        // spectator.
        return CommandAction::Run;
    }
    if (optind == argc) return fail(error, "SCRIPT", "no script given");
    // By now optind points at the first word that is no option. With "a.txt b.txt" left over the
    // difference is 2, and the message names b.txt.
    if (argc - optind > 1) return fail(error, "SCRIPT", "one script only, not also " + quoted(argv[optind + 1]));
    options.script = argv[optind];
    // Reached by an argument written as "" in the shell. A "-" passes as a name like any other and
    // stands for standard input later.
    if (options.script.empty()) return fail(error, "SCRIPT", "an empty name is no script");
    if (!checkMatchOptions(PROGRAM, options.match, error)) return CommandAction::Fail;
    // A network player runs ahead of its script by the input delay and at the game's
    // pace; a script written in answer to the trace cannot lead it.
    if (options.live && networkMatch(options.match)) return fail(error, "--live", "plays no network match");
    return CommandAction::Run;
}

// Joins the two parts with a space only when both are there: a data path alone gives "--data
// x.dat", and neither gives an empty string.
std::string describeReplayMatch(const ReplayOptions& options) {
    std::string out = options.data.empty() ? "" : "--data " + options.data;
    const std::string shared = describeMatchOptions(options.match);
    if (!shared.empty()) out += (out.empty() ? "" : " ") + shared;
    return out;
}
