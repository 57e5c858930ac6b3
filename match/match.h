#pragma once
// A match as one value: its world (which holds the match's random generator and the
// controllers' row), the two ships, the camera, the debug overlay and the Backspace key
// as the last frame held it. Two matches share nothing, so one process may run any
// number of them side by side.

#include <cstdint>
#include <memory>

#include "entities/picture_size.h"
#include "entities/ship.h"
#include "match/round_rules.h"
#include "present/camera.h"
#include "world/frame_input.h"
#include "world/world.h"

/// The seed of the match's random generator at its start.
constexpr std::uint32_t GAME_SEED = 7942;

class Match {
public:
    /// An empty world, its generator seeded with GAME_SEED, the controllers' row at its
    /// start, the overlay off, no Backspace held. setUpMatch() puts the opening in it.
    Match();
    // The ship and camera handles point into this match's own world: a copy would share
    // its objects with the original. saveMatch() makes a copy that shares nothing.
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;
    Match(Match&&) = default;
    Match& operator=(Match&&) = default;

    World world;
    std::weak_ptr<Ship> ship1;  ///< player 1's ship; empty once it has died
    std::weak_ptr<Ship> ship2;  ///< player 2's ship
    Camera camera{PICTURE_HEIGHT, ObjectWeak(), ObjectWeak()};
    bool debugOverlay = false;       ///< the debug overlay is drawn; flipped by Backspace
    bool previousBackspace = false;  ///< Backspace as the last frame held it
    int roundsToWin = 0;             ///< --rounds: rounds a player needs; 0 for one match without rounds
    RoundState rounds;               ///< where a match of rounds stands

    /// One frame of the match with the keys input holds: the stages below, in order.
    /// A match of rounds plays its frames with playMatchFrame, which adds the rounds.
    void step(const FrameInput& input);
};

/// Flips the debug overlay in the frame in which a release of Backspace is seen.
void toggleOverlay(Match& match, const FrameInput& input);
/// The world's step: updates, contacts, removals, the controllers flying by input.
void stepMatch(Match& match, const FrameInput& input);
/// The camera's move towards the ships.
void moveCamera(Match& match);
/// Every object's position brought into the world rectangle, in list order: between
/// two frames' drawings a body that crossed an edge lies outside it, and the picture
/// shows every body inside.
void wrapPositions(World& world);
