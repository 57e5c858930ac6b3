#pragma once
// The base of every game object: a circular body with integrity, an owner and links to
// the objects it depends on, stepped by the world through three virtual operations.

#include <memory>
#include <vector>

class CObject;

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
};

/// x of the next controller built; starts at 4 and moves 12 units per controller.
extern int nextControllerX;

/// 2 pi as the double the game uses everywhere.
constexpr double TWO_PI = 6.283185307179586;
constexpr double PI = 3.141592653589793;
/// The smallest positive normal double: keeps atan2 and the soft limits away from 0.
constexpr double TINY = 2.2250738585072014e-308;

/// Angle reduced to [0, 2 pi) with fmod; a tiny negative angle may give exactly 2 pi.
double wrapAngle(double a);

class CObject {
public:
    /// Base construction: draws two random numbers, then takes one of four variants
    /// chosen by kind and parent (controller, random rock, copy of parent, default).
    CObject(const CObject* parent, int kind);
    virtual ~CObject() = default;

    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    int kind;                   ///< kind code, fixed at construction
    double x, y;                ///< centre, world units (y up)
    double vx, vy;              ///< velocity, world units per frame
    double fx, fy;              ///< push gathered for the next motion step
    double mass;                ///< positive
    double heading;             ///< facing, radians in [0, 2 pi)
    double radius;              ///< world units
    double spin;                ///< radians per frame
    int hp, hpMax;              ///< integrity (explosions: frames of life left)
    int owner;                  ///< player 1 or 2, 0 for none
    std::vector<ObjectWeak> links;  ///< objects this one depends on

    /// How this object takes a contact with other; 0 means no contact.
    virtual int collisionFlags(const CObject& other) const;
    /// One frame; true asks the world to remove the object.
    virtual bool update();
    /// Reaction to a contact; (dvx, dvy) is this object's own change of velocity.
    virtual void onImpact(CObject& other, double dvx, double dvy);

    void addLink(const ObjectWeak& link);

protected:
    void initBody(int kind, int hp, double x, double y, double speed, double radius,
                  double spin, double course, double heading, double mass);
};
