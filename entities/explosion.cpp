/*
 * Uses hp as a countdown of remaining updates, which decides whether the explosion grows, shrinks
 * or is finished.
 */
#include "entities/explosion.h"

#include "physics/motion.h"
#include "world/field_visitor.h"
#include "world/world.h"

namespace {
constexpr int EXPLOSION_LIFE = 30;  // updates it survives; removed at the 31st
constexpr int SHRINK_BELOW_HP = 16;
}  // namespace

Explosion::Explosion(World& world, const CObject& body)
    : CObject(world, &body, KIND_EXPLOSION), radiusMax(2 * body.radius) {
    hp = hpMax = EXPLOSION_LIFE;
    radius = 1;
}

ObjectRef Explosion::clone() const { return std::make_shared<Explosion>(*this); }

void Explosion::visitFields(FieldVisitor& v) {
    CObject::visitFields(v);
    v.field("radiusMax", radiusMax);
}

bool Explosion::update(World&) {
    const int lifeLeft = hp;
    hp = lifeLeft - 1;
    if (lifeLeft < 1) return true;
    integrateMotion(*this);
    // hp is already lowered here: from 30, updates 1 to 14 can grow and 15 to 30 halve.
    if (hp < SHRINK_BELOW_HP) {
        radius = radius / 2;
    } else if (radius < radiusMax) {
        // The limit is tested before growing, so radius can overshoot radiusMax by just under
        // half.
        radius = radius * 1.5;
    }
    return false;
}
