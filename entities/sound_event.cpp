/*
 * Keeps a sound as a world object, so it is saved, restored and checksummed with the match like
 * any body.
 */
#include "entities/sound_event.h"

#include "world/field_visitor.h"
#include "world/world.h"

Sound::Sound(World& world, int cue_, double x_, double y_)
    : CObject(world, nullptr, KIND_SOUND), cue(cue_), played(false) {
    x = x_;
    y = y_;
}

ObjectRef Sound::clone() const { return std::make_shared<Sound>(*this); }

void Sound::visitFields(FieldVisitor& v) {
    CObject::visitFields(v);
    v.field("cue", cue);
    v.field("played", played);
}

// The first call only marks the event, so it is still in the world after that step; the second
// removes it.
bool Sound::update(World&) {
    if (played) return true;
    played = true;
    return false;
}

void raiseImpactSound(World& world, const CObject& first, const CObject& second) {
    if (first.kind == KIND_ROCK && second.kind == KIND_ROCK) return;
    world.addObject(new Sound(world, CUE_IMPACT, (first.x + second.x) / 2, (first.y + second.y) / 2));
}
