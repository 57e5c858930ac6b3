#include "cpu/level.h"

#include "cpu/ship_model.h"

namespace cpu {

namespace {

// A new player can beat it: it sees a fifth of a second late (though it reckons where
// a ship flying a steady course has gone since), aims with a wide error, fires seldom,
// a short burst at least 60 frames after the last and only at close range, and its
// fingers are slow. A ship that only loops a trick it still beats: such a ship flies a
// course it can reckon, and steers into its fire and its debris.
LevelTuning easyTuning() {
    LevelTuning t{};
    t.reactionFrames = 14;
    t.aimError = 0.3;
    t.aimErrorFrames = 40;
    t.leads = true;
    t.reckons = true;
    t.tracksAim = false;
    t.everyImage = false;
    t.checksHit = false;
    t.aimTolerance = 1.4;
    t.maxFlight = 45;
    t.minImpact = 0;
    t.minShotGap = 60;
    t.fireChance = 0.04;
    t.energyReserve = 0;
    t.keepsKillShots = false;
    t.avoids = true;
    t.avoidHorizon = 15;
    t.avoidMargin = 8;
    t.rangeNear = 60;
    t.rangeFar = 160;
    t.approachSpeed = 2.5;
    t.holdSpeed = 1.2;
    t.hands = HandPace{5, 10, 3, 10};
    t.turnBand = 0.012;
    return t;
}

// Aims well, leading its target from a glance four frames old, and never fires below
// the energy that keeps its gun free of cooldown; but it flies in eagerly and knows
// nothing of the edges or of what a contact costs. It holds a key at least five frames
// and rests its fingers a quarter of a second between presses.
LevelTuning normalTuning() {
    LevelTuning t{};
    t.reactionFrames = 4;
    t.aimError = 0.10;
    t.aimErrorFrames = 24;
    t.leads = true;
    t.tracksAim = false;
    t.everyImage = false;
    t.checksHit = false;
    t.aimTolerance = 0.7;
    t.maxFlight = 80;
    t.minImpact = 1.0;
    t.minShotGap = 8;
    t.fireChance = 1.0;
    t.energyReserve = FREE_FIRE_ENERGY;
    t.keepsKillShots = false;
    t.avoids = false;
    t.rangeNear = 90;
    t.rangeFar = 180;
    t.approachSpeed = 2.5;
    t.holdSpeed = 1.2;
    t.hands = HandPace{5, 18, 3, 16};
    t.turnBand = 0.025;
    return t;
}

// Sees at once and leads exactly, across the edges too, firing only shots that will
// strike hard and keeping its energy for them. It mostly holds its place: thrust damps
// the spin and spoils the aim, and a ship under way runs into the debris, so it closes
// in slowly and only when nothing can be hit from where it is, and steers clear of
// blows that would cost it dear while it moves. Its fingers are the quickest, but no
// quicker than a practised player's.
LevelTuning hardTuning() {
    LevelTuning t{};
    t.reactionFrames = 0;
    t.aimError = 0.01;
    t.aimErrorFrames = 16;
    t.leads = true;
    t.tracksAim = true;
    t.everyImage = true;
    // It weighs the target's images across the edges every frame: from where the lead
    // was a frame ago, the search for it is short.
    t.startsFromLastLead = true;
    t.checksHit = true;
    t.aimTolerance = 0.6;
    t.maxFlight = 90;
    t.minImpact = 2.0;
    t.minShotGap = 0;
    t.fireChance = 1.0;
    t.energyReserve = FREE_FIRE_ENERGY;
    t.keepsKillShots = true;
    t.avoids = true;
    t.avoidHorizon = 25;
    t.avoidMargin = 8;
    t.rangeNear = 0;
    t.rangeFar = 300;
    t.approachSpeed = 1;
    t.holdSpeed = 5;
    t.hands = HandPace{4, 10, 3, 8};
    t.turnBand = 0.013;
    return t;
}

const LevelTuning EASY = easyTuning();
const LevelTuning NORMAL = normalTuning();
const LevelTuning HARD = hardTuning();

}  // namespace

const char* levelName(CpuLevel level) {
    switch (level) {
        case CpuLevel::Easy: return "easy";
        case CpuLevel::Normal: return "normal";
        case CpuLevel::Hard: return "hard";
    }
    return "normal";
}

bool parseLevel(const std::string& text, CpuLevel& level) {
    for (CpuLevel l : {CpuLevel::Easy, CpuLevel::Normal, CpuLevel::Hard}) {
        if (text == levelName(l)) {
            level = l;
            return true;
        }
    }
    return false;
}

const LevelTuning& tuningOf(CpuLevel level) {
    switch (level) {
        case CpuLevel::Easy: return EASY;
        case CpuLevel::Normal: return NORMAL;
        case CpuLevel::Hard: return HARD;
    }
    return NORMAL;
}

}  // namespace cpu
