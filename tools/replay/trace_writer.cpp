#include "tools/replay/trace_writer.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "entities/explosion.h"
#include "entities/ship.h"
#include "entities/sound_event.h"
#include "entities/starfield.h"
#include "present/sound_device.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "world/random.h"
#include "world/world.h"

namespace {

void appendInt(std::string& out, long long value) {
    char text[24];
    const int n = std::snprintf(text, sizeof text, "%lld", value);
    out.append(text, n);
}

void appendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

void appendKey(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

void field(std::string& out, const char* key, double value) {
    out += ',';
    appendKey(out, key);
    appendDouble(out, value);
}

void field(std::string& out, const char* key, int value) {
    out += ',';
    appendKey(out, key);
    appendInt(out, value);
}

void field(std::string& out, const char* key, bool value) {
    out += ',';
    appendKey(out, key);
    appendBool(out, value);
}

// The cue a started sample stands for, told by which of the game's samples it is.
int cueOf(const SAMPLE* sample) {
    if (sample == shotSample) return CUE_SHOT;
    if (sample == impactSample) return CUE_IMPACT;
    return 0;
}

}  // namespace

void appendDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%.17g", value);
    out.append(text, n);
}

void appendObject(std::string& out, const CObject& o) {
    out += '{';
    appendKey(out, "kind");
    appendInt(out, o.kind);
    field(out, "x", o.x);
    field(out, "y", o.y);
    field(out, "vx", o.vx);
    field(out, "vy", o.vy);
    field(out, "fx", o.fx);
    field(out, "fy", o.fy);
    field(out, "mass", o.mass);
    field(out, "heading", o.heading);
    field(out, "radius", o.radius);
    field(out, "spin", o.spin);
    field(out, "hp", o.hp);
    field(out, "hpMax", o.hpMax);
    field(out, "owner", o.owner);
    if (const auto* ship = dynamic_cast<const Ship*>(&o)) {
        field(out, "energy", ship->energy);
        field(out, "cooldown", ship->cooldown);
        field(out, "thrusting", ship->thrusting);
    } else if (const auto* explosion = dynamic_cast<const Explosion*>(&o)) {
        field(out, "radiusMax", explosion->radiusMax);
    } else if (const auto* sound = dynamic_cast<const Sound*>(&o)) {
        field(out, "cue", sound->cue);
        field(out, "played", sound->played);
    } else if (const auto* stars = dynamic_cast<const Starfield*>(&o)) {
        field(out, "activeStars", stars->activeStars);
        field(out, "spawnTicks", stars->spawnTicks);
    }
    out += '}';
}

void appendTraceLine(std::string& out, std::int64_t frame, const Session& session, const World& world,
                     const std::vector<SpriteDrawn>& sprites, const SoundCallLog& sound) {
    out += '{';
    appendKey(out, "frame");
    appendInt(out, frame);
    out += ',';
    appendKey(out, "rand");
    appendInt(out, static_cast<long long>(gameRandDraws()));
    field(out, "overlay", debugOverlay);

    const Camera& camera = session.match.camera;
    out += ',';
    appendKey(out, "camera");
    out += '[';
    appendDouble(out, camera.cx);
    out += ',';
    appendDouble(out, camera.cy);
    out += ',';
    appendDouble(out, camera.viewW);
    out += ',';
    appendDouble(out, camera.viewH);
    out += ']';

    out += ',';
    appendKey(out, "objects");
    out += '[';
    for (std::size_t i = 0; i < world.objects.size(); ++i) {
        if (i) out += ',';
        appendObject(out, *world.objects[i]);
    }
    out += ']';

    out += ',';
    appendKey(out, "sprites");
    out += '[';
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const SpriteDrawn& s = sprites[i];
        if (i) out += ',';
        out += "[\"";
        out += s.name;
        out += "\",";
        appendInt(out, s.x);
        out += ',';
        appendInt(out, s.y);
        out += ',';
        appendInt(out, s.angle);
        out += ',';
        appendInt(out, s.scale);
        out += ']';
    }
    out += ']';

    out += ',';
    appendKey(out, "cues");
    out += '[';
    bool first = true;
    for (const SoundCall& call : sound.calls) {
        if (call.op != SoundCall::PLAY_SAMPLE) continue;
        if (!first) out += ',';
        first = false;
        out += '[';
        appendInt(out, cueOf(call.sample));
        out += ',';
        appendInt(out, call.b);  // play_sample(sample, volume, pan, frequency, loop)
        out += ']';
    }
    out += "]}\n";
}
