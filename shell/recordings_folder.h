#pragma once
// The folder the menu's matches are recorded into: a name for the next recording,
// reserved on disk, the oldest beyond the kept ones removed, and the newest found.

#include <string>
#include <vector>

/// The folder: the game's data folder's "recordings"; empty when there is none.
std::string recordingsFolderPath();

/// The names of the files in folder; empty when it cannot be read.
std::vector<std::string> folderNames(const std::string& folder);

/// Makes folder when missing and creates in it the file for a recording started now,
/// empty and named by the local time, leaving no other file there with the same name.
/// Returns its path; empty with error set when the folder cannot be made or written.
std::string reserveRecording(const std::string& folder, std::string& error);

/// Removes the recordings of folder beyond the newest KEPT_RECORDINGS.
void pruneRecordings(const std::string& folder);

/// The path of the newest recording in folder; empty when there is none.
std::string newestRecordingPath(const std::string& folder);
