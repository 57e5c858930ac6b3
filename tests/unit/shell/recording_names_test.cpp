/*
 * Checks how recordings are named, ordered and pruned, first on plain lists of names and then in a
 * real temporary folder. A name is the start time to the second, with a number from 2 up when that
 * second is already taken, and this alone gives the order in time. The folder tests reserve names,
 * fill the folder with older recordings and prune it, then read the folder back through the same
 * naming functions. Names of any other form must be neither counted nor removed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "shell/recording_names.h"
#include "shell/recordings_folder.h"

namespace {

// n names of recordings, one a second from 23:59:00 on the last day of 2000 on, so
// that they cross into the next day and year, and are older than any made today.
std::vector<std::string> namesOneASecond(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
        std::tm t{};
        t.tm_year = 100;
        t.tm_mon = 11;
        t.tm_mday = 31;
        t.tm_hour = 23;
        // The minute may reach 60 or more; timegm carries it over. For i = 60 it is 59 + 1 = 60
        // with second 0, which becomes 20010101-000000. Working in UTC keeps the names the same in
        // every time zone.
        t.tm_min = 59 + i / 60;
        t.tm_sec = i % 60;
        std::time_t stamp = timegm(&t);
        std::tm norm{};
        gmtime_r(&stamp, &norm);
        names.push_back(recordingStamp(norm) + ".keys");
    }
    return names;
}

}  // namespace

TEST(RecordingNames, NamedByTheStartWithANumberForTheSameSecond) {
    std::tm t{};
    t.tm_year = 127;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_hour = 3;
    t.tm_min = 4;
    t.tm_sec = 5;
    // tm_year counts from 1900 and tm_mon from 0, so 127 and 0 give 2027 and 01.
    EXPECT_EQ(recordingStamp(t), "20270102-030405");
    EXPECT_EQ(freeRecordingName("20270102-030405", {}), "20270102-030405.keys");
    EXPECT_EQ(freeRecordingName("20270102-030405", {"20270102-030405.keys", "other"}), "20270102-030405-2.keys");
    EXPECT_EQ(freeRecordingName("20270102-030405", {"20270102-030405-2.keys", "20270102-030405.keys"}),
              "20270102-030405-3.keys");
    // A gap left by a removed one is used again.
    EXPECT_EQ(freeRecordingName("20270102-030405", {"20270102-030405.keys", "20270102-030405-3.keys"}),
              "20270102-030405-2.keys");
}

TEST(RecordingNames, OnlyTheGamesOwnNamesAreRecordings) {
    struct Case {
        const char* name;
        bool recording;
        int number;
    };
    // A name without a number reads as number 1, so "-1" is refused, as is a leading zero: each
    // recording has one spelling, and comparing names as text is enough to find a free one.
    const Case cases[] = {
        {"20261231-235959.keys", true, 1},  {"20261231-235959-2.keys", true, 2},
        {"20261231-235959-17.keys", true, 17}, {"20261231-235959-1.keys", false, 0},
        {"20261231-235959-02.keys", false, 0}, {"20261231-235959-.keys", false, 0},
        {"20261231-235959.keys~", false, 0}, {"20261231-235959.txt", false, 0},
        {"2026123-235959.keys", false, 0},   {"20261231_235959.keys", false, 0},
        {"mine.keys", false, 0},             {".keys", false, 0},
        {"20261231-23595x.keys", false, 0},  {"20261231-235959-x.keys", false, 0},
    };
    for (const Case& c : cases) {
        const auto read = readRecordingName(c.name);
        EXPECT_EQ(read.has_value(), c.recording) << c.name;
        if (read) {
            EXPECT_EQ(read->number, c.number) << c.name;
        }
    }
}

TEST(RecordingNames, NewestAndTheOnesBeyondTheKeptInTimeOrder) {
    // The numbers in one second count as numbers, not as text: -10 after -9.
    const std::vector<std::string> names = {"20270101-000000-10.keys", "notes.txt", "20261231-235959.keys",
                                            "20270101-000000-9.keys", "20270101-000000.keys"};
    EXPECT_EQ(recordingsInOrder(names), (std::vector<std::string>{"20261231-235959.keys", "20270101-000000.keys",
                                                                   "20270101-000000-9.keys",
                                                                   "20270101-000000-10.keys"}));
    EXPECT_EQ(newestRecording(names), std::optional<std::string>("20270101-000000-10.keys"));
    EXPECT_EQ(newestRecording({"notes.txt"}), std::nullopt);
    // Four of the five names are recordings; keeping the newest two leaves the older two, oldest
    // first, and notes.txt is not among them.
    EXPECT_EQ(recordingsBeyond(names, 2),
              (std::vector<std::string>{"20261231-235959.keys", "20270101-000000.keys"}));

    // 103 names are three more than are kept. They are handed over newest first, so the result has
    // to come from sorting and not from the order given.
    std::vector<std::string> many = namesOneASecond(103);
    const std::vector<std::string> oldest(many.begin(), many.begin() + 3);
    std::reverse(many.begin(), many.end());
    EXPECT_EQ(recordingsBeyond(many, KEPT_RECORDINGS), oldest);
    EXPECT_TRUE(recordingsBeyond(namesOneASecond(100), KEPT_RECORDINGS).empty());
}

TEST(RecordingsFolder, ReservesFreshNamesAndPrunesToTheNewestHundred) {
    char pattern[] = "/tmp/vorlanth-recordings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // None of the folders below the temporary one exist yet, so the first reservation has to make
    // the whole chain.
    const std::string folder = std::string(pattern) + "/data/vorlanth/recordings";
    std::string error;
    EXPECT_EQ(newestRecordingPath(folder), "");
    const std::string first = reserveRecording(folder, error);
    // This call usually falls in the same second as the first, so the first name must already
    // count as taken when it returns.
    const std::string second = reserveRecording(folder, error);
    ASSERT_FALSE(first.empty()) << error;
    ASSERT_FALSE(second.empty()) << error;
    EXPECT_NE(first, second);
    EXPECT_EQ(newestRecordingPath(folder), second);

    // 102 old recordings and the two reserved ones make 104; pruning to 100 removes old[0] to
    // old[3].
    const std::vector<std::string> old = namesOneASecond(KEPT_RECORDINGS + 2);
    for (const std::string& name : old) std::ofstream(folder + "/" + name) << "# old\n";
    std::ofstream(folder + "/mine.keys") << "# kept: not the game's name\n";
    pruneRecordings(folder);
    const std::vector<std::string> left = recordingsInOrder(folderNames(folder));
    ASSERT_EQ(left.size(), KEPT_RECORDINGS);
    // The two just made are newer than all the old ones: the four oldest went.
    EXPECT_EQ(left.front(), old[4]);
    // The reserved path is the folder, a slash and the name; the substring leaves the name.
    EXPECT_EQ(left.back(), second.substr(folder.size() + 1));
    const std::vector<std::string> all = folderNames(folder);
    EXPECT_EQ(std::count(all.begin(), all.end(), "mine.keys"), 1);
}

TEST(RecordingsFolder, AFolderThatCannotBeMadeSaysWhy) {
    char pattern[] = "/tmp/vorlanth-recordings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // A regular file stands where a folder is needed, so making the folders below it fails, and
    // the error has to name this path.
    const std::string file = std::string(pattern) + "/data";
    std::ofstream(file) << "a file where a folder should be\n";
    std::string error;
    EXPECT_EQ(reserveRecording(file + "/vorlanth/recordings", error), "");
    EXPECT_NE(error.find(file), std::string::npos) << error;
}
