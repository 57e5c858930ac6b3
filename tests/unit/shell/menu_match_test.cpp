/*
 * Tests how menu settings and command-line options turn into each other, and the pause key's
 * logic. One direction builds a match's options from the menu's lines plus the options the menu
 * was started with; the other lets the command line override the settings read from a file. Both
 * run real option words through the parser and compare text, so that a failure shows the whole
 * difference. PauseControl is tested apart from these, as a sequence of key samples.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line_support.h"
#include "shell/menu_match.h"
#include "shell/menu_settings_file.h"
#include "shell/pause_control.h"

namespace {

// Parses the words as if typed after the program's name, which takes the first place in argv.
// Words the parser refuses fail the test with its own message.
GameOptions parsed(const std::vector<std::string>& words) {
    Argv args("vorlanth", words);
    GameOptions options;
    std::string error;
    EXPECT_EQ(parseGameOptions(args.argc(), args.argv(), options, error), CommandAction::Run) << error;
    return options;
}

// Gives one text for either outcome, so a single table can hold matches and refusals. Window scale
// and full screen are appended here because the exact comparisons below expect them after the
// described options.
std::string describedMatch(const MenuSettings& settings, const std::vector<std::string>& words = {}) {
    GameOptions match;
    std::string error;
    if (!menuMatchOptions(settings, parsed(words), match, error)) return "refused: " + error;
    // The finished options must describe a match to play, not open the menu again.
    EXPECT_FALSE(match.menu);
    std::string text = describeGameMatch(match);
    if (match.fullscreen) text += " fullscreen";
    text += " scale " + std::to_string(match.match.scale);
    return text;
}

// Rounds, scale and full screen keep their defaults; a case that needs others sets them
// afterwards.
MenuSettings lines(ShipControl blue, ShipControl red, NetworkChoice network, const char* address = "") {
    MenuSettings s;
    s.blue = blue;
    s.red = red;
    s.network = network;
    s.address = address;
    return s;
}

}  // namespace

TEST(MenuMatch, TheLinesGiveTheMatchTheyDescribe) {
    using C = ShipControl;
    using N = NetworkChoice;
    MenuSettings big = lines(C::Keyboard, C::Keyboard, N::Off);
    big.scale = 3;
    // Copied from big, so that full screen is tried together with a scale of 3, which must
    // survive.
    MenuSettings whole = big;
    whole.fullscreen = true;
    MenuSettings one;
    one.rounds = 1;
    MenuSettings nine;
    nine.rounds = 9;
    struct Case {
        MenuSettings settings;
        std::vector<std::string> words;  // the command line the menu was started with
        std::string match;
    };
    // A computer ship brings a seed, 1 unless the words name one. On the network only the local
    // ship's line counts: the host keeps ship 1 and the joining side ship 2, so Easy and Hard as
    // host give just --cpu 1:easy. An address without a port gets 28757, and ::1 is put in
    // brackets first to keep its colons apart from the port's. Options with no line in the menu,
    // such as --data and --pads, are carried over, but --rounds 40 yields to the line's 9.
    const Case cases[] = {
        {MenuSettings(), {}, "--rounds 3 scale 1"},
        {lines(C::Hard, C::Keyboard, N::Off), {}, "--cpu 1:hard --cpu-seed 1 --rounds 3 scale 1"},
        {lines(C::Easy, C::Normal, N::Off), {"--cpu-seed", "9"},
         "--cpu 1:easy --cpu 2:normal --cpu-seed 9 --rounds 3 scale 1"},
        {big, {"--data", "d.dat", "--pads"}, "--data d.dat --pads --rounds 3 scale 3"},
        {whole, {}, "--rounds 3 fullscreen scale 3"},
        {one, {}, "--rounds 1 scale 1"},
        {nine, {"--rounds", "40"}, "--rounds 9 scale 1"},
        // On the network the other machine plays the other ship, whatever its line says.
        {lines(C::Keyboard, C::Hard, N::Host), {"--port", "4000"},
         "--host --port 4000 --input-delay 1 --rounds 3 scale 1"},
        {lines(C::Easy, C::Hard, N::Host), {},
         "--cpu 1:easy --cpu-seed 1 --host --port 28757 --input-delay 1 --rounds 3 scale 1"},
        {lines(C::Hard, C::Keyboard, N::Join, "192.0.2.7"), {"--input-delay", "3"},
         "--join 192.0.2.7:28757 --input-delay 3 --rounds 3 scale 1"},
        {lines(C::Keyboard, C::Normal, N::Join, "game.example:30000"), {},
         "--cpu 2:normal --cpu-seed 1 --join game.example:30000 --input-delay 1 --rounds 3 scale 1"},
        {lines(C::Keyboard, C::Keyboard, N::Join, "::1"), {}, "--join [::1]:28757 --input-delay 1 --rounds 3 scale 1"},
        // The command line's own network options give way to the lines.
        {MenuSettings(), {"--host"}, "--rounds 3 scale 1"},
        {lines(C::Keyboard, C::Keyboard, N::Join), {},
         "refused: type the address of the game to join on the Address line"},
        {lines(C::Keyboard, C::Keyboard, N::Join, "host:0"), {},
         "refused: Address: port '0' is too small (at least 1)"},
        {lines(C::Keyboard, C::Keyboard, N::Join, "host:http"), {},
         "refused: Address: port 'http' is not a whole number"},
    };
    for (const Case& c : cases) EXPECT_EQ(describedMatch(c.settings, c.words), c.match) << settingsText(c.settings);
}

TEST(MenuMatch, TheCommandLineSetsTheStartingValuesItNames) {
    using C = ShipControl;
    using N = NetworkChoice;
    // Rounds 7, scale 2 and this address all differ from the defaults, so a value that was reset
    // instead of kept shows up.
    MenuSettings file = lines(C::Easy, C::Keyboard, N::Off, "old.example");
    file.rounds = 7;
    file.scale = 2;
    struct Case {
        std::vector<std::string> words;
        MenuSettings want;
    };
    MenuSettings redHard = file;
    redHard.red = C::Hard;
    MenuSettings both = file;
    // From --cpu 1 without a level, which means normal.
    both.blue = C::Normal;
    both.red = C::Easy;
    MenuSettings host = file;
    // Hosting changes only the network line; the file's address stays for a later join.
    host.network = N::Host;
    MenuSettings join = file;
    join.network = N::Join;
    join.address = "10.0.0.2:5000";
    MenuSettings join6 = join;
    join6.address = "[::1]:5000";
    MenuSettings scale4 = file;
    scale4.scale = 4;
    MenuSettings whole = file;
    whole.fullscreen = true;
    const Case cases[] = {
        {{"--menu"}, file},
        {{"--cpu", "2:hard", "--menu"}, redHard},
        {{"--menu", "--cpu", "1", "--cpu", "2:easy"}, both},
        {{"--menu", "--host"}, host},
        {{"--menu", "--join", "10.0.0.2:5000"}, join},
        {{"--menu", "--join", "[::1]:5000"}, join6},
        {{"--menu", "--scale", "4"}, scale4},
        {{"--menu", "--scale", "1"}, [&] {
             // Built in place from a copy of file. Scale 1 is also the default, so this row shows
             // that an option given with its default value still overrides the file's 2.
             MenuSettings s = file;
             s.scale = 1;
             return s;
         }()},
        {{"--menu", "--fullscreen"}, whole},
        {{"--menu", "--rounds", "5"}, [&] {
             MenuSettings s = file;
             s.rounds = 5;
             return s;
         }()},
        {{"--rounds", "40", "--menu"}, [&] {
             MenuSettings s = file;
             // 40 is more than the menu can show, so it is held to the menu's limit and not
             // refused.
             s.rounds = MAX_MENU_ROUNDS;
             return s;
         }()},
    };
    for (const Case& c : cases) {
        // Compared in the settings file's form, which makes a failure readable; the row's last
        // word tells which one it was.
        EXPECT_EQ(settingsText(startingSettings(file, parsed(c.words))), settingsText(c.want)) << c.words.back();
    }
}

TEST(PauseControl, APressPausesTheNextFrameAndTheNextResumesIt) {
    struct Step {
        bool p;
        bool escape;
        PauseStep want;
    };
    // A press counts only when P goes down: the second sample with P held neither resumes nor
    // pauses again, and letting go changes nothing. Escape alone is ignored while playing. In the
    // last row P goes down together with Escape, and the pause it starts is enough for Escape to
    // quit at once.
    const Step steps[] = {
        {false, false, PauseStep::Play}, {true, false, PauseStep::Hold},   {true, false, PauseStep::Hold},
        {false, false, PauseStep::Hold}, {false, false, PauseStep::Hold},  {true, false, PauseStep::Play},
        {true, false, PauseStep::Play},  {false, true, PauseStep::Play},   {true, true, PauseStep::Quit},
    };
    // One object for all the rows, since each answer depends on the samples before it; the rows
    // cannot be reordered.
    PauseControl pause;
    int i = 0;
    for (const Step& s : steps) EXPECT_EQ(pause.next(s.p, s.escape), s.want) << "step " << i++;
}
