#include "world/random.h"

int GameRandom::next() {
    state_ = state_ * 1103515245u + 12345u;  // mod 2^32 by unsigned wrap-around
    ++draws_;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
}
