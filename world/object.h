#pragma once
// The base of every game object: a circular body with integrity, an owner and links to
// the objects it depends on, stepped by the world through its virtual operations.

#include <memory>
#include <vector>

#include "physics/angle.h"
#include "physics/body.h"
#include "world/creation_state.h"

class CObject;
class FieldVisitor;
class World;

/// Strong, reference-counted handle; the world's list holds the only long-lived ones.
using ObjectRef = std::shared_ptr<CObject>;
/// Weak handle: does not keep its object alive; locks to an empty ObjectRef once it died.
using ObjectWeak = std::weak_ptr<CObject>;

/// Down-cast of a handle; empty when the object is of another class.
template <class T>
std::shared_ptr<T> castObject(const ObjectRef& object) {
    return std::dynamic_pointer_cast<T>(object);
}

/// Kind codes; no others exist.
enum ObjectKind : int {
    KIND_CONTROLLER = 0,
    KIND_SHIP = 1,
    KIND_ROCK = 3,
    KIND_EXPLOSION = 4,
    KIND_SOUND = 5,
    KIND_STARFIELD = 6,
};

/// Bits of collisionFlags() that the contact handling consults.
enum ContactFlag : int {
    CONTACT_BOUNCE = 1,  ///< keeps the bounced velocity and takes the spin change
    CONTACT_NOTIFY = 8,  ///< has onImpact called after the bounce
    CONTACT_ALL = 15,    ///< every bit, the two nobody reads included: what ships and rocks answer
};

class CObject : public Body {
public:
    /// Base construction: draws two numbers from the generator of world (the world the
    /// object is made for), then takes one of four variants chosen by kind and parent
    /// (controller, random rock, copy of parent, default). A controller takes world's
    /// next place in the controllers' row.
    CObject(CreationState& world, const CObject* parent, int kind);
    virtual ~CObject() = default;

    CObject& operator=(const CObject&) = delete;

    int kind;                       ///< kind code, fixed at construction
    int hp, hpMax;                  ///< integrity (explosions: frames of life left)
    int owner;                      ///< player 1 or 2, 0 for none
    std::vector<ObjectWeak> links;  ///< objects this one depends on

    /// A copy of every field, of the object's own class, drawing no random number. Its
    /// links still point where this object's do.
    virtual ObjectRef clone() const;
    /// Hands every field to visitor, the base fields first, in the trace's order.
    virtual void visitFields(FieldVisitor& visitor);

    /// How this object takes a contact with other; 0 means no contact.
    virtual int collisionFlags(const CObject& other) const;
    /// One frame of world; true asks the world to remove the object.
    virtual bool update(World& world);
    /// Reaction to a contact in world; (dvx, dvy) is this object's own change of velocity.
    virtual void onImpact(World& world, CObject& other, double dvx, double dvy);
    /// What a contact with other leaves in world once both have reacted: the contact
    /// pass asks the later object of the pair. Nothing, for the base.
    virtual void contactSound(World& world, const CObject& other) const;

    /// The base reaction to a contact: the integrity the blow costs, truncated (a blow
    /// that is not a number leaves 0, one beyond int's range the nearest end of it).
    void applyDamage(const CObject& other, double dvx, double dvy);
    void addLink(const ObjectWeak& link);

protected:
    /// For clone(): every field as it stands, no random draw, no variant.
    CObject(const CObject&) = default;

    void initBody(int kind, int hp, double x, double y, double speed, double radius,
                  double spin, double course, double heading, double mass);
};
