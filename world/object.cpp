/*
 * Builds the base state of a game object and supplies the default answers to the world's virtual
 * calls. Each constructor variant sets the body through initBody(), which turns speed and course
 * into velocity components. By default an object takes no contact, stays in the list and makes no
 * sound, while an impact lowers hp through applyDamage().
 */
#include "world/object.h"

#include <cmath>

#include "physics/contact.h"
#include "physics/rounded_trig.h"
#include "physics/truncated_int.h"
#include "world/field_visitor.h"
#include "world/world_size.h"

CObject::CObject(CreationState& world, const CObject* parent, int objectKind) {
    links.clear();
    // Every construction draws both, whatever its variant, so the order of creation
    // alone fixes the whole random sequence of a match.
    const int r1 = world.gameRand();
    const int r2 = world.gameRand();
    const double alpha1 = ((r1 * (1.0 / 32768.0)) * 2) * PI;
    const double alpha2 = ((r2 * (1.0 / 32768.0)) * 2) * PI;
    fx = fy = 0;
    owner = parent ? parent->owner : 0;

    if (objectKind == KIND_CONTROLLER) {
        initBody(KIND_CONTROLLER, 99, world.nextControllerX, 12, 0, 3, 0, 1.1, 1.1, 100);
        world.nextControllerX += 12;
    } else if (objectKind == KIND_ROCK && !parent) {
        // Two further draws, row before column. The divisor is rounded up past 32767 / size, so
        // the quotient stays below the size: for a height of 600 it is 55, and the largest draw
        // gives 595.
        const int r3 = world.gameRand();
        const int ry = r3 / (32767 / WORLD_HEIGHT + 1);
        const int r4 = world.gameRand();
        const int rx = r4 / (32767 / WORLD_WIDTH + 1);
        initBody(KIND_ROCK, 10, rx, ry, 0.1, 5, 0, alpha1, alpha2, 200);
    } else if (parent) {
        // TINY keeps both arguments from being zero when the parent is at rest.
        double course = atan2Rounded(parent->vy, parent->vx + TINY);
        if (course < 0) course += TWO_PI;
        const double speed = std::sqrt(parent->vx * parent->vx + parent->vy * parent->vy);
        initBody(objectKind, parent->hp, parent->x, parent->y, speed, parent->radius, parent->spin,
                 course, parent->heading, parent->mass);
    } else {
        initBody(objectKind, 97, 40, 40, 0, 3, 0, 0, 0, 100);
    }
    // A copy's maximum is thus the parent's current hp, not the parent's hpMax.
    hpMax = hp;
}

void CObject::initBody(int kind_, int hp_, double x_, double y_, double speed, double radius_,
                       double spin_, double course, double heading_, double mass_) {
    kind = kind_;
    hp = hp_;
    x = x_;
    y = y_;
    radius = radius_;
    spin = spin_;
    mass = mass_;
    const SinCos along = sinCosRounded(course);
    vx = speed * along.cos;
    vy = speed * along.sin;
    heading = wrapAngle(heading_);
}

// The copy constructor is protected, so std::make_shared could not reach it.
ObjectRef CObject::clone() const { return ObjectRef(new CObject(*this)); }

void CObject::visitFields(FieldVisitor& v) {
    v.field("kind", kind);
    v.field("x", x);
    v.field("y", y);
    v.field("vx", vx);
    v.field("vy", vy);
    v.field("fx", fx);
    v.field("fy", fy);
    v.field("mass", mass);
    v.field("heading", heading);
    v.field("radius", radius);
    v.field("spin", spin);
    v.field("hp", hp);
    v.field("hpMax", hpMax);
    v.field("owner", owner);
}

int CObject::collisionFlags(const CObject&) const { return 0; }

bool CObject::update(World&) { return false; }

void CObject::onImpact(World&, CObject& other, double dvx, double dvy) { applyDamage(other, dvx, dvy); }

void CObject::contactSound(World&, const CObject&) const {}

void CObject::applyDamage(const CObject& other, double dvx, double dvy) {
    // The difference is truncated, not the damage: 100 hp less 0.25 gives 99.
    hp = truncatedInt(hp - contactDamage(other, dvx, dvy));
}

void CObject::addLink(const ObjectWeak& link) { links.push_back(link); }
