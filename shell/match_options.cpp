/*
 * Turns the shared command-line options into a MatchOptions and back into text. A program appends
 * the table to its own getopt_long table, passes each code that isMatchOption accepts to
 * readMatchOption, and runs checkMatchOptions once all are read, since a conflict can depend on an
 * option that comes later. The small readers put only the reason for a refusal in why;
 * readMatchOption adds the program and option name. describeMatchOptions writes the options out in
 * a form these readers take again.
 */
#include "shell/match_options.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "shell/command_line.h"
#include "shell/text_excerpt.h"

namespace {

// The null flag pointer makes getopt_long return the code in the last column. An option added here
// also needs its code before FIRST_PROGRAM_OPTION and a case in readMatchOption.
const option SHARED_OPTIONS[] = {
    {"record", required_argument, nullptr, OPT_RECORD},
    {"scale", required_argument, nullptr, OPT_SCALE},
    {"cpu", required_argument, nullptr, OPT_CPU},
    {"cpu-seed", required_argument, nullptr, OPT_CPU_SEED},
    {"host", no_argument, nullptr, OPT_HOST},
    {"join", required_argument, nullptr, OPT_JOIN},
    {"port", required_argument, nullptr, OPT_PORT},
    {"input-delay", required_argument, nullptr, OPT_INPUT_DELAY},
    {"rounds", required_argument, nullptr, OPT_ROUNDS},
};

std::string nameOf(int code) {
    for (const option& o : SHARED_OPTIONS) {
        if (o.val == code) return std::string("--") + o.name;
    }
    return "?";
}

// Only a is lowered, so b must already be lower case. The loop stops at the shorter word, and the
// last test then refuses a mere prefix: "har" against "hard" ends with b[3] still a letter.
bool sameWordAnyCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return i == a.size() && b[i] == '\0';
}

// A port number in text, 1 to 65535; why set as readWholeNumber does.
bool readPort(const std::string& text, int& port, std::string& why) {
    std::int64_t value = 0;
    if (!readWholeNumber(text.c_str(), 1, 65535, value, why)) return false;
    port = static_cast<int>(value);
    return true;
}

// "PLAYER[:LEVEL]".
bool readCpu(const std::string& text, CpuChoice& choice, std::string& why) {
    // Without a colon this is npos, and substr then takes the whole text as the player.
    const std::size_t colon = text.find(':');
    const std::string player = text.substr(0, colon);
    if (player != "1" && player != "2") {
        why = quoted(player) + " is not a player (1 or 2)";
        return false;
    }
    choice.player = player[0] - '0';
    choice.level = CpuLevel::Normal;
    if (colon == std::string::npos) return true;
    const std::string level = text.substr(colon + 1);
    for (CpuLevel l : {CpuLevel::Easy, CpuLevel::Normal, CpuLevel::Hard}) {
        if (sameWordAnyCase(level, cpu::levelName(l))) {
            choice.level = l;
            return true;
        }
    }
    why = quoted(level) + " is not a level (easy, normal or hard)";
    return false;
}

// Names, IPv4 and IPv6 literals (with a zone after '%'): nothing a resolver would not take.
bool plausibleHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    for (char c : host) {
        const unsigned char u = static_cast<unsigned char>(c);
        // isalnum is undefined for negative values, which a plain char above 127 may have, hence
        // the unsigned copy.
        if (!std::isalnum(u) && c != '.' && c != '-' && c != '_' && c != ':' && c != '%') return false;
    }
    return true;
}

// "HOST[:PORT]"; an IPv6 literal with a port is written "[ADDRESS]:PORT", a bare one
// (two colons or more) has no port.
bool readJoin(const std::string& text, std::string& host, int& port, std::string& why) {
    std::string portText;
    bool portGiven = false;
    if (!text.empty() && text[0] == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos) {
            why = quoted(text) + " has no ']' after the address";
            return false;
        }
        // For "[::1]:5000" close is 4, so the host is the 3 characters "::1" and rest is ":5000".
        host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') {
                why = quoted(text) + " is not HOST[:PORT]";
                return false;
            }
            portText = rest.substr(1);
            portGiven = true;
        }
    } else {
        const std::size_t colon = text.find(':');
        // Exactly one colon separates host and port, as in "pc:5000". With a second one, as in
        // "::1", the whole text is the host.
        if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
            host = text.substr(0, colon);
            portText = text.substr(colon + 1);
            portGiven = true;
        } else {
            host = text;
        }
    }
    if (host.empty()) {
        why = quoted(text) + " names no host";
        return false;
    }
    if (!plausibleHost(host)) {
        why = quoted(host) + " is not a host name or address";
        return false;
    }
    // 0 stands for no port given. It cannot be confused with a typed port, because readPort
    // accepts nothing below 1. A text ending in a colon, "pc:", still counts as giving a port.
    port = 0;
    if (portGiven && !readPort(portText, port, why)) {
        why = "port " + quoted(portText) + " " + why;
        return false;
    }
    return true;
}

}  // namespace

// The pointer leads into the cpu vector, so adding another entry may leave it dangling.
const CpuChoice* MatchOptions::cpuFor(int player) const {
    for (const CpuChoice& c : cpu) {
        if (c.player == player) return &c;
    }
    return nullptr;
}

