#pragma once
// What the command lines of the game and the replay tool share: the outcome of reading
// one, whole numbers within a range, and the one-line message that names the option
// and points to --help.

#include <getopt.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/text_excerpt.h"

/// What a program does once its command line is read.
enum class CommandAction {
    Run,      ///< the options are good: play
    Help,     ///< print the usage to standard output, exit 0
    Version,  ///< print the version line, exit 0
    Fail,     ///< print the message to standard error, exit 2
};

/// Exit status of a bad command line or a bad script.
constexpr int BAD_COMMAND_LINE_STATUS = 2;

/// The project's version, as the build names it ("1.0").
const char* programVersion();

/// What -V prints: "vorlanth VERSION".
std::string versionLine();

/// The comment a recording starts with: "recorded by PROGRAM VERSION", then "with
/// OPTIONS" when options (those that shaped the match) is not empty.
std::string recordingComment(const char* program, const std::string& options);

/// Reads text as a whole decimal number (an optional '-', then digits only) within
/// [low, high], where 0 <= low <= high < 2^63 - 1. On failure returns false with
/// why set to the reason in plain words:
/// "is not a whole number", "is too small (at least L)", "is too large (at most H)".
bool readWholeNumber(const char* text, std::int64_t low, std::int64_t high, std::int64_t& value,
                     std::string& why);

/// The message of a bad command line, one line: "PROGRAM: OPTION: WHAT (see PROGRAM --help)".
std::string optionError(const char* program, const std::string& option, const std::string& what);

/// The message for what getopt_long returned as ':' (a value missing) or '?' (an
/// unknown option, or a value given to an option that takes none), naming the option
/// from table (which ends with its empty entry) or from argv.
std::string getoptError(const char* program, const std::vector<option>& table, int returned, char** argv);

/// Acts on a command line that is not to run: prints usage to out (Help), the version
/// line to out (Version) or message and a line break to err (Fail), and returns the
/// exit status. Returns -1 for Run, printing nothing.
int finishCommandLine(CommandAction action, const char* usage, const std::string& message, std::FILE* out,
                      std::FILE* err);
