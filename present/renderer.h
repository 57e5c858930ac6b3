#pragma once
// Draws the world into the back buffer, object by object in list order, chosen by kind,
// with the debug overlay; starts engine voices and cue samples on the way.

#include <cstdint>
#include <vector>

#include "present/camera.h"
#include "present/stars.h"
#include "world/object.h"

struct BITMAP;
class SoundDevice;
class World;

/// One sprite handed to the library, as the replay trace reports it.
struct SpriteDrawn {
    const char* name;  ///< "ship1", "ship2", "rock" or "explosion"
    int x, y;
    std::int32_t angle, scale;
};

/// Where one frame's picture and sound go.
struct RenderTarget {
    BITMAP* bitmap;                                  ///< the back buffer
    SoundDevice* sound;                              ///< the library's voices, a recorder, or nullptr: silent
    std::vector<SpriteDrawn>* spritesDrawn = nullptr;  ///< if set, every sprite is listed here
    bool overlay = false;                            ///< the debug overlay is drawn over every object
    StarShades starShades = {};                      ///< the greys the stars are plotted in
};

/// Draws every object of the world, in list order, as the camera sees it. The positions
/// are drawn as they stand: the match's step has wrapped them into the world.
void drawWorld(const World& world, Camera camera, const RenderTarget& target);

/// Draws the object (and sounds it) if its centre is in view.
void drawObject(const Camera& camera, const World& world, const RenderTarget& target, const CObject& object);
