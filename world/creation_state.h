#pragma once
// What the construction of an object reads and moves on: the world's random generator,
// which every construction draws from, and the row the controllers stand in. The world
// is one; an object's constructor is handed its world as this.

#include "world/random.h"

/// x of the first controller built in a world.
constexpr int FIRST_CONTROLLER_X = 4;

struct CreationState {
    /// The generator every construction of an object and every random choice of the
    /// match draws from.
    GameRandom random;
    /// x of the next controller built; moves 12 units per controller.
    int nextControllerX = FIRST_CONTROLLER_X;

    /// The next number of the generator, 0 ... 32767.
    int gameRand() { return random.next(); }
};
