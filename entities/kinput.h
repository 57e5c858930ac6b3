#pragma once
// A keyboard controller: five keys of the shared keyboard that fly one ship. It stands
// right after its ship in the world and leaves with it.

#include "world/frame_input.h"
#include "world/object.h"

class kinput : public CObject {
public:
    /// Five of the game's keys, then the ship, which is kept only as a weak link.
    kinput(World& world, GameKey keyThrust, GameKey keyReverse, GameKey keyLeft, GameKey keyRight, GameKey keyFire,
           const ObjectRef& ship);

    GameKey keyThrust;   ///< thrust(7)
    GameKey keyReverse;  ///< thrust(-3)
    GameKey keyLeft;     ///< turn(+1)
    GameKey keyRight;    ///< turn(-1)
    GameKey keyFire;     ///< fire()

    ObjectRef clone() const override;
    void visitFields(FieldVisitor& visitor) override;
    /// Flies the ship by the keys of the frame world is stepping.
    bool update(World& world) override;
};
