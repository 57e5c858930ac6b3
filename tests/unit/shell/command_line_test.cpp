/*
 * Checks the text helpers behind a command line and how each parsing result ends a program. The
 * number reader is driven by a table of texts, ranges and expected answers, the excerpt function
 * by single strings with odd bytes or lengths. For the endings, finish takes an action, a usage
 * text and an error and gives back an exit status and the two outputs, which are compared as whole
 * strings. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "command_line_support.h"
#include "shell/command_line.h"
#include "shell/text_excerpt.h"

namespace {

struct NumberCase {
    const char* text;
    std::int64_t low, high;
    bool ok;
    std::int64_t value;  // when ok
    const char* why;     // when not
};

TEST(WholeNumber, ReadsDigitsWithinTheRangeAndSaysWhatIsWrongOtherwise) {
    // Eighteen nines, below the signed 64-bit limit of about 9.22e18. One more,
    // 1000000000000000000, fits the type but not the range, while 9999999999999999999 fits
    // neither.
    const std::int64_t big = 999999999999999999;
    const NumberCase cases[] = {
        {"1", 1, 4, true, 1, ""},
        {"4", 1, 4, true, 4, ""},
        {"0", 0, 8, true, 0, ""},
        {"007", 0, 8, true, 7, ""},
        {"-0", 0, 8, true, 0, ""},
        {"5", 1, 4, false, 0, "is too large (at most 4)"},
        {"0", 1, 4, false, 0, "is too small (at least 1)"},
        {"-1", 1, 4, false, 0, "is too small (at least 1)"},
        {"70000", 1, 65535, false, 0, "is too large (at most 65535)"},
        {"999999999999999999", 1, big, true, big, ""},
        {"1000000000000000000", 1, big, false, 0, "is too large (at most 999999999999999999)"},
        {"9999999999999999999", 1, big, false, 0, "is too large (at most 999999999999999999)"},
        {"99999999999999999999999999999999999999", 1, big, false, 0, "is too large (at most 999999999999999999)"},
        {"4294967295", 0, 4294967295, true, 4294967295, ""},
        {"18446744073709551617", 0, 4294967295, false, 0, "is too large (at most 4294967295)"},
        {"", 1, 4, false, 0, "is not a whole number"},
        {"-", 1, 4, false, 0, "is not a whole number"},
        {"2x", 1, 4, false, 0, "is not a whole number"},
        {" 2", 1, 4, false, 0, "is not a whole number"},
        {"+2", 1, 4, false, 0, "is not a whole number"},
        {"1e3", 1, big, false, 0, "is not a whole number"},
        {"99999999999999999999x", 1, big, false, 0, "is not a whole number"},
    };
    // 18446744073709551617 is 2^64 + 1: arithmetic that wraps at 64 bits would read it as 1 and
    // accept it. The last row is both too long and malformed, and must be reported as malformed.
    for (const NumberCase& c : cases) {
        // Lies outside the range of every row, so a success that leaves the value unwritten is
        // noticed.
        std::int64_t value = -12345;
        std::string why;
        const bool ok = readWholeNumber(c.text, c.low, c.high, value, why);
        EXPECT_EQ(ok, c.ok) << "'" << c.text << "'";
        if (c.ok) {
            EXPECT_EQ(value, c.value) << "'" << c.text << "'";
        } else {
            EXPECT_EQ(why, c.why) << "'" << c.text << "'";
        }
    }
}

TEST(PrintableExcerpt, KeepsPrintableTextAndCutsLongText) {
    EXPECT_EQ(printableExcerpt("vorlanth.dat"), "vorlanth.dat");
    EXPECT_EQ(printableExcerpt("a\nb\rc\x1b[31md\x7f"), "a?b?c?[31md?");
    // The accented letter is two bytes in UTF-8, and each byte becomes its own question mark.
    EXPECT_EQ(printableExcerpt("caf\xc3\xa9"), "caf??");
    const std::string exact(EXCERPT_LENGTH, 'x');
    EXPECT_EQ(printableExcerpt(exact), exact);
    // The limit counts kept characters only; the three dots come on top of it.
    EXPECT_EQ(printableExcerpt(exact + "y"), exact + "...");
    EXPECT_EQ(printableExcerpt("abcdef", 3), "abc...");
    // The explicit length keeps the zero byte inside the string; built from the bare literal it
    // would end after "a".
    EXPECT_EQ(printableExcerpt(std::string("a\0b", 3)), "a?b");
}

TEST(CommandLine, HelpVersionAndFailureEndAsTheyShould) {
    const Finished help = finish(CommandAction::Help, "usage: x\n", "");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, "usage: x\n");
    EXPECT_EQ(help.err, "");

    const Finished version = finish(CommandAction::Version, "usage: x\n", "");
    EXPECT_EQ(version.status, 0);
    // "vorlanth " and a version of digits and dots, such as 1.0.
    ASSERT_EQ(version.out.rfind("vorlanth ", 0), 0u) << version.out;
    // Skips the 9 characters of "vorlanth " and drops the final newline: "vorlanth 1.0\n" has 13
    // characters, so 3 are taken, "1.0".
    const std::string number = version.out.substr(9, version.out.size() - 10);
    EXPECT_FALSE(number.empty());
    EXPECT_EQ(number.find_first_not_of("0123456789."), std::string::npos) << version.out;
    EXPECT_EQ(version.out.back(), '\n');
    EXPECT_EQ(version.out, versionLine() + "\n");

    const Finished failed = finish(CommandAction::Fail, "usage: x\n", "x: --y: bad (see x --help)");
    EXPECT_EQ(failed.status, 2);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, "x: --y: bad (see x --help)\n");

    // Run does not end the program, so it gets a status that no real ending uses.
    EXPECT_EQ(finish(CommandAction::Run, "usage: x\n", "").status, -1);
}

TEST(CommandLine, RecordingCommentNamesProgramVersionAndOptions) {
    EXPECT_EQ(recordingComment("vorlanth", ""), std::string("recorded by vorlanth ") + programVersion());
    EXPECT_EQ(recordingComment("vorlanth-replay", "--cpu 1:hard"),
              std::string("recorded by vorlanth-replay ") + programVersion() + " with --cpu 1:hard");
}

}  // namespace