void appendMatchOptions(std::vector<option>& table) {
    table.insert(table.end(), std::begin(SHARED_OPTIONS), std::end(SHARED_OPTIONS));
}

// Relies on the shared codes being consecutive in the enum, from OPT_RECORD up to but excluding
// FIRST_PROGRAM_OPTION.
bool isMatchOption(int code) { return code >= OPT_RECORD && code < FIRST_PROGRAM_OPTION; }

// A case that succeeds returns true at once. A break means refusal, with why already set, and
// leads to the shared error message at the end.
bool readMatchOption(const char* program, int code, const char* argument, MatchOptions& options,
                     std::string& error) {
    // getopt_long leaves the argument null for an option that takes none, such as --host, and a
    // std::string must not be built from null.
    const std::string text = argument ? argument : "";
    std::string why;
    std::int64_t number = 0;
    switch (code) {
    case OPT_RECORD:
        if (text.empty()) {
            why = "needs a file name";
            break;
        }
        options.record = text;
        return true;
    case OPT_SCALE:
        if (!readWholeNumber(text.c_str(), 1, MAX_SCALE, number, why)) {
            why = quoted(text) + " " + why;
            break;
        }
        // The range check above makes the narrowing from 64 bits lossless; the other numeric cases
        // rely on the same.
        options.scale = static_cast<int>(number);
        return true;
    case OPT_CPU: {
        CpuChoice cpu;
        if (!readCpu(text, cpu, why)) break;
        // Repeating another option replaces its value, but --cpu collects entries. Refusing a
        // second one for the same player keeps the answer of cpuFor unambiguous.
        if (options.cpuFor(cpu.player)) {
            why = "player " + std::to_string(cpu.player) + " is given twice";
            break;
        }
        options.cpu.push_back(cpu);
        return true;
    }
    case OPT_CPU_SEED:
        if (!readWholeNumber(text.c_str(), 0, std::numeric_limits<std::uint32_t>::max(), number, why)) {
            why = quoted(text) + " " + why;
            break;
        }
        options.cpuSeed = static_cast<std::uint32_t>(number);
        return true;
    case OPT_HOST:
        options.host = true;
        return true;
    case OPT_JOIN:
        if (!readJoin(text, options.joinHost, options.joinPort, why)) {
            // readJoin stores the host before it has checked it and the port. Left in place, a
            // refused host would make joining() true.
            options.joinHost.clear();
            break;
        }
        return true;
    case OPT_PORT:
        if (!readPort(text, options.port, why)) {
            why = quoted(text) + " " + why;
            break;
        }
        return true;
    case OPT_INPUT_DELAY:
        if (!readWholeNumber(text.c_str(), 0, MAX_INPUT_DELAY, number, why)) {
            why = quoted(text) + " " + why;
            break;
        }
        options.inputDelay = static_cast<int>(number);
        return true;
    case OPT_ROUNDS:
        if (!readWholeNumber(text.c_str(), 1, MAX_ROUNDS, number, why)) {
            why = quoted(text) + " " + why;
            break;
        }
        options.rounds = static_cast<int>(number);
        return true;
    default:
        why = "is not one of the shared options";
        break;
    }
    error = optionError(program, nameOf(code), why);
    return false;
}

// Reports the first conflict found. Without --host or --join, the computer may play both players.
bool checkMatchOptions(const char* program, const MatchOptions& options, std::string& error) {
    if (options.host && options.joining()) {
        error = optionError(program, "--join", "cannot stand with --host");
        return false;
    }
    // On the network the computer can only play this machine's own player.
    if (options.host && options.cpuFor(2)) {
        error = optionError(program, "--cpu", "with --host the computer plays player 1 only");
        return false;
    }
    if (options.joining() && options.cpuFor(1)) {
        error = optionError(program, "--cpu", "with --join the computer plays player 2 only");
        return false;
    }
    return true;
}

std::string describeMatchOptions(const MatchOptions& options) {
    std::string out;
    auto add = [&](const std::string& part) {
        if (!out.empty()) out += ' ';
        out += part;
    };
    // Goes by player number, so the text is the same whichever --cpu came first.
    for (int player = 1; player <= 2; ++player) {
        if (const CpuChoice* choice = options.cpuFor(player)) {
            add("--cpu " + std::to_string(player) + ":" + cpu::levelName(choice->level));
        }
    }
    // The seed is named only when the computer plays someone.
    if (!options.cpu.empty()) add("--cpu-seed " + std::to_string(options.cpuSeed));
    if (options.host) add("--host --port " + std::to_string(options.port));
    if (options.joining()) {
        // The port is always written, so an address with colons needs brackets: "::1" becomes
        // "[::1]:28757" with the default port. Without them readJoin would take the port as part
        // of the address.
        const bool bare6 = options.joinHost.find(':') != std::string::npos;
        const std::string host = bare6 ? "[" + options.joinHost + "]" : options.joinHost;
        add("--join " + host + ":" + std::to_string(options.joinPortOrDefault()));
    }
    if (options.host || options.joining()) add("--input-delay " + std::to_string(options.inputDelay));
    if (options.rounds > 0) add("--rounds " + std::to_string(options.rounds));
    return out;
}
