/*
 * Tests the menu's settings file from text to disk, and the rule that finds the user's
 * configuration folder. The text tests check that settings survive writing and reading, and that a
 * bad line costs only itself and yields one message. The disk tests save into new folders under
 * /tmp, make a save fail on purpose and check that the earlier file is still whole. Messages are
 * compared by their beginning, where the path and line number stand.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/menu_settings_file.h"
#include "shell/recording_names.h"
#include "shell/recordings_folder.h"
#include "shell/user_folders.h"

namespace {

std::string readText(const std::string& path) {
    // Binary mode keeps the line ends as they are on disk. A file that cannot be opened gives an
    // empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh folder under the test's temporary directory.
std::string freshFolder(const std::string& name) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array. The pointer
    // it returns leads into the array, which is why the result is copied into a string before
    // returning.
    char pattern[] = "/tmp/vorlanth-menu-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    // The named part is not created, only its parent, so the code under test has to make it. The
    // fallback is there because EXPECT does not stop the function, and a string must not be built
    // from null.
    return std::string(made ? made : "/tmp") + "/" + name;
}

// Names each setting, so that a test states the full result it expects, defaults included.
MenuSettings settings(ShipControl blue, ShipControl red, int rounds, NetworkChoice network, const char* address,
                      int scale, bool fullscreen) {
    MenuSettings s;
    s.blue = blue;
    s.red = red;
    s.rounds = rounds;
    s.network = network;
    s.address = address;
    s.scale = scale;
    s.fullscreen = fullscreen;
    return s;
}

}  // namespace

TEST(MenuSettingsFile, EverySettingRoundTripsThroughItsText) {
    using C = ShipControl;
    using N = NetworkChoice;
    // The full-screen rows use scale 1, because that is what a reader is left with when the window
    // line says fullscreen instead of a number.
    const MenuSettings cases[] = {
        MenuSettings(),
        settings(C::Easy, C::Hard, 1, N::Host, "", 4, false),
        settings(C::Normal, C::Keyboard, 9, N::Join, "192.0.2.7:30000", 2, false),
        settings(C::Hard, C::Normal, 5, N::Join, "::1", 1, true),
        settings(C::Keyboard, C::Easy, 7, N::Off, "game-host.example", 1, true),
        // As --join gives them: a bracketed address with its port, a zone.
        settings(C::Keyboard, C::Keyboard, 3, N::Join, "[::1]:5000", 1, false),
        settings(C::Keyboard, C::Keyboard, 3, N::Join, "fe80::1%eth0", 1, false),
    };
    for (const MenuSettings& s : cases) {
        const std::string text = settingsText(s);
        // Starts from the defaults, so a setting missing from the text would show in the rows
        // where it is not the default.
        MenuSettings read;
        std::vector<std::string> problems;
        readSettingsText(text, read, problems);
        EXPECT_TRUE(problems.empty()) << text;
        EXPECT_EQ(read, s) << text;
    }
    // Fixes the exact layout: the order of the keys, the spacing, and an address line that is
    // written even when there is no address.
    EXPECT_EQ(settingsText(MenuSettings()),
              "blue = keyboard\nred = keyboard\nrounds = 3\nnetwork = off\naddress = \nwindow = 1\n");
}

TEST(MenuSettingsFile, ABadLineIsSkippedWithOneWordAndTheRestStillRead) {
    // The values are strict: rounds from 1 to 9 with nothing after the number, window from 1 to 4
    // without the x, and names in lower case, so Hard is refused. An address may hold no space or
    // slash. An unknown key, a missing equals sign and a missing key are each a problem too.
    const char* bad[] = {
        "rounds = 0",        "rounds = 10",      "rounds = x",          "rounds =",
        "blue = computer",   "red = Hard",       "window = 5",          "window = 1x",
        "network = maybe",   "address = a b",    "address = 10.0.0.1/24", "colour = red",
        "just some words",   "= keyboard",       "rounds = 3 4",
    };
    for (const char* line : bad) {
        const std::string text = std::string("red = hard\n") + line + "\nrounds = 6\n";
        MenuSettings read;
        std::vector<std::string> problems;
        readSettingsText(text, read, problems);
        ASSERT_EQ(problems.size(), 1u) << line;
        // rfind with start 0 can match only at the beginning, so this tests a prefix.
        EXPECT_EQ(problems[0].rfind("line 2: ", 0), 0u) << problems[0];
        EXPECT_EQ(problems[0].find('\n'), std::string::npos) << problems[0];
        EXPECT_EQ(read.red, ShipControl::Hard) << line;
        EXPECT_EQ(read.rounds, 6) << line;
        // The settings no good line mentions must still have their defaults, so a refused line may
        // not leave half a change behind.
        EXPECT_EQ(read.blue, ShipControl::Keyboard) << line;
        EXPECT_EQ(read.scale, 1) << line;
        EXPECT_FALSE(read.fullscreen) << line;
        EXPECT_EQ(read.network, NetworkChoice::Off) << line;
        EXPECT_EQ(read.address, "") << line;
    }
}

TEST(MenuSettingsFile, CommentsBlankLinesSpacingAndLineEndsAreNoProblem) {
    MenuSettings read;
    std::vector<std::string> problems;
    // Mixes a comment, a blank line, spaces and a tab before keys, a missing space on either side
    // of the equals sign, a CR before the line end, and a last line without any line end.
    readSettingsText("# mine\n\n  blue=easy  \r\n\tnetwork =join\r\naddress= host:1\nwindow = fullscreen", read,
                     problems);
    // The message is evaluated only when the check fails, and then there is a first problem to
    // show.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(read, settings(ShipControl::Easy, ShipControl::Keyboard, 3, NetworkChoice::Join, "host:1", 1, true));
}

TEST(MenuSettingsFile, SavedAtomicallyIntoAFolderMadeForIt) {
    const std::string path = freshFolder("config/vorlanth") + "/settings";
    std::vector<std::string> problems;
    // Unlike the defaults, so that a load which reset the settings on a missing file would be
    // noticed.
    MenuSettings loaded = settings(ShipControl::Hard, ShipControl::Hard, 2, NetworkChoice::Host, "x", 2, false);
    loadSettings(path, loaded, problems);  // missing: left as it was, nothing said
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(loaded.rounds, 2);

    const MenuSettings saved =
        settings(ShipControl::Easy, ShipControl::Normal, 8, NetworkChoice::Join, "h:2", 4, false);
    std::string error;
    // Stops here on failure, since all that follows needs the saved file.
    ASSERT_TRUE(saveSettings(path, saved, error)) << error;
    MenuSettings back;
    loadSettings(path, back, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(back, saved);
    // Nothing but the file is left beside it.
    const std::string folder = path.substr(0, path.rfind('/'));
    // A temporary file left behind by the save would make this four.
    EXPECT_EQ(folderNames(folder).size(), 3u);  // ".", "..", "settings"

    // A write that fails keeps the old file whole: here the temporary file's name is
    // taken by a folder, which no one can open as a file.
    const std::string temporary = path + ".new-" + std::to_string(getpid());
    ASSERT_EQ(mkdir(temporary.c_str(), 0755), 0);
    EXPECT_FALSE(saveSettings(path, MenuSettings(), error));
    EXPECT_NE(error.find(temporary), std::string::npos) << error;
    // The failed save was given the defaults, so finding the old text shows the file was not
    // touched.
    EXPECT_EQ(readText(path), settingsText(saved));
    // And a folder that cannot be made is said, not fatal.
    EXPECT_FALSE(saveSettings(path + "/below", MenuSettings(), error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(MenuSettingsFile, ADamagedFileNamesItsPathAndLine) {
    const std::string path = freshFolder("settings");
    std::ofstream(path) << "blue = easy\nrounds = 99\n\x01\x02garbage\n";
    MenuSettings read;
    std::vector<std::string> problems;
    loadSettings(path, read, problems);
    ASSERT_EQ(problems.size(), 2u);
    // Loading puts the file's path before the line number that reading the text alone gives.
    EXPECT_EQ(problems[0].rfind(path + ": line 2: ", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind(path + ": line 3: ", 0), 0u) << problems[1];
    EXPECT_EQ(read.blue, ShipControl::Easy);
    // The refused 99 leaves the default, while the good first line still counts.
    EXPECT_EQ(read.rounds, 3);
}

TEST(UserFolders, TheBaseDirectoryRules) {
    struct Case {
        const char* value;
        const char* home;
        const char* want;
    };
    // An absolute value is used as it is, even without a home. If it is unset, empty or relative,
    // the folder falls back to .config under the home, and with no home either the answer is an
    // empty string.
    const Case cases[] = {
        {"/xdg/config", "/home/u", "/xdg/config"},
        {nullptr, "/home/u", "/home/u/.config"},
        {"", "/home/u", "/home/u/.config"},
        {"relative/dir", "/home/u", "/home/u/.config"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"/only/xdg", nullptr, "/only/xdg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(userFolder(c.value, c.home, ".config"), c.want)
            << (c.value ? c.value : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}
