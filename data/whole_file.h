#pragma once
// A file read whole with a single open, so that what is checked is what is loaded:
// nothing that replaces the file afterwards reaches the game.

#include <cstddef>
#include <string>
#include <vector>

/// Reads the regular file at path, of at most maxBytes, into bytes. Anything else is
/// refused without waiting on it (a named pipe, a device, a folder), and so is a file
/// that holds more. Returns false with why saying what was wrong, naming path.
bool readWholeFile(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes, std::string& why);

/// What failing to open path with errno error means, as a message naming path.
std::string openFailure(const char* path, int error);
