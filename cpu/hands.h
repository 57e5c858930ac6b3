#pragma once
// The computer's hands: between what it would like to hold and the keys it holds, the
// pace of a person's fingers. A key once pressed stays down for a while, once let go
// stays up for a while, the two keys of a pair (thrust and reverse, left and right) are
// never down together, and fire is pressed for a few frames at a time.

#include "world/frame_input.h"

namespace cpu {

/// How quick a level's fingers are, frames.
struct HandPace {
    int minPress = 3;  ///< a thrust or turn key stays down at least this long
    int minRest = 4;   ///< and a pair stays up at least this long after it is let go
    int firePress = 3; ///< fire is held this long each time it is pressed
    int fireRest = 4;  ///< and stays up at least this long after
};

/// Two keys of which at most one is down: -1, 0 or +1 for the one wanted or held.
class KeyPair {
public:
    /// The key held this frame, given the one wanted.
    int move(int wanted, const HandPace& pace);
    int held() const { return held_; }

private:
    int held_ = 0;
    int since_ = 1 << 20;  // frames in the present state
};

/// The fire key, pressed for a fixed run of frames.
class FireKey {
public:
    /// Whether fire is down this frame; wanted starts a press when the key is ready.
    bool move(bool wanted, const HandPace& pace);
    /// Whether a press wanted now would begin this frame.
    bool ready(const HandPace& pace) const { return !down_ && since_ >= pace.fireRest; }

private:
    bool down_ = false;
    int since_ = 1 << 20;
};

}  // namespace cpu
