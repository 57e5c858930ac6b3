/*
 * Checks where the game looks for its data file and what it reports when loading fails. The first
 * test compares whole lists of candidate paths, worked out from text alone. The fixture's tests
 * then use real files, folders, links and a pipe in a temporary folder, first to pick the first
 * usable candidate and then to load a named path and compare the full message. Each fixture test
 * starts with an empty folder of its own, so file names can be reused between them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "headless_library.h"
#include "shell/data_path.h"

namespace fs = std::filesystem;

namespace {

using Places = std::vector<std::string>;

// The folder the installed programs reach the data from: games/ to share/games/vorlanth/.
const std::string FROM_GAMES = "../share/games/vorlanth";

TEST(DataPath, PlacesInOrderForEachLayout) {
    struct Case {
        const char* what;
        const char* given;
        std::string executable;
        std::string installedDir;
        Places places;
    };
    // The folder next to the program comes from joining its directory with FROM_GAMES and
    // resolving the "..": /usr/games plus ../share/games/vorlanth gives /usr/share/games/vorlanth.
    // In the package row that equals the configured folder, so three places remain instead of
    // four.
    const std::vector<Case> cases = {
        {"a given path is the only place, found or not", "/tmp/mine.dat", "/usr/games/vorlanth",
         "/usr/share/games/vorlanth", {"/tmp/mine.dat"}},
        {"a prefix other than the configured one", nullptr, "/home/p/.local/games/vorlanth",
         "/usr/local/share/games/vorlanth",
         {"vorlanth.dat", "/home/p/.local/games/vorlanth.dat", "/home/p/.local/share/games/vorlanth/vorlanth.dat",
          "/usr/local/share/games/vorlanth/vorlanth.dat"}},
        {"the package: next to the program is the configured folder, named once", nullptr,
         "/usr/games/vorlanth-replay", "/usr/share/games/vorlanth",
         {"vorlanth.dat", "/usr/games/vorlanth.dat", "/usr/share/games/vorlanth/vorlanth.dat"}},
        {"where the program's own path is unknown", nullptr, "", "/usr/share/games/vorlanth",
         {"vorlanth.dat", "/usr/share/games/vorlanth/vorlanth.dat"}},
        {"a build folder: beside the program, right after the working directory", nullptr, "/src/build/vorlanth",
         "/usr/local/share/games/vorlanth",
         {"vorlanth.dat", "/src/build/vorlanth.dat", "/src/share/games/vorlanth/vorlanth.dat",
          "/usr/local/share/games/vorlanth/vorlanth.dat"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dataFilePlaces(c.given, c.executable, FROM_GAMES, c.installedDir), c.places) << c.what;
    }
}

TEST(DataPath, RunningExecutableIsThisProgram) {
    const std::string self = runningExecutable();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(fs::path(self).is_absolute()) << self;
    // Compares the files themselves, not their spelling, so a path that reaches the same binary
    // through links passes too.
    EXPECT_TRUE(fs::equivalent(self, "/proc/self/exe")) << self;
}

class DataPathFiles : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = fs::path(testing::TempDir()) / ("data_path_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    // Without this the next test in the same process would find the old entries, since the folder
    // name depends only on the process id.
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const std::string& name, const std::string& text = "x") {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed out.
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }
    // Only builds the path and creates nothing, which is how the tests name files that must be
    // missing.
    std::string at(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(DataPathFiles, FirstExistingSkipsMissingPlacesAndFolders) {
    fs::create_directory(at("folder.dat"));
    const std::string second = file("second.dat");
    const std::string third = file("third.dat");
    fs::create_symlink(third, at("link.dat"));

    EXPECT_EQ(firstExisting({at("missing.dat"), at("folder.dat"), second, third}), second);
    // A link to a file counts as a file, and the answer is the link's own path, not its target's.
    EXPECT_EQ(firstExisting({at("missing.dat"), at("link.dat"), second}), at("link.dat"));
    // gone.dat is never created, so the link itself exists but leads nowhere and must be passed
    // over.
    fs::create_symlink(at("gone.dat"), at("dangling.dat"));
    EXPECT_EQ(firstExisting({at("dangling.dat"), at("folder.dat"), at("missing.dat")}), "");
    EXPECT_EQ(firstExisting({}), "");
}

TEST_F(DataPathFiles, MissingFileNamesThePlaceAndAFoundFileKeepsItsOwnMessage) {
    useHeadlessLibrary();
    // Reused by every call below; the comparisons of the full text also show that a call replaces
    // the earlier message instead of adding to it.
    std::string message;
    EXPECT_EQ(loadFoundGameData(at("none.dat").c_str(), message), 2);
    EXPECT_EQ(message, "Error loading PAL data!\nNo data file at " + at("none.dat") + "\n");

    // Found but not a data file: the loader's own message, no list of places.
    const std::string junk = file("junk.dat", "not a data file\n");
    EXPECT_EQ(loadFoundGameData(junk.c_str(), message), 2);
    EXPECT_EQ(message, "Error loading PAL data!\n" + junk + " is not a data file (it lacks the packfile mark)\n");

    // A path given that holds something other than a file is read, and named for what
    // it is; a named pipe without a writer is refused at once, not waited on.
    fs::create_directory(at("folder.dat"));
    EXPECT_EQ(loadFoundGameData(at("folder.dat").c_str(), message), 2);
    EXPECT_EQ(message, "Error loading PAL data!\n" + at("folder.dat") + " is a folder, not a regular file\n");
    ASSERT_EQ(mkfifo(at("pipe.dat").c_str(), 0600), 0);
    EXPECT_EQ(loadFoundGameData(at("pipe.dat").c_str(), message), 2);
    EXPECT_EQ(message, "Error loading PAL data!\n" + at("pipe.dat") + " is a named pipe, not a regular file\n");
}

}  // namespace
