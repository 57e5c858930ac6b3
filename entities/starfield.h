#pragma once
// The background: up to 128 stars streaming out of the picture's centre, in the
// library's 16.16 fixed point. Lives in back-buffer pixels, not in the world; the
// renderer draws it.

#include <cstdint>

#include "world/object.h"

struct Star {
    std::int32_t x, y;    ///< offset from the view axis, 16.16
    std::int32_t z;       ///< depth, 16.16; 0 asks for a respawn
    std::int32_t sx, sy;  ///< pixel in the back buffer, or -1
};

constexpr int STAR_COUNT = 128;
/// The width, in pixels, of the game's 800 x 600 window, which a new star's distance from
/// the axis is a multiple of, however the picture is shown.
constexpr int STARFIELD_SCREEN_WIDTH = 800;

class Starfield : public CObject {
public:
    /// No star active yet; each is spawned when it first becomes active.
    explicit Starfield(World& world);

    int activeStars;   ///< stars in use, from the start of stars
    int spawnTicks;    ///< updates counted towards the next activation, 0 ... 32
    Star stars[STAR_COUNT];

    ObjectRef clone() const override;
    void visitFields(FieldVisitor& visitor) override;
    /// Moves the stars, drawing each new star's place from world's generator.
    bool update(World& world) override;
};
