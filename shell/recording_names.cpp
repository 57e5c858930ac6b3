/*
 * Turns a match's start time into a file name and back, and sorts such names by age. Reading is
 * strict, so any name that strays from the pattern drops out, and the newest and the surplus
 * recordings are both picked from that one ordering. Nothing here touches the disk: callers pass
 * in the names they found.
 */
#include "shell/recording_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr const char* SUFFIX = ".keys";
constexpr std::size_t STAMP_LENGTH = 15;  // YYYYMMDD-HHMMSS

bool digits(const std::string& text, std::size_t from, std::size_t count) {
    if (from + count > text.size()) return false;
    for (std::size_t i = from; i < from + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// Stamps have a fixed width, so comparing them as text puts them in time order. The number is
// compared as an int: as text, "-10" would come before "-2".
bool earlier(const RecordingName& a, const RecordingName& b) {
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.number < b.number;
}

}  // namespace

std::string recordingStamp(const std::tm& when) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday,
                  when.tm_hour, when.tm_min, when.tm_sec);
    return text;
}

std::optional<RecordingName> readRecordingName(const std::string& name) {
    const std::size_t suffix = std::char_traits<char>::length(SUFFIX);
    // The length is tested first because the subtraction is unsigned and would wrap on a name
    // shorter than the suffix.
    if (name.size() < STAMP_LENGTH + suffix || name.compare(name.size() - suffix, suffix, SUFFIX) != 0) return {};
    if (!digits(name, 0, 8) || name[8] != '-' || !digits(name, 9, 6)) return {};
    RecordingName read{name.substr(0, STAMP_LENGTH), 1};
    const std::string rest = name.substr(STAMP_LENGTH, name.size() - suffix - STAMP_LENGTH);
    if (rest.empty()) return read;
    // "-N" with N from 2, written without leading zeros.
    if (rest.size() < 2 || rest.size() > 10 || rest[0] != '-' || rest[1] == '0' || !digits(rest, 1, rest.size() - 1)) {
        return {};
    }
    // At most nine digits get here, so the value is 999999999 at the largest and fits an int.
    read.number = std::stoi(rest.substr(1));
    // "-1" would be a second spelling of the name without a number, so it is refused.
    if (read.number < 2) return {};
    return read;
}

std::string freeRecordingName(const std::string& stamp, const std::vector<std::string>& existing) {
    // Takes the lowest free number: with the plain name and "-2" taken it gives "-3", but with
    // only "-2" taken it gives the plain name.
    for (int n = 1;; ++n) {
        const std::string name = stamp + (n == 1 ? std::string() : "-" + std::to_string(n)) + SUFFIX;
        if (std::find(existing.begin(), existing.end(), name) == existing.end()) return name;
    }
}

std::vector<std::string> recordingsInOrder(const std::vector<std::string>& names) {
    std::vector<std::pair<RecordingName, std::string>> found;
    for (const std::string& name : names) {
        if (const auto read = readRecordingName(name)) found.emplace_back(*read, name);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return earlier(a.first, b.first); });
    std::vector<std::string> ordered;
    for (const auto& f : found) ordered.push_back(f.second);
    return ordered;
}

std::optional<std::string> newestRecording(const std::vector<std::string>& names) {
    const std::vector<std::string> ordered = recordingsInOrder(names);
    if (ordered.empty()) return {};
    return ordered.back();
}

std::vector<std::string> recordingsBeyond(const std::vector<std::string>& names, std::size_t keep) {
    std::vector<std::string> ordered = recordingsInOrder(names);
    if (ordered.size() <= keep) return {};
    // The oldest come first, so cutting the tail spares the newest: 103 names with keep at 100
    // leave the first 3.
    ordered.resize(ordered.size() - keep);
    return ordered;
}
