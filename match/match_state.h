#pragma once
// A match saved: everything a frame's simulation reads and changes, copied out of a
// match and put back, and a 64-bit checksum over every field of it. Engine voices
// belong to the sound device, not to the match, and are left out.

#include <cstdint>
#include <memory>
#include <vector>

#include "match/match.h"
#include "world/object.h"
#include "world/random.h"

/// The camera's numbers, with its two ship handles as places in the world list.
struct CameraState {
    double cx, cy;        ///< view centre, world units
    double viewW, viewH;  ///< view size, world units
    double outScale;      ///< pixels that viewH fills
    int ship1, ship2;     ///< places of the ships it follows, -1 for none
};

/// One link of one object, as places in the world list.
struct LinkState {
    int object;  ///< the place of the object that holds the link
    int target;  ///< the place of the object it links to, -1 for one that has died
};

/// A saved match. The copies of the objects in it are never changed, so a state can be
/// copied cheaply and restored any number of times.
struct MatchState {
    std::vector<std::shared_ptr<const CObject>> objects;  ///< the world list, in order, linking nothing
    std::vector<LinkState> links;                         ///< every object's links, in list and link order
    GameRandState random;                                 ///< the random generator
    int nextControllerX = FIRST_CONTROLLER_X;
    int ship1 = -1, ship2 = -1;  ///< places of the match's two ships, -1 once gone
    CameraState camera = {};
    RoundState rounds;           ///< a match of rounds: the round, the score, the pause
    // What each machine shows for itself: a comparison across machines leaves these out.
    bool overlay = false;            ///< the debug overlay flag
    bool previousBackspace = false;  ///< Backspace as the last frame held it
};

/// Everything of match, copied.
MatchState saveMatch(const Match& match);

/// Puts a saved match back into match: the world list, the generator, the controllers'
/// row, the overlay, the Backspace sample, the ships and the camera. The state itself
/// is left as it is.
void restoreMatch(Match& match, const MatchState& state);

/// A checksum over every field of the match; without includeView, the overlay flag and
/// the Backspace sample (each machine's own) are left out.
std::uint64_t matchChecksum(const Match& match, bool includeView = true);

/// The same over a saved state: equal to the match's it was saved from.
std::uint64_t matchChecksum(const MatchState& state, bool includeView = true);
