#include "tools/arena/pilots.h"

#include <fstream>

#include "cpu/cpu_player.h"
#include "cpu/cpu_random.h"
#include "tools/arena/frame_keys.h"
#include "tools/replay/key_script.h"

namespace {

class IdlePilot : public Pilot {
public:
    PlayerKeys keys(const World&, std::int64_t) override { return {}; }
};

/// Each key flips now and then, independently: a ship flown by nobody in particular.
class RandomKeysPilot : public Pilot {
public:
    RandomKeysPilot(std::uint64_t seed, int player) : random_(seed ^ 0x5EED5EEDull, player + 10) {}
    PlayerKeys keys(const World&, std::int64_t) override {
        bool* all[] = {&held_.thrust, &held_.reverse, &held_.left, &held_.right, &held_.fire};
        for (bool* k : all) {
            if (random_.chance(FLIP_CHANCE)) *k = !*k;
        }
        return held_;
    }

private:
    static constexpr double FLIP_CHANCE = 1.0 / 20;  // a key stays as it is for 20 frames on average
    cpu::CpuRandom random_;
    PlayerKeys held_;
};

/// A key script played over and over, its keys taken for this side whichever player's
/// names it uses.
class ScriptPilot : public Pilot {
public:
    explicit ScriptPilot(KeyScript script) : script_(std::move(script)) {}
    PlayerKeys keys(const World&, std::int64_t frame) override {
        const std::int64_t f = (frame - 1) % script_.frames() + 1;
        const std::vector<int>& codes = script_.keysOf(f);
        return playerKeysOfCodes(codes.data(), static_cast<int>(codes.size()));
    }

private:
    KeyScript script_;
};

class CpuPilot : public Pilot {
public:
    CpuPilot(int player, cpu::CpuLevel level, std::uint64_t seed) : cpu_(player, level, seed) {}
    PlayerKeys keys(const World& world, std::int64_t) override { return cpu_.decide(world); }

private:
    cpu::CpuPlayer cpu_;
};

}  // namespace

std::unique_ptr<Pilot> makePilot(const std::string& name, int player, std::uint64_t seed, std::string& error) {
    if (name == "idle") return std::make_unique<IdlePilot>();
    if (name == "random") return std::make_unique<RandomKeysPilot>(seed, player);
    cpu::CpuLevel level;
    if (cpu::parseLevel(name, level)) return std::make_unique<CpuPilot>(player, level, seed);
    const std::string prefix = "script:";
    if (name.compare(0, prefix.size(), prefix) == 0) {
        const std::string path = name.substr(prefix.size());
        std::ifstream file(path);
        if (!file) {
            error = "cannot read script '" + path + "'";
            return nullptr;
        }
        KeyScript script;
        if (!script.parse(file, error, path)) return nullptr;
        if (script.frames() == 0) {
            error = "script '" + path + "' holds no frames";
            return nullptr;
        }
        return std::make_unique<ScriptPilot>(std::move(script));
    }
    error = "unknown pilot '" + name + "' (idle, random, easy, normal, hard or script:PATH)";
    return nullptr;
}
