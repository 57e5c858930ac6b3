/*
 * Reads numbers and words the messages for a command line, then turns its outcome into an exit
 * status. Both error paths, a bad value and a getopt_long failure, end in optionError, so they
 * share one line format. finishCommandLine prints that line or the requested text.
 */
#include "shell/command_line.h"

#include "shell/build_config.h"

const char* programVersion() { return GAME_VERSION; }

std::string versionLine() { return std::string("vorlanth ") + programVersion(); }

std::string recordingComment(const char* program, const std::string& options) {
    std::string comment = std::string("recorded by ") + program + " " + programVersion();
    if (!options.empty()) comment += " with " + options;
    return comment;
}

bool readWholeNumber(const char* text, std::int64_t low, std::int64_t high, std::int64_t& value,
                     std::string& why) {
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    // Starting from false for an empty rest rejects both "" and a lone "-".
    bool digits = *p != '\0';
    for (const char* q = p; *q; ++q) digits = digits && *q >= '0' && *q <= '9';
    if (!digits) {
        why = "is not a whole number";
        return false;
    }
    // The value saturates just past high, so any number of digits reads safely.
    const std::uint64_t ceiling = static_cast<std::uint64_t>(high) + 1;
    std::uint64_t magnitude = 0;
    for (; *p && magnitude < ceiling; ++p) {
        // Tested before multiplying, so the product cannot overflow. With high = 100 the ceiling
        // is 101: "250" reaches 25, which is above 10, and becomes 101, too large.
        if (magnitude > ceiling / 10) {
            magnitude = ceiling;
        } else {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p - '0');
            if (magnitude > ceiling) magnitude = ceiling;
        }
    }
    // low is at least 0, so a negative number is always too small; "-0" passes on as 0.
    if (negative && magnitude != 0) {
        why = "is too small (at least " + std::to_string(low) + ")";
        return false;
    }
    if (magnitude > static_cast<std::uint64_t>(high)) {
        why = "is too large (at most " + std::to_string(high) + ")";
        return false;
    }
    // Stored before the lower check, so a number below low still overwrites value; the earlier
    // failures leave it untouched.
    value = static_cast<std::int64_t>(magnitude);
    if (value < low) {
        why = "is too small (at least " + std::to_string(low) + ")";
        return false;
    }
    return true;
}

std::string optionError(const char* program, const std::string& option, const std::string& what) {
    return std::string(program) + ": " + option + ": " + what + " (see " + program + " --help)";
}

std::string getoptError(const char* program, const std::vector<option>& table, int returned, char** argv) {
    std::string name;
    // getopt_long leaves the option's val in optopt, or 0 for an unknown long option; the table
    // turns val back into the long name, even if the short form was typed.
    if (optopt > 0) {
        for (const option& o : table) {
            if (o.name && o.val == optopt) name = std::string("--") + o.name;
        }
    }
    if (returned == ':') {
        if (name.empty()) name = quoted(optind > 0 && argv[optind - 1] ? argv[optind - 1] : "?");
        return optionError(program, name, "needs a value");
    }
    // A known option that came back as '?' was given a value it does not take.
    if (!name.empty()) return optionError(program, name, "takes no value");
    if (optopt > 0 && optopt < 0x100) {
        name = quoted(std::string("-") + static_cast<char>(optopt));
    } else {
        // An unknown long option: getopt_long has already stepped past it.
        name = quoted(optind > 0 && argv[optind - 1] ? argv[optind - 1] : "?");
    }
    return optionError(program, name, "is not an option");
}

int finishCommandLine(CommandAction action, const char* usage, const std::string& message, std::FILE* out,
                      std::FILE* err) {
    switch (action) {
    case CommandAction::Run:
        return -1;
    case CommandAction::Help:
        std::fputs(usage, out);
        return 0;
    case CommandAction::Version:
        std::fprintf(out, "%s\n", versionLine().c_str());
        return 0;
    case CommandAction::Fail:
        std::fprintf(err, "%s\n", message.c_str());
        return BAD_COMMAND_LINE_STATUS;
    }
    // Reached only if action holds none of the four enumerators.
    return BAD_COMMAND_LINE_STATUS;
}
