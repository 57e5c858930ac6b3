/*
 * Builds one frame's JSON line by appending text straight to the caller's string, in a fixed order
 * and with no document tree in between. Small helpers write numbers, booleans and keys, while
 * appendTraceLine places the brackets and commas of the outer object itself. For each world object
 * it hands a TraceFields to the object's visitFields, and the calls that come back become that
 * object's members. Text already in the string is kept, so lines of successive frames can gather
 * in one buffer.
 */
#include "tools/replay/trace_writer.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "data/entries.h"
#include "entities/sound_event.h"
#include "match/match.h"
#include "present/sound_device.h"
#include "world/field_visitor.h"

namespace {

// The longest long long takes 20 characters with its sign, so 24 bytes hold it and the terminator.
void appendInt(std::string& out, long long value) {
    char text[24];
    const int n = std::snprintf(text, sizeof text, "%lld", value);
    out.append(text, n);
}

void appendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

// The key goes out unescaped, so it must hold no quote, backslash or control character.
void appendKey(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

// Opens with a comma, so it fits only after another member of the same object.
void field(std::string& out, const char* key, bool value) {
    out += ',';
    appendKey(out, key);
    appendBool(out, value);
}

// Writes the fields the trace shows, each after a comma but the first.
class TraceFields : public FieldVisitor {
public:
    explicit TraceFields(std::string& out) : out_(out) {}
    void field(const char* name, int& value) override {
        key(name);
        appendInt(out_, value);
    }
    void field(const char* name, double& value) override {
        key(name);
        appendDouble(out_, value);
    }
    void field(const char* name, bool& value) override {
        key(name);
        appendBool(out_, value);
    }
    // Hidden values leave no text and do not touch first_, so one visited first does not put a
    // comma before the next shown field.
    void hidden(const char*, std::int32_t&) override {}
    void hidden(const char*, GameKey&) override {}

private:
    void key(const char* name) {
        if (!first_) out_ += ',';
        first_ = false;
        appendKey(out_, name);
    }
    std::string& out_;
    bool first_ = true;
};

// The cue a started sample stands for, told by which of the game's samples it is.
int cueOf(const SAMPLE* sample) {
    // Samples are told apart by address. Any other sample gives 0 and still gets its entry among
    // the cues.
    if (sample == shotSample) return CUE_SHOT;
    if (sample == impactSample) return CUE_IMPACT;
    return 0;
}

}  // namespace

void appendDouble(std::string& out, double value) {
    // JSON has no literal for NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    // Seventeen significant digits bring a double back exactly: 0.1 is written
    // 0.10000000000000001. The longest result has 24 characters, which the buffer holds.
    const int n = std::snprintf(text, sizeof text, "%.17g", value);
    out.append(text, n);
}

void appendObject(std::string& out, const CObject& o) {
    out += '{';
    // A fresh visitor for each object, as first_ must start out true or the next object would open
    // with a comma.
    TraceFields fields(out);
    // The visitor only reads.
    const_cast<CObject&>(o).visitFields(fields);
    out += '}';
}

void appendTraceLine(std::string& out, std::int64_t frame, const Match& match, const std::vector<SpriteDrawn>& sprites,
                     const SoundCallLog& sound) {
    const World& world = match.world;
    out += '{';
    appendKey(out, "frame");
    appendInt(out, frame);
    out += ',';
    // A match of rounds only: a plain match's line has neither field.
    if (match.roundsToWin > 0) {
        // These members end in a comma because "rand" always follows: round 2 at one to nil gives
        // "round":2,"score":[1,0], here.
        appendKey(out, "round");
        appendInt(out, match.rounds.round);
        out += ',';
        appendKey(out, "score");
        out += '[';
        appendInt(out, match.rounds.score[0]);
        out += ',';
        appendInt(out, match.rounds.score[1]);
        out += "],";
    }
    appendKey(out, "rand");
    appendInt(out, static_cast<long long>(world.random.draws()));
    field(out, "overlay", match.debugOverlay);

    const Camera& camera = match.camera;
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
        // Skipped calls mean the index cannot tell where a comma belongs, hence the flag.
        if (call.op != SoundCall::PLAY_SAMPLE) continue;
        if (!first) out += ',';
        first = false;
        out += '[';
        appendInt(out, cueOf(call.sample));
        out += ',';
        appendInt(out, call.pan);
        out += ']';
    }
    out += "]}\n";
}
