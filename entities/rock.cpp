#include "entities/rock.h"

#include <cmath>

#include "entities/explosion.h"
#include "entities/sound_event.h"
#include "physics/motion.h"
#include "physics/rounded_trig.h"
#include "physics/truncated_int.h"
#include "world/world.h"

namespace {
constexpr int SHOT_HP = 50;
constexpr int SHOT_HP_MAX = 62;  // a shot is never at full integrity
constexpr double FRAGMENT_MIN_MASS = 8;

/// Mass, size and full integrity of a rock of mass 100 * q.
void setRockSize(CObject& rock, double q) {
    rock.mass = 100 * q;
    rock.radius = 7 * std::sqrt(q);
    rock.hp = rock.hpMax = truncatedInt(100 * q);
}
}  // namespace

Rock::Rock(World& world, const CObject* parent) : CObject(world, parent, KIND_ROCK) {}

Rock* splitRock(World& world, Rock* parent) {
    if (!parent) {
        Rock* rock = new Rock(world, nullptr);
        rock->mass = BIG_ROCK_MASS;
        rock->radius = 7 * std::sqrt(16.0);
        rock->hp = rock->hpMax = 1600;
        return rock;
    }

    const double m = parent->mass;
    Rock* fragment = new Rock(world, parent);
    // The draws come in the order f, theta, phi, k, after the base construction's own.
    const double f = randomFraction(world.gameRand());
    const double mn = f * (m / 2 - FRAGMENT_MIN_MASS) + FRAGMENT_MIN_MASS;
    setRockSize(*parent, (m - mn) / 100);
    setRockSize(*fragment, mn / 100);

    // Half the sum of the radii apart: they overlap, so they do not collide at once.
    const double theta = randomFraction(world.gameRand()) * TWO_PI;
    const SinCos apart = sinCosRounded(theta);
    fragment->x += (parent->radius / 2) * apart.cos;
    fragment->y += (parent->radius / 2) * apart.sin;
    parent->x -= (fragment->radius / 2) * apart.cos;
    parent->y -= (fragment->radius / 2) * apart.sin;

    const double phi = randomFraction(world.gameRand()) * TWO_PI;
    const double k = randomFraction(world.gameRand());
    const SinCos kick = sinCosRounded(phi);
    const double kickX = k * kick.cos;
    const double kickY = k * kick.sin;
    fragment->vx += kickX;
    fragment->vy += kickY;
    parent->vx -= kickX;
    parent->vy -= kickY;
    return fragment;
}

Rock* makeShot(World& world, const CObject& ship) {
    Rock* shot = new Rock(world, &ship);
    shot->mass = SHOT_MASS;
    shot->radius = 7 * std::sqrt(0.5);
    shot->hp = SHOT_HP;
    shot->hpMax = SHOT_HP_MAX;
    // Becomes velocity at the shot's first update, later in the same pass.
    const SinCos facing = sinCosRounded(ship.heading);
    shot->fx = SHOT_PUSH * facing.cos;
    shot->fy = SHOT_PUSH * facing.sin;
    return shot;
}

ObjectRef Rock::clone() const { return std::make_shared<Rock>(*this); }

int Rock::collisionFlags(const CObject& other) const {
    return World::takesContacts(other) ? CONTACT_ALL : 0;
}

bool Rock::update(World& world) {
    if (hp > 0) {
        integrateMotion(*this);
        return false;
    }
    world.addObject(new Explosion(world, *this));
    return true;
}

void Rock::onImpact(World& world, CObject& other, double dvx, double dvy) {
    applyDamage(other, dvx, dvy);
    if (!(mass > SHED_MIN_MASS)) return;
    // The more integrity is lost, the likelier a fragment.
    const double q = static_cast<double>(hp) / hpMax;
    const double p = q * q;
    const double u = randomFraction(world.gameRand());
    if (u > p) world.addObject(splitRock(world, this));
}

void Rock::contactSound(World& world, const CObject& other) const { raiseImpactSound(world, *this, other); }
