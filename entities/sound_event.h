#pragma once
// A sound event placed in the world: lives two updates; the renderer plays its cue
// whenever it draws it.

#include "world/object.h"

/// Cue codes of sound events.
enum SoundCue : int {
    CUE_SHOT = 1,
    CUE_IMPACT = 2,
};

class Sound : public CObject {
public:
    /// A cue at (x, y) in world units.
    Sound(World& world, int cue, double x, double y);

    int cue;
    bool played;  ///< set by the first update; the second removes the event

    ObjectRef clone() const override;
    void visitFields(FieldVisitor& visitor) override;
    bool update(World& world) override;
};

/// The sound of a contact between first and second, unless both are rocks: an impact
/// event appended to world halfway between their centres as they stand now.
void raiseImpactSound(World& world, const CObject& first, const CObject& second);
