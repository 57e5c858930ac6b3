#pragma once
// The names of the menu's recordings: each match's start as YYYYMMDD-HHMMSS.keys, a
// second match in the same second with -2, -3 ... after it; which is newest; and which
// fall beyond the newest that are kept.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

/// How many recordings the folder keeps.
constexpr std::size_t KEPT_RECORDINGS = 100;

/// "YYYYMMDD-HHMMSS" of a broken-down time.
std::string recordingStamp(const std::tm& when);

/// A recording's name read back: its stamp and its number in that second (1 for the
/// name without a number).
struct RecordingName {
    std::string stamp;
    int number = 1;
};

/// name read as a recording's name; nothing for any other file name.
std::optional<RecordingName> readRecordingName(const std::string& name);

/// The name for a recording started at stamp that is none of existing.
std::string freeRecordingName(const std::string& stamp, const std::vector<std::string>& existing);

/// Recordings' names among names, oldest first (other names left out).
std::vector<std::string> recordingsInOrder(const std::vector<std::string>& names);

/// The newest recording among names; nothing when there is none.
std::optional<std::string> newestRecording(const std::vector<std::string>& names);

/// The recordings among names that fall beyond the newest keep, oldest first.
std::vector<std::string> recordingsBeyond(const std::vector<std::string>& names, std::size_t keep);
