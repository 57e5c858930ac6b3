#include "match/match_setup.h"

#include "entities/kinput.h"
#include "entities/rock.h"
#include "entities/starfield.h"

void setUpMatch(Match& match) {
    World& world = match.world;
    const int w = World::width, h = World::height;

    // The starfield first, so it is drawn behind everything; each controller right
    // after its ship, so the ship is updated before it is flown.
    world.addObject(new Starfield(world));

    world.addObject(new Ship(world, 1, w / 3, h / 2, 0));
    const std::weak_ptr<Ship> ship1 = castObject<Ship>(world.lastObject());
    world.addObject(
        new kinput(world, GameKey::W, GameKey::S, GameKey::A, GameKey::D, GameKey::H, world.lastObject()));

    world.addObject(new Ship(world, 2, (2 * w) / 3, h / 2 + 5, PI));
    const std::weak_ptr<Ship> ship2 = castObject<Ship>(world.lastObject());
    world.addObject(new kinput(world, GameKey::UP, GameKey::DOWN, GameKey::LEFT, GameKey::RIGHT, GameKey::SPACE,
                               world.lastObject()));

    world.addObject(splitRock(world, nullptr));

    match.ship1 = ship1;
    match.ship2 = ship2;
    // The view's height fills the back buffer's height.
    match.camera = Camera(PICTURE_HEIGHT, ship1, ship2);
}

void setUpNextRound(Match& match) {
    match.world.objects.clear();
    match.world.nextControllerX = FIRST_CONTROLLER_X;
    setUpMatch(match);
}
