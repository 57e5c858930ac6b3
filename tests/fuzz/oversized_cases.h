#pragma once
// Data files beyond the limits the game puts on a data file, a picture and a sound,
// made from the game's own plain file. Each must be refused, with a message naming the
// limit, however sound the rest of it is.

#include <string>
#include <vector>

struct OversizedCase {
    std::string description;
    std::vector<unsigned char> bytes;
    std::string refusal;  ///< what the game's message must say
    bool heavy;           ///< too much for the library alone to load (the bare run skips it)
};

/// The cases, from the game's file stored plain (its 13 objects unpacked).
std::vector<OversizedCase> oversizedCases(const std::vector<unsigned char>& plainGameFile);
