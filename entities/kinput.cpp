/*
 * Flies one ship by the keys of the frame being stepped. The ship is reached through a weak link,
 * locked anew in each update, so the controller does not keep it alive and asks to be removed once
 * the link is empty.
 */
#include "entities/kinput.h"

#include "entities/ship.h"
#include "world/field_visitor.h"
#include "world/world.h"

kinput::kinput(World& world, GameKey thrustKey, GameKey reverseKey, GameKey leftKey, GameKey rightKey, GameKey fireKey,
               const ObjectRef& ship)
    : CObject(world, ship.get(), KIND_CONTROLLER),
      keyThrust(thrustKey),
      keyReverse(reverseKey),
      keyLeft(leftKey),
      keyRight(rightKey),
      keyFire(fireKey) {
    // update() takes the ship from links.front(), so this has to be the first link.
    addLink(ship);
}

ObjectRef kinput::clone() const { return std::make_shared<kinput>(*this); }

void kinput::visitFields(FieldVisitor& v) {
    CObject::visitFields(v);
    v.hidden("keyThrust", keyThrust);
    v.hidden("keyReverse", keyReverse);
    v.hidden("keyLeft", keyLeft);
    v.hidden("keyRight", keyRight);
    v.hidden("keyFire", keyFire);
}

bool kinput::update(World& world) {
    std::shared_ptr<Ship> ship = castObject<Ship>(links.front().lock());
    if (!ship) return true;  // the ship has died: leave with it

    const FrameInput& keys = world.input();
    if (!keys.has(keyThrust) && !keys.has(keyReverse)) ship->thrusting = false;
    // With both keys held the two pushes follow each other, 7 and then -3, and each costs its own
    // energy.
    if (keys.has(keyThrust)) ship->thrust(THRUST_FORCE);
    if (keys.has(keyReverse)) ship->thrust(REVERSE_FORCE);
    // Left wins when both turn keys are held.
    if (keys.has(keyLeft)) {
        ship->turn(+1);
    } else if (keys.has(keyRight)) {
        ship->turn(-1);
    }
    if (keys.has(keyFire)) ship->fire(world);
    return false;
}
