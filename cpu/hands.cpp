/*
 * Each call advances one frame and lets a key change state only after its minimum time.
 */
#include "cpu/hands.h"

namespace cpu {

int KeyPair::move(int wanted, const HandPace& pace) {
    int next = held_;
    if (held_ != 0) {
        // Going from -1 to +1 passes through 0 and waits out minRest.
        if (since_ >= pace.minPress && wanted != held_) next = 0;
    } else if (since_ >= pace.minRest) {
        next = wanted;
    }
    since_ = next == held_ ? since_ + 1 : 1;
    held_ = next;
    return held_;
}

bool FireKey::move(bool wanted, const HandPace& pace) {
    bool next = down_;
    if (down_) {
        if (since_ >= pace.firePress) next = false;
    } else if (wanted && since_ >= pace.fireRest) {
        next = true;
    }
    // The changing frame counts as 1, so firePress 3 gives three frames down.
    since_ = next == down_ ? since_ + 1 : 1;
    down_ = next;
    return down_;
}

}  // namespace cpu
