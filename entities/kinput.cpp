#include "entities/kinput.h"

#include "entities/keys.h"
#include "entities/ship.h"

kinput::kinput(std::uint8_t thrustKey, std::uint8_t reverseKey, std::uint8_t leftKey, std::uint8_t rightKey,
               std::uint8_t fireKey, const ObjectRef& ship)
    : CObject(ship.get(), KIND_CONTROLLER),
      keyThrust(thrustKey),
      keyReverse(reverseKey),
      keyLeft(leftKey),
      keyRight(rightKey),
      keyFire(fireKey) {
    addLink(ship);
}

bool kinput::update() {
    std::shared_ptr<Ship> ship = castObject<Ship>(links.front().lock());
    if (!ship) return true;  // the ship has died: leave with it

    if (!keyHeld(keyThrust) && !keyHeld(keyReverse)) ship->thrusting = false;
    if (keyHeld(keyThrust)) ship->thrust(7);
    if (keyHeld(keyReverse)) ship->thrust(-3);
    if (keyHeld(keyLeft)) {
        ship->turn(+1);
    } else if (keyHeld(keyRight)) {
        ship->turn(-1);
    }
    if (keyHeld(keyFire)) ship->fire();
    return false;
}
