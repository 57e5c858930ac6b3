#include "cpu/level.h"

namespace cpu {

namespace {

// clang-format off
const LevelTuning EASY = {
    /*reactionFrames*/ 14, /*aimError*/ 0.14, /*aimErrorFrames*/ 40,
    /*leads*/ false, /*everyImage*/ false, /*checksHit*/ false, /*aimTolerance*/ 1.0,
    /*maxFlight*/ 60, /*minImpact*/ 0, /*minShotGap*/ 30, /*fireChance*/ 0.25,
    /*energyReserve*/ 0, /*keepsKillShots*/ false,
    /*avoids*/ false, /*avoidHorizon*/ 0, /*rangeNear*/ 80, /*rangeFar*/ 200,
};
const LevelTuning NORMAL = {
    /*reactionFrames*/ 4, /*aimError*/ 0.04, /*aimErrorFrames*/ 24,
    /*leads*/ true, /*everyImage*/ false, /*checksHit*/ false, /*aimTolerance*/ 0.7,
    /*maxFlight*/ 80, /*minImpact*/ 1.0, /*minShotGap*/ 8, /*fireChance*/ 1.0,
    /*energyReserve*/ 400, /*keepsKillShots*/ false,
    /*avoids*/ true, /*avoidHorizon*/ 25, /*rangeNear*/ 90, /*rangeFar*/ 180,
};
const LevelTuning HARD = {
    /*reactionFrames*/ 0, /*aimError*/ 0.01, /*aimErrorFrames*/ 16,
    /*leads*/ true, /*everyImage*/ true, /*checksHit*/ true, /*aimTolerance*/ 0.6,
    /*maxFlight*/ 90, /*minImpact*/ 2.0, /*minShotGap*/ 0, /*fireChance*/ 1.0,
    /*energyReserve*/ 400, /*keepsKillShots*/ true,
    /*avoids*/ true, /*avoidHorizon*/ 40, /*rangeNear*/ 80, /*rangeFar*/ 160,
};
// clang-format on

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
