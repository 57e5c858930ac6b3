#pragma once
// The opening position of a match: starfield, two ships each followed by its
// controller, the big rock, and the camera that frames both ships.

#include <memory>

#include "entities/picture_size.h"
#include "entities/ship.h"
#include "present/camera.h"

struct Match {
    std::weak_ptr<Ship> ship1;  ///< player 1's ship; empty once it has died
    std::weak_ptr<Ship> ship2;  ///< player 2's ship
    Camera camera{PICTURE_HEIGHT, ObjectWeak(), ObjectWeak()};
};

/// Fills the (empty) world in the order the rest of the game relies on and returns the
/// ship handles and the camera.
Match setUpMatch();
