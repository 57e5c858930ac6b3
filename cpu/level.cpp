#include "cpu/level.h"
#include <cstdlib>

namespace cpu {

namespace {

// clang-format off
const LevelTuning EASY = {
    /*reactionFrames*/ 14, /*aimError*/ 0.14, /*aimErrorFrames*/ 40,
    /*leads*/ false, /*tracksAim*/ false, /*everyImage*/ false, /*checksHit*/ false, /*aimTolerance*/ 1.0,
    /*maxFlight*/ 60, /*minImpact*/ 0, /*minShotGap*/ 30, /*fireChance*/ 0.25,
    /*energyReserve*/ 0, /*keepsKillShots*/ false,
    /*avoids*/ false, /*avoidHorizon*/ 0, /*avoidMargin*/ 0, /*rangeNear*/ 80, /*rangeFar*/ 200, /*approachSpeed*/ 2.5, /*holdSpeed*/ 1.2,
};
const LevelTuning NORMAL = {
    /*reactionFrames*/ 4, /*aimError*/ 0.10, /*aimErrorFrames*/ 24,
    /*leads*/ true, /*tracksAim*/ false, /*everyImage*/ false, /*checksHit*/ false, /*aimTolerance*/ 0.7,
    /*maxFlight*/ 80, /*minImpact*/ 1.0, /*minShotGap*/ 8, /*fireChance*/ 1.0,
    /*energyReserve*/ 400, /*keepsKillShots*/ false,
    /*avoids*/ false, /*avoidHorizon*/ 0, /*avoidMargin*/ 0, /*rangeNear*/ 90, /*rangeFar*/ 180, /*approachSpeed*/ 2.5, /*holdSpeed*/ 1.2,
};
const LevelTuning HARD = {
    /*reactionFrames*/ 0, /*aimError*/ 0.01, /*aimErrorFrames*/ 16,
    /*leads*/ true, /*tracksAim*/ true, /*everyImage*/ true, /*checksHit*/ true, /*aimTolerance*/ 0.6,
    /*maxFlight*/ 90, /*minImpact*/ 2.0, /*minShotGap*/ 0, /*fireChance*/ 1.0,
    /*energyReserve*/ 400, /*keepsKillShots*/ true,
    /*avoids*/ true, /*avoidHorizon*/ 25, /*avoidMargin*/ 8, /*rangeNear*/ 0, /*rangeFar*/ 300, /*approachSpeed*/ 1, /*holdSpeed*/ 5,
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

// TUNING-ONLY
static LevelTuning tuned[3];
static bool tunedInit = false;
static void applyTune() {
    tuned[0] = EASY; tuned[1] = NORMAL; tuned[2] = HARD;
    const char* env = std::getenv("VORLANTH_CPU_TUNE");
    if (!env) return;
    std::string all(env);
    std::size_t pos = 0;
    while (pos < all.size()) {
        std::size_t end = all.find(';', pos);
        if (end == std::string::npos) end = all.size();
        std::string item = all.substr(pos, end - pos);
        pos = end + 1;
        std::size_t dot = item.find('.'), eq = item.find('=');
        if (dot == std::string::npos || eq == std::string::npos) continue;
        std::string lv = item.substr(0, dot), field = item.substr(dot + 1, eq - dot - 1);
        double v = std::atof(item.c_str() + eq + 1);
        LevelTuning& t = tuned[lv == "easy" ? 0 : lv == "normal" ? 1 : 2];
#define F(name) if (field == #name) t.name = static_cast<decltype(t.name)>(v);
        F(reactionFrames) F(aimError) F(aimErrorFrames) F(leads) F(everyImage) F(tracksAim) F(checksHit) F(aimTolerance)
        F(maxFlight) F(minImpact) F(minShotGap) F(fireChance) F(energyReserve) F(keepsKillShots) F(avoids)
        F(avoidHorizon) F(avoidMargin) F(rangeNear) F(rangeFar) F(approachSpeed) F(holdSpeed)
#undef F
    }
}

const LevelTuning& tuningOf(CpuLevel level) {
    if (!tunedInit) { applyTune(); tunedInit = true; }
    switch (level) {
        case CpuLevel::Easy: return tuned[0];
        case CpuLevel::Normal: return tuned[1];
        case CpuLevel::Hard: return tuned[2];
    }
    return tuned[1];
}

}  // namespace cpu
