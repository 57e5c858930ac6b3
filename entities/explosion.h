#pragma once
// What a ship or rock leaves when its integrity is gone: it drifts on with the body's
// motion, grows to about twice its size, then shrinks away over 30 updates.

#include "world/object.h"

class Explosion : public CObject {
public:
    /// Built from the dying body, whose motion, spin, heading, mass and owner it takes.
    Explosion(World& world, const CObject& body);

    double radiusMax;  ///< growth stops here: twice the body's radius

    ObjectRef clone() const override;
    void visitFields(FieldVisitor& visitor) override;
    bool update(World& world) override;
};
