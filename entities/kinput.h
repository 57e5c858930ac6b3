#pragma once
// A keyboard controller: five keys of the shared keyboard that fly one ship. It stands
// right after its ship in the world and leaves with it.

#include <cstdint>

#include "world/object.h"

class kinput : public CObject {
public:
    /// Five library key codes, then the ship, which is kept only as a weak link.
    kinput(std::uint8_t keyThrust, std::uint8_t keyReverse, std::uint8_t keyLeft, std::uint8_t keyRight,
           std::uint8_t keyFire, const ObjectRef& ship);

    std::uint8_t keyThrust;   ///< thrust(7)
    std::uint8_t keyReverse;  ///< thrust(-3)
    std::uint8_t keyLeft;     ///< turn(+1)
    std::uint8_t keyRight;    ///< turn(-1)
    std::uint8_t keyFire;     ///< fire()

    bool update() override;
};
