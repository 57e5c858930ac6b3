/*
 * Runs command lines through the replay tool's option parser and checks the action, the filled
 * options and the error text. parse builds an argument vector from a list of words and gathers the
 * three results; for a refused line, finish then turns them into the exit status and the text for
 * the error stream. The tables cover the limits of each number, options that exclude each other,
 * and the defaults. The usage text is checked against a list of options kept here, so a new option
 * has to be added in both places.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_line_support.h"
#include "tools/replay/replay_options.h"

namespace {

// What one call of the parser leaves behind. The error is streamed into the asserts that expect
// Run, so an unexpected refusal explains itself.
struct Parsed {
    CommandAction action;
    ReplayOptions options;
    std::string error;
};

// The words leave out the program's name, which is passed to Argv separately.
Parsed parse(const std::vector<std::string>& words) {
    Argv args("vorlanth-replay", words);
    Parsed p;
    p.action = parseReplayOptions(args.argc(), args.argv(), p.options, p.error);
    return p;
}

// One refused command line. The text in named must stand in the message between ": " and ": ", so
// an unknown option carries its quotes there; says is a part of the explanation after it.
struct BadCase {
    std::vector<std::string> words;
    const char* named;
    const char* says;
};

TEST(ReplayOptions, BadCommandLinesEndWithStatus2AndOneLineNamingTheOption) {
    // The rows for --frames stand around its greatest value of eighteen nines: 1000000000000000000
    // is one above it, and nineteen nines do not even fit a signed 64-bit number, yet must be
    // reported as too large and quoted as typed.
    const BadCase cases[] = {
        {{}, "SCRIPT", "no script given"},
        {{"--quiet"}, "SCRIPT", "no script given"},
        {{"a.keys", "b.keys"}, "SCRIPT", "one script only, not also 'b.keys'"},
        {{""}, "SCRIPT", "empty name"},
        {{"--watch", "m.keys", "s.keys"}, "'--watch'", "is not an option"},
        {{"--pads", "s.keys"}, "'--pads'", "is not an option"},
        {{"--fullscreen", "s.keys"}, "'--fullscreen'", "is not an option"},
        {{"--quiet=1", "s.keys"}, "--quiet", "takes no value"},
        {{"s.keys", "--frames"}, "--frames", "needs a value"},
        {{"--frames", "0", "s.keys"}, "--frames", "'0' is too small (at least 1)"},
        {{"--frames", "-5", "s.keys"}, "--frames", "too small (at least 1)"},
        {{"--frames", "12x", "s.keys"}, "--frames", "'12x' is not a whole number"},
        {{"--frames", "9999999999999999999", "s.keys"}, "--frames",
         "'9999999999999999999' is too large (at most 999999999999999999)"},
        {{"--frames", "1000000000000000000", "s.keys"}, "--frames", "too large (at most 999999999999999999)"},
        {{"--snapshot", "5", "s.keys"}, "--snapshot", "'5' is not F=PATH"},
        {{"--snapshot", "5=", "s.keys"}, "--snapshot", "is not F=PATH"},
        {{"--snapshot", "=a.bmp", "s.keys"}, "--snapshot", "frame '' is not a whole number"},
        {{"--snapshot", "0=a.bmp", "s.keys"}, "--snapshot", "frame '0' is too small (at least 1)"},
        {{"--snapshot", "9999999999999999999=a.bmp", "s.keys"}, "--snapshot", "too large"},
        {{"--trace", "", "s.keys"}, "--trace", "needs a path or -"},
        {{"--data", "", "s.keys"}, "--data", "needs a path"},
        {{"--scale", "5", "s.keys"}, "--scale", "too large (at most 4)"},
        {{"--cpu", "3", "s.keys"}, "--cpu", "not a player"},
        {{"--cpu", "2", "--cpu", "2", "s.keys"}, "--cpu", "player 2 is given twice"},
        {{"--port", "70000", "s.keys"}, "--port", "too large (at most 65535)"},
        {{"--input-delay", "9", "s.keys"}, "--input-delay", "too large (at most 8)"},
        {{"--rounds", "100", "s.keys"}, "--rounds", "too large (at most 99)"},
        {{"--rounds", "0", "s.keys"}, "--rounds", "too small (at least 1)"},
        {{"--host", "--join", "h", "s.keys"}, "--join", "cannot stand with --host"},
        {{"--join", "h", "--cpu", "1", "s.keys"}, "--cpu", "player 2 only"},
        {{"--live", "--join", "h", "-"}, "--live", "plays no network match"},
        {{"--host", "--live", "-"}, "--live", "plays no network match"},
    };
    for (const BadCase& c : cases) {
        std::string shown;
        // The brackets make an empty word visible, as in "[--trace] [] [s.keys] ".
        for (const std::string& w : c.words) shown += "[" + w + "] ";
        const Parsed p = parse(c.words);
        // A row that is not refused ends the whole test here, because the checks below make sense
        // for an error message only.
        ASSERT_EQ(p.action, CommandAction::Fail) << shown;
        const Finished f = finish(p.action, REPLAY_USAGE, p.error);
        EXPECT_EQ(f.status, 2) << shown;
        // The first line break must be the last character, which makes the message exactly one
        // line.
        EXPECT_EQ(f.err.find('\n'), f.err.size() - 1) << shown << f.err;
        EXPECT_EQ(f.err.rfind("vorlanth-replay: ", 0), 0u) << shown << f.err;
        // For --frames the text looked for is ": --frames: ", so the option must be named as the
        // subject and not merely mentioned.
        EXPECT_NE(f.err.find(std::string(": ") + c.named + ": "), std::string::npos) << shown << f.err;
        EXPECT_NE(f.err.find(c.says), std::string::npos) << shown << f.err;
        EXPECT_NE(f.err.find("vorlanth-replay --help"), std::string::npos) << shown << f.err;
    }
}

TEST(ReplayOptions, EveryValueLandsInItsFieldInAnyOrder) {
    // The script comes first and the options after it, to show that the script may stand anywhere.
    // Frame 135 is asked for twice, with two files.
    const Parsed p = parse({"s.keys", "--data", "x.dat", "--frames", "999999999999999999", "--trace", "t.jsonl",
                            "--snapshot", "135=shot.png", "--snapshot", "135=again.bmp", "--snapshot",
                            "2=a=b.bmp", "--quiet", "--record", "r.keys", "--scale", "2", "--cpu", "1:easy",
                            "--cpu-seed", "0", "--host", "--port", "4000", "--input-delay", "8", "--rounds", "3"});
    ASSERT_EQ(p.action, CommandAction::Run) << p.error;
    const ReplayOptions& o = p.options;
    EXPECT_FALSE(o.live);
    EXPECT_TRUE(parse({"--live", "--cpu", "2", "-"}).options.live);
    EXPECT_EQ(o.script, "s.keys");
    EXPECT_EQ(o.data, "x.dat");
    EXPECT_TRUE(o.framesGiven);
    // Eighteen nines are accepted, so the limit itself is a valid frame number.
    EXPECT_EQ(o.frames, MAX_FRAME_NUMBER);
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_TRUE(o.quiet);
    // Both pictures of frame 135 are kept; a map with one entry per frame would lose one of them.
    ASSERT_EQ(o.snapshots.count(135), 2u);
    // The word "2=a=b.bmp" is split at its first equals sign, so a path may contain more of them.
    EXPECT_EQ(o.snapshots.find(2)->second, "a=b.bmp");
    EXPECT_EQ(o.match.record, "r.keys");
    EXPECT_EQ(o.match.scale, 2);
    EXPECT_EQ(o.match.cpuFor(1)->level, CpuLevel::Easy);
    EXPECT_EQ(o.match.cpuSeed, 0u);
    EXPECT_TRUE(o.match.host);
    EXPECT_EQ(o.match.port, 4000);
    EXPECT_EQ(o.match.inputDelay, 8);
    EXPECT_EQ(o.match.rounds, 3);
    // The options are looked for as one run of text, so their order and their spacing in the
    // description are fixed by this check.
    EXPECT_NE(describeReplayMatch(o).find("--cpu 1:easy --cpu-seed 0 --host --port 4000 --input-delay 8 --rounds 3"),
              std::string::npos)
        << describeReplayMatch(o);
}

TEST(ReplayOptions, DefaultsAreTheToolAsItWasAndDashIsAScript) {
    const Parsed p = parse({"-"});
    ASSERT_EQ(p.action, CommandAction::Run) << p.error;
    EXPECT_EQ(p.options.script, "-");
    EXPECT_EQ(p.options.data, "") << "found as the game finds it";
    EXPECT_FALSE(p.options.framesGiven);
    EXPECT_EQ(p.options.trace, "-");
    EXPECT_TRUE(p.options.snapshots.empty());
    EXPECT_FALSE(p.options.quiet);
    EXPECT_EQ(p.options.match.scale, 1);
    EXPECT_EQ(p.options.match.record, "");

    // After "--" a word is no longer read as an option, which lets a script's name begin with
    // dashes.
    const Parsed dashes = parse({"--", "--odd-name.keys"});
    ASSERT_EQ(dashes.action, CommandAction::Run) << dashes.error;
    EXPECT_EQ(dashes.options.script, "--odd-name.keys");
}

TEST(ReplayOptions, ASpectatorTakesNoScript) {
    // The word is split into host and port at the colon. Without a script this line runs, while
    // the same option with a script, or together with --join, is refused.
    const auto watching = parse({"--spectate", "192.0.2.7:30000", "--trace", "t.jsonl"});
    ASSERT_EQ(watching.action, CommandAction::Run) << watching.error;
    EXPECT_EQ(watching.options.spectateHost, "192.0.2.7");
    EXPECT_EQ(watching.options.spectatePort, 30000);
    EXPECT_EQ(parse({"--spectate", "h", "w.keys"}).action, CommandAction::Fail);
    EXPECT_EQ(parse({"--spectate", "h", "--join", "h"}).action, CommandAction::Fail);
}

TEST(ReplayOptions, HelpVersionAndUsage) {
    EXPECT_EQ(parse({"-h"}).action, CommandAction::Help);
    // Help wins over the bad value after it: "--frames 0" alone would be refused as too small.
    EXPECT_EQ(parse({"--help", "--frames", "0"}).action, CommandAction::Help);
    EXPECT_EQ(parse({"-V"}).action, CommandAction::Version);
    EXPECT_EQ(parse({"--version"}).action, CommandAction::Version);

    // These 18 entries and the two other lines make the 20 lines expected of the usage text.
    const char* options[] = {"-h, --help", "-V, --version", "--data PATH", "--frames N", "--trace PATH|-",
                             "--snapshot F=PATH", "--quiet", "--live", "--record FILE", "--scale N",
                             "--cpu PLAYER[:LEVEL]", "--cpu-seed N", "--host", "--join HOST[:PORT]", "--port N",
                             "--input-delay N", "--rounds N", "--spectate HOST[:PORT]"};
    std::istringstream usage(REPLAY_USAGE);
    std::vector<std::string> lines;
    for (std::string line; std::getline(usage, line);) lines.push_back(line);
    // The usage line, a line per option, and the licence's notice.
    ASSERT_EQ(lines.size(), 2 + std::size(options));
    EXPECT_NE(lines.back().find("GNU GPL, version 2 or any later version"), std::string::npos) << lines.back();
    EXPECT_NE(lines[0].find("SCRIPT|-"), std::string::npos);
    for (const char* o : options) {
        int found = 0;
        // Each line adds at most 1, so an option must stand on exactly one line. The spaces around
        // it demand the whole entry, so a longer word that merely contains it does not count.
        for (const std::string& line : lines) found += line.find(std::string(" ") + o + " ") != std::string::npos;
        EXPECT_EQ(found, 1) << o;
    }
}

}  // namespace
