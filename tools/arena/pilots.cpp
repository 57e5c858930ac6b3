/*
 * Turns a pilot's name into an input source that sets one player's keys each frame. makePilot
 * tries the fixed names first, then the computer's levels, then the script: prefix, and reports
 * whatever is left as an error. The newbie pilot keeps a reference to the world it is given, so
 * that world must outlive it.
 */
#include "tools/arena/pilots.h"

#include <fstream>

#include "cpu/cpu_input.h"
#include "cpu/cpu_random.h"
#include "shell/key_script.h"
#include "tools/arena/newbie_pilot.h"

namespace {

class IdlePilot : public InputSource {
public:
    FrameInput next(std::int64_t) override { return {}; }
};

/// Each key flips now and then, independently: a ship flown by nobody in particular.
class RandomKeysPilot : public InputSource {
public:
    // player + 10 differs between the sides, so two random pilots sharing a match seed still get
    // different generator arguments.
    RandomKeysPilot(std::uint64_t seed, int player) : player_(player), random_(seed ^ 0x5EED5EEDull, player + 10) {}
    FrameInput next(std::int64_t) override {
        bool* all[] = {&held_.thrust, &held_.reverse, &held_.left, &held_.right, &held_.fire};
        for (bool* k : all) {
            // One draw per key in this fixed order each frame; reordering the array would change
            // what a given seed plays.
            if (random_.chance(FLIP_CHANCE)) *k = !*k;
        }
        FrameInput input;
        input.setPlayer(player_, held_);
        return input;
    }

private:
    static constexpr double FLIP_CHANCE = 1.0 / 20;  // a key stays as it is for 20 frames on average
    int player_;
    cpu::CpuRandom random_;
    PlayerKeys held_;
};

/// A key script played over and over, its keys taken for this side whichever player's
/// names it uses.
class ScriptPilot : public InputSource {
public:
    ScriptPilot(KeyScript script, int player) : script_(std::move(script)), player_(player) {}
    FrameInput next(std::int64_t frame) override {
        // Frames count from 1, so the shift by one keeps the loop in 1 to frames(): with 100
        // frames, frame 100 reads 100 and frame 101 reads 1.
        const FrameInput written = script_.inputOf((frame - 1) % script_.frames() + 1);
        const PlayerKeys a = written.player(1), b = written.player(2);
        FrameInput input;
        input.setPlayer(player_, PlayerKeys{a.thrust || b.thrust, a.reverse || b.reverse, a.left || b.left,
                                            a.right || b.right, a.fire || b.fire});
        return input;
    }

private:
    KeyScript script_;
    int player_;
};

}  // namespace

std::unique_ptr<InputSource> makePilot(const std::string& name, const World& world, int player, std::uint64_t seed,
                                       std::string& error) {
    if (name == "idle") return std::make_unique<IdlePilot>();
    if (name == "random") return std::make_unique<RandomKeysPilot>(seed, player);
    if (name == "newbie") return std::make_unique<NewbiePilot>(world, player, seed);
    cpu::CpuLevel level;
    if (cpu::parseLevel(name, level)) return std::make_unique<cpu::CpuInput>(world, player, level, seed);
    const std::string prefix = "script:";
    // A name shorter than the prefix simply compares unequal, so it falls through to the unknown
    // pilot error.
    if (name.compare(0, prefix.size(), prefix) == 0) {
        const std::string path = name.substr(prefix.size());
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            error = "cannot read script '" + path + "'";
            return nullptr;
        }
        KeyScript script;
        if (!script.parse(file, error, path)) return nullptr;
        // ScriptPilot takes the frame number modulo this count, so an empty script has to be
        // refused here or it would divide by zero.
        if (script.frames() == 0) {
            error = "script '" + path + "' holds no frames";
            return nullptr;
        }
        return std::make_unique<ScriptPilot>(std::move(script), player);
    }
    error = "unknown pilot '" + name + "' (idle, random, newbie, easy, normal, hard or script:PATH)";
    return nullptr;
}
