/*
 * Checks the two guards run before an output is opened: sameRegularFile and outputOverInput tell
 * whether an output would land on an input, and cannotWrite gives the reason a path can't be
 * written. Each test gets a fresh folder with a data file, a script of equal bytes, and a hard and
 * a symbolic link to the data file, so that identity and content can be told apart. The dash test
 * swaps the process's own standard streams for these files and puts them back before it reports.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/output_safety.h"

namespace {

class OutputSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string;
        // afterwards it holds the folder's real name.
        std::string pattern = testing::TempDir() + "outputs_XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern + "/";
        data = dir + "vorlanth.dat";
        script = dir + "match.keys";
        write(data, "data");
        write(script, "data");  // the same bytes, another file
        ASSERT_EQ(link(data.c_str(), (dir + "hard.dat").c_str()), 0);
        ASSERT_EQ(symlink(data.c_str(), (dir + "soft.dat").c_str()), 0);
    }
    void TearDown() override {
        // rmdir removes an empty folder only, so a file added in SetUp must be added to this list
        // too.
        for (const char* name : {"vorlanth.dat", "match.keys", "hard.dat", "soft.dat"}) std::remove((dir + name).c_str());
        rmdir(dir.c_str());
    }
    static void write(const std::string& path, const char* text) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    }

    std::string dir, data, script;
};

TEST_F(OutputSafetyTest, TheSameFileUnderAnyNameIsCaughtAndOnlyIt) {
    struct Case {
        std::string output, input;
        bool same;
    };
    // The fourth row leaves the folder and comes back: with dir "/tmp/outputs_ab/", the search
    // from size - 2 skips the closing slash, the substring is "outputs_ab/", and the path becomes
    // "/tmp/outputs_ab/./../outputs_ab/vorlanth.dat".
    const Case cases[] = {
        {data, data, true},
        {dir + "hard.dat", data, true},           // a hard link
        {dir + "soft.dat", data, true},           // a symbolic link
        {dir + "./../" + dir.substr(dir.rfind('/', dir.size() - 2) + 1) + "vorlanth.dat", data, true},
        {script, data, false},                    // equal bytes, another file
        {dir + "new.jsonl", data, false},         // does not exist yet
        {data, dir + "missing.dat", false},
        {"/dev/null", "/dev/null", false},        // not regular files: writing them harms nothing
        {dir, dir, false},
    };
    for (const Case& c : cases) EXPECT_EQ(sameRegularFile(c.output, c.input), c.same) << c.output << " / " << c.input;
}

TEST_F(OutputSafetyTest, DashIsTheStandardStreamOfItsSide) {
    // Standard input read from the script, standard output appending to the data file.
    const int savedIn = dup(STDIN_FILENO);
    const int savedOut = dup(STDOUT_FILENO);
    // Text still buffered would otherwise be flushed into the data file once descriptor 1 points
    // there.
    std::fflush(stdout);
    const int in = open(script.c_str(), O_RDONLY);
    const int out = open(data.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    // The answers are kept and checked after the streams are restored, since a failure printed now
    // would go into the data file.
    const bool traceOverScript = sameRegularFile(script, "-");
    const bool stdoutOverData = sameRegularFile("-", data);
    const bool stdoutOverScript = sameRegularFile("-", script);
    const bool stdinAsOutput = sameRegularFile(data, "-");
    dup2(savedIn, STDIN_FILENO);
    dup2(savedOut, STDOUT_FILENO);
    close(in);
    close(out);
    close(savedIn);
    close(savedOut);
    EXPECT_TRUE(traceOverScript);
    EXPECT_TRUE(stdoutOverData);
    EXPECT_FALSE(stdoutOverScript);
    EXPECT_FALSE(stdinAsOutput);
}

TEST_F(OutputSafetyTest, TheMessageNamesTheOptionAndTheInput) {
    const std::vector<NamedPath> inputs = {{"the data file", data}, {"the script", script}};
    EXPECT_EQ(outputOverInput("vorlanth-replay", {{"--trace", dir + "t.jsonl"}, {"--record", dir + "r.keys"}}, inputs),
              "");
    const std::string message =
        outputOverInput("vorlanth-replay", {{"--trace", dir + "t.jsonl"}, {"--record", dir + "soft.dat"}}, inputs);
    // rfind with position 0 can match at the start only, so this tests the prefix.
    EXPECT_EQ(message.rfind("vorlanth-replay: --record: ", 0), 0u) << message;
    EXPECT_NE(message.find("is the data file"), std::string::npos) << message;
    EXPECT_NE(message.find("vorlanth-replay --help"), std::string::npos) << message;
    EXPECT_NE(outputOverInput("vorlanth", {{"--record", script}}, inputs).find("is the script"), std::string::npos);
}

TEST_F(OutputSafetyTest, CannotWriteSaysWhyAndMakesNothing) {
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {dir + "new.keys", ""},
        {data, ""},
        {"-", ""},
        {dir + "no-such-folder/new.keys", "No such file or directory"},
        {dir, "Is a directory"},
        {data + "/new.keys", "Not a directory"},
    };
    for (const Case& c : cases) EXPECT_EQ(cannotWrite(c.path), c.reason) << c.path;
    EXPECT_NE(access((dir + "new.keys").c_str(), F_OK), 0) << "the check made the file";
}

}  // namespace
