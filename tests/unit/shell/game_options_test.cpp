/*
 * Checks the game's command line from words to options, and from options back to words. Each test
 * passes a word list through parse, which bundles the resulting action, options and error; the
 * tests then look at the part that matters for that action. Bad lines also go through finish, so
 * that the exit status and the printed message are checked as a user would meet them. The last
 * test feeds the description of a parsed match into the parser again and expects an equivalent
 * match.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_line_support.h"
#include "shell/game_options.h"

namespace {

// The options are meaningful only when the action is Run, and the error only when it is Fail, so
// the tests check the action first.
struct Parsed {
    CommandAction action;
    GameOptions options;
    std::string error;
};

// Puts the program name in front of the words, as a real argument list has it, and starts from
// fresh options, so nothing carries over from one call to the next.
Parsed parse(const std::vector<std::string>& words) {
    Argv args("vorlanth", words);
    Parsed p;
    p.action = parseGameOptions(args.argc(), args.argv(), p.options, p.error);
    return p;
}

// Only fragments of the message are listed, so its wording may change around them, but the named
// option must match exactly, quotes included where the word is not a known option.
struct BadCase {
    std::vector<std::string> words;
    const char* named;  // the option the message must name
    const char* says;   // a part of what it must say about it
};

TEST(GameOptions, BadCommandLinesEndWithStatus2AndOneLineNamingTheOption) {
    // Some rows differ in one detail. "--scale" alone lacks a value, while "--scale=" has an empty
    // one, which is not a number. "-xh" is a group of short options, and only the letter at fault,
    // "-x", is named. 4294967296 is 2^32, one above the largest seed. Where two options conflict,
    // the same one is named whichever comes first, as the two rows with --host and --join show.
    const BadCase cases[] = {
        {{"--bogus"}, "'--bogus'", "is not an option"},
        {{"--bogus=1"}, "'--bogus=1'", "is not an option"},
        {{"-x"}, "'-x'", "is not an option"},
        {{"-xh"}, "'-x'", "is not an option"},
        {{"--frames", "5"}, "'--frames'", "is not an option"},
        {{"level.keys"}, "'level.keys'", "is not an option"},
        {{"--host=yes"}, "--host", "takes no value"},
        {{"--scale"}, "--scale", "needs a value"},
        {{"--scale", "5"}, "--scale", "too large (at most 4)"},
        {{"--scale", "0"}, "--scale", "too small (at least 1)"},
        {{"--scale", "2x"}, "--scale", "not a whole number"},
        {{"--scale="}, "--scale", "not a whole number"},
        {{"--port", "0"}, "--port", "too small (at least 1)"},
        {{"--port", "70000"}, "--port", "too large (at most 65535)"},
        {{"--input-delay", "9"}, "--input-delay", "too large (at most 8)"},
        {{"--input-delay", "-1"}, "--input-delay", "too small (at least 0)"},
        {{"--rounds", "0"}, "--rounds", "'0' is too small (at least 1)"},
        {{"--rounds", "100"}, "--rounds", "'100' is too large (at most 99)"},
        {{"--rounds", "x"}, "--rounds", "'x' is not a whole number"},
        {{"--rounds"}, "--rounds", "needs a value"},
        {{"--cpu-seed", "4294967296"}, "--cpu-seed", "too large (at most 4294967295)"},
        {{"--cpu", "3"}, "--cpu", "'3' is not a player"},
        {{"--cpu", "1:expert"}, "--cpu", "'expert' is not a level"},
        {{"--cpu", "1:"}, "--cpu", "is not a level"},
        {{"--cpu", ":hard"}, "--cpu", "is not a player"},
        {{"--cpu", "1", "--cpu", "1:hard"}, "--cpu", "player 1 is given twice"},
        {{"--data", ""}, "--data", "needs a path"},
        {{"--record", ""}, "--record", "needs a file name"},
        {{"--watch", ""}, "--watch", "needs a file name"},
        {{"--join"}, "--join", "needs a value"},
        {{"--join", ""}, "--join", "names no host"},
        {{"--join", ":4000"}, "--join", "names no host"},
        {{"--join", "host:0"}, "--join", "too small (at least 1)"},
        {{"--join", "host:http"}, "--join", "not a whole number"},
        {{"--join", "[::1"}, "--join", "no ']'"},
        {{"--join", "[::1]4000"}, "--join", "not HOST[:PORT]"},
        {{"--join", "two words"}, "--join", "not a host name"},
        {{"--host", "--join", "a"}, "--join", "cannot stand with --host"},
        {{"--join", "a", "--host"}, "--join", "cannot stand with --host"},
        {{"--host", "--cpu", "2"}, "--cpu", "player 1 only"},
        {{"--host", "--cpu", "1", "--cpu", "2"}, "--cpu", "player 1 only"},
        {{"--join", "a", "--cpu", "1"}, "--cpu", "player 2 only"},
        {{"--watch", "m.keys", "--cpu", "1"}, "--watch", "with --cpu"},
        {{"--watch", "m.keys", "--pads"}, "--watch", "with --pads"},
        {{"--watch", "m.keys", "--host"}, "--watch", "with --host"},
        {{"--watch", "m.keys", "--join", "a"}, "--watch", "with --join"},
        {{"--menu", "--watch", "m.keys"}, "--menu", "cannot stand with --watch"},
        {{"--record", "m.keys", "--menu"}, "--menu", "cannot stand with --record"},
        {{"--menu=yes"}, "--menu", "takes no value"},
    };
    for (const BadCase& c : cases) {
        // Brackets around each word make empty words and words with spaces visible in a failure
        // message.
        std::string shown;
        for (const std::string& w : c.words) shown += "[" + w + "] ";
        const Parsed p = parse(c.words);
        // Stops the whole test, since the checks below make sense only for a failed parse.
        ASSERT_EQ(p.action, CommandAction::Fail) << shown;
        const Finished f = finish(p.action, GAME_USAGE, p.error);
        EXPECT_EQ(f.status, 2) << shown;
        EXPECT_EQ(f.out, "") << shown;
        // The first newline must be the last character, which makes the message exactly one
        // finished line.
        EXPECT_EQ(f.err.find('\n'), f.err.size() - 1) << shown << f.err;
        EXPECT_EQ(f.err.rfind("vorlanth: ", 0), 0u) << shown << f.err;
        // The colons on both sides pin the whole name: a message about --cpu-seed would not
        // satisfy a row that expects --cpu.
        EXPECT_NE(f.err.find(std::string(": ") + c.named + ": "), std::string::npos) << shown << f.err;
        EXPECT_NE(f.err.find(c.says), std::string::npos) << shown << f.err;
        EXPECT_NE(f.err.find("vorlanth --help"), std::string::npos) << shown << f.err;
    }
}

TEST(GameOptions, OffendingTextIsQuotedShortAndPrintable) {
    // Starts with the escape sequence that sets a terminal's window title, then runs on far past
    // any sensible message length. An error that echoed it raw could change the user's terminal or
    // flood it.
    const std::string hostile = "\x1b]0;owned\x07" + std::string(5000, 'A');
    // The same text is tried as a number, a player, a host, a long option's name and a bare word,
    // because each of these reaches the message by its own kind of error.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"--scale", hostile}, {"--cpu", hostile}, {"--join", hostile}, {"--" + hostile}, {hostile}}) {
        const Parsed p = parse(words);
        ASSERT_EQ(p.action, CommandAction::Fail);
        // Leaves room for the option's name and the explanation, but not for the 5000 letters.
        EXPECT_LT(p.error.size(), 200u) << p.error;
        // Also refuses newlines and bytes above 0x7f: where char is signed those are negative and
        // fail the lower bound.
        for (char c : p.error) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << p.error;
    }
}

TEST(GameOptions, HelpAndVersionStopBeforeAnythingElse) {
    EXPECT_EQ(parse({"-h"}).action, CommandAction::Help);
    EXPECT_EQ(parse({"--help"}).action, CommandAction::Help);
    // Parsing stops at --help, so the scale of 9 after it, which is out of range, is not reported.
    EXPECT_EQ(parse({"--pads", "--help", "--scale", "9"}).action, CommandAction::Help);
    // Grouped letters are read from left to right: h ends the parse before the unknown x is
    // reached, whereas "-xh" fails at x.
    EXPECT_EQ(parse({"-hx"}).action, CommandAction::Help);
    EXPECT_EQ(parse({"-V"}).action, CommandAction::Version);
    EXPECT_EQ(parse({"--version"}).action, CommandAction::Version);
    EXPECT_EQ(finish(CommandAction::Help, GAME_USAGE, "").out, GAME_USAGE);
}

TEST(GameOptions, UsageListsEveryOptionOnALineOfItsOwn) {
    const char* options[] = {"-h, --help", "-V, --version", "--data PATH", "--record FILE", "--watch FILE",
                             "--scale N", "--fullscreen", "--pads", "--cpu PLAYER[:LEVEL]", "--cpu-seed N",
                             "--host", "--join HOST[:PORT]", "--port N", "--input-delay N",
                             "--rounds N", "--menu", "--spectate HOST[:PORT]"};
    // Splitting on newlines lets the test count lines: 17 options plus the usage line and the
    // notice make 19. A new option therefore needs both a line in the usage text and an entry in
    // the list above.
    std::istringstream usage(GAME_USAGE);
    std::vector<std::string> lines;
    for (std::string line; std::getline(usage, line);) lines.push_back(line);
    // The usage line, a line per option, and the licence's notice.
    ASSERT_EQ(lines.size(), 2 + std::size(options));
    EXPECT_NE(lines.back().find("GNU GPL, version 2 or any later version"), std::string::npos) << lines.back();
    for (const char* o : options) {
        int found = 0;
        // The comparison adds 1 for a line that matches and 0 otherwise. The space on each side
        // makes the entry match as a whole, so " --host " is not found inside a longer word.
        for (const std::string& line : lines) found += line.find(std::string(" ") + o + " ") != std::string::npos;
        EXPECT_EQ(found, 1) << o;
    }
}

// Pins the defaults, which other tests and the description of a match rely on; changing one
// changes what a bare start of the game does.
TEST(GameOptions, NoOptionsIsTheGameAsItIs) {
    const Parsed p = parse({});
    ASSERT_EQ(p.action, CommandAction::Run);
    EXPECT_EQ(p.options.data, "");
    EXPECT_EQ(p.options.watch, "");
    EXPECT_FALSE(p.options.fullscreen);
    EXPECT_FALSE(p.options.pads);
    EXPECT_FALSE(p.options.menu);
    EXPECT_EQ(p.options.match.record, "");
    EXPECT_EQ(p.options.match.scale, 1);
    EXPECT_TRUE(p.options.match.cpu.empty());
    EXPECT_EQ(p.options.match.cpuSeed, 1u);
    EXPECT_FALSE(p.options.match.host);
    EXPECT_FALSE(p.options.match.joining());
    EXPECT_EQ(p.options.match.port, 28757);
    EXPECT_EQ(p.options.match.inputDelay, 1);
    // A match with nothing but defaults has nothing to tell, so its description is empty, not a
    // list of default values.
    EXPECT_EQ(describeGameMatch(p.options), "");
}

TEST(GameOptions, EveryValueLandsInItsField) {
    // The computer players are given in reverse order and with a level in capitals, and --port
    // uses the form with an equals sign, so those spellings are covered as well.
    const Parsed p = parse({"--data", "my.dat", "--record", "out.keys", "--scale", "3", "--fullscreen", "--pads",
                            "--cpu", "2:HARD", "--cpu", "1", "--cpu-seed", "4294967295", "--port=1234",
                            "--input-delay", "0"});
    ASSERT_EQ(p.action, CommandAction::Run) << p.error;
    const GameOptions& o = p.options;
    EXPECT_EQ(o.data, "my.dat");
    EXPECT_EQ(o.match.record, "out.keys");
    EXPECT_EQ(o.match.scale, 3);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.pads);
    // Null means that no computer plays for that player, so both must be checked before the levels
    // are read through them.
    ASSERT_NE(o.match.cpuFor(1), nullptr);
    ASSERT_NE(o.match.cpuFor(2), nullptr);
    // "--cpu 1" names no level and gets Normal.
    EXPECT_EQ(o.match.cpuFor(1)->level, CpuLevel::Normal);
    EXPECT_EQ(o.match.cpuFor(2)->level, CpuLevel::Hard);
    // 2^32 - 1, the largest seed accepted; a signed 32-bit step on the way would spoil it.
    EXPECT_EQ(o.match.cpuSeed, 4294967295u);
    EXPECT_EQ(o.match.port, 1234);
    EXPECT_EQ(o.match.inputDelay, 0);
    // Zero stands for an option that was not given. It cannot be confused with a user's choice,
    // because --rounds accepts 1 to 99 only.
    EXPECT_EQ(o.match.rounds, 0);
    EXPECT_EQ(parse({"--rounds", "1"}).options.match.rounds, 1);
    EXPECT_EQ(parse({"--rounds=99"}).options.match.rounds, 99);

    // Recording is allowed while watching, unlike --cpu, --pads, --host and --join, which are
    // refused together with --watch.
    const Parsed watch = parse({"--watch", "m.keys", "--record", "again.keys"});
    ASSERT_EQ(watch.action, CommandAction::Run) << watch.error;
    EXPECT_EQ(watch.options.watch, "m.keys");
    EXPECT_EQ(watch.options.match.record, "again.keys");
}

TEST(GameOptions, NetworkPlayersAndTheComputerOnTheirSide) {
    struct JoinCase {
        std::vector<std::string> words;
        const char* host;
        int port;  // where --join connects
    };
    const JoinCase cases[] = {
        {{"--join", "example.org"}, "example.org", 28757},
        {{"--join", "example.org", "--port", "4000"}, "example.org", 4000},
        {{"--join", "10.0.0.2:5000", "--port", "4000"}, "10.0.0.2", 5000},
        {{"--join", "[::1]:5000"}, "::1", 5000},
        {{"--join", "[::1]"}, "::1", 28757},
        {{"--join", "fe80::1%eth0"}, "fe80::1%eth0", 28757},
        {{"--join", "localhost", "--cpu", "2:easy"}, "localhost", 28757},
    };
    for (const JoinCase& c : cases) {
        const Parsed p = parse(c.words);
        ASSERT_EQ(p.action, CommandAction::Run) << c.words[1] << ": " << p.error;
        EXPECT_TRUE(p.options.match.joining());
        EXPECT_EQ(p.options.match.joinHost, c.host);
        EXPECT_EQ(p.options.match.joinPortOrDefault(), c.port) << c.words[1];
    }
    // The hosting side plays player 1, so the computer may take only that player here; the joining
    // side has player 2, as in the last row above.
    const Parsed host = parse({"--host", "--cpu", "1:hard", "--port", "4000"});
    ASSERT_EQ(host.action, CommandAction::Run) << host.error;
    EXPECT_TRUE(host.options.match.host);
    EXPECT_EQ(host.options.match.cpuFor(1)->level, CpuLevel::Hard);
}

TEST(GameOptions, TheDescriptionOfAMatchReadsBackAsTheSameMatch) {
    // Values in these rows must not contain spaces, because the description is split at white
    // space below. Each row sets only options that are compared afterwards, so a row with another
    // option needs a comparison of its own.
    const std::vector<std::vector<std::string>> lines = {
        {"--pads", "--cpu", "2:hard", "--cpu-seed", "7"},
        {"--data", "x.dat", "--cpu", "1:easy", "--cpu", "2"},
        {"--host", "--port", "4000", "--input-delay", "3", "--cpu", "1"},
        {"--join", "[::1]", "--port", "4001"},
        {"--join", "h:99", "--input-delay", "0"},
        {"--watch", "m.keys"},
        {"--cpu", "1", "--cpu", "2", "--rounds", "5"},
        {"--host", "--rounds", "99"},
    };
    for (const std::vector<std::string>& words : lines) {
        const Parsed first = parse(words);
        ASSERT_EQ(first.action, CommandAction::Run) << first.error;
        std::istringstream described(describeGameMatch(first.options));
        std::vector<std::string> again;
        // Extraction skips runs of white space, so leading or doubled spaces in the description do
        // not produce empty words.
        for (std::string w; described >> w;) again.push_back(w);
        const Parsed second = parse(again);
        ASSERT_EQ(second.action, CommandAction::Run) << describeGameMatch(first.options) << ": " << second.error;
        const MatchOptions& a = first.options.match;
        const MatchOptions& b = second.options.match;
        EXPECT_EQ(second.options.data, first.options.data);
        EXPECT_EQ(second.options.watch, first.options.watch);
        EXPECT_EQ(second.options.pads, first.options.pads);
        for (int player = 1; player <= 2; ++player) {
            // Both sides must agree on who is played by the computer; stopping here also keeps the
            // next line from reading a level through a null pointer.
            ASSERT_EQ(a.cpuFor(player) != nullptr, b.cpuFor(player) != nullptr);
            if (a.cpuFor(player)) { EXPECT_EQ(a.cpuFor(player)->level, b.cpuFor(player)->level); }
        }
        // The seed matters only when a computer plays, so a description may leave it out
        // otherwise.
        if (!a.cpu.empty()) { EXPECT_EQ(a.cpuSeed, b.cpuSeed); }
        EXPECT_EQ(a.host, b.host);
        EXPECT_EQ(a.joinHost, b.joinHost);
        // Compares the port that is finally used, not where it was written: "--join [::1] --port
        // 4001" may come back as one value with the port inside it.
        if (a.joining()) { EXPECT_EQ(a.joinPortOrDefault(), b.joinPortOrDefault()); }
        // A port has a meaning of its own only for the host; the joining side was covered by the
        // line above.
        if (a.host) { EXPECT_EQ(a.port, b.port); }
        // The delay counts only in a network match, on either side; a local match may come back
        // with the default.
        if (a.host || a.joining()) { EXPECT_EQ(a.inputDelay, b.inputDelay); }
        EXPECT_EQ(a.rounds, b.rounds);
    }
}

}  // namespace
