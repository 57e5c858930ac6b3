#pragma once
// The computer's three levels and what sets them apart: how late it sees, how well it
// aims, how freely it fires and what it looks out for.

#include <string>

#include "cpu/hands.h"

namespace cpu {

/// How well the computer plays.
enum class CpuLevel { Easy, Normal, Hard };

/// "easy", "normal" or "hard".
const char* levelName(CpuLevel level);

/// The level named text; false when text names none.
bool parseLevel(const std::string& text, CpuLevel& level);

/// The numbers behind a level.
struct LevelTuning {
    int reactionFrames;     ///< how many frames late it sees the other ship and the rocks
    double aimError;        ///< largest aim error, radians
    int aimErrorFrames;     ///< frames one aim error is kept before a new one is drawn
    bool leads;             ///< aims where the target will be rather than where it is
    bool reckons = false;   ///< moves the other ship it saw late on by the velocity it saw
    bool tracksAim;         ///< turns with a target that crosses, not only towards it
    bool everyImage;        ///< also shoots across the edges when that is shorter
    bool startsFromLastLead = false;  ///< its search for the lead starts from the last frame's
    bool checksHit;         ///< fires only when its real heading's shot will hit
    double aimTolerance;    ///< share of the contact radius its aim may be off when it fires
    int maxFlight;          ///< longest flight of a shot it fires, frames
    double minImpact;       ///< slowest blow a shot must promise, units per frame
    int minShotGap;         ///< fewest frames between two of its shots
    double fireChance;      ///< chance it takes a shot it could take, per frame
    int energyReserve;      ///< energy a shot must leave; 400 and more means no cooldown
    bool keepsKillShots;    ///< fires below its reserve when the shot would finish the other ship
    bool avoids;            ///< steers clear of costly contacts
    int avoidHorizon = 0;   ///< frames it looks ahead for contacts
    double avoidMargin = 0; ///< integrity a change of thrust must save before it steers clear
    double rangeNear;       ///< closer than this it backs off, world units
    double rangeFar;        ///< further than this it closes in, world units
    double approachSpeed;   ///< fastest it closes in, units per frame
    double holdSpeed;       ///< closing or opening speed it lets be while in range
    HandPace hands;         ///< how quick its fingers are
    double turnBand;        ///< spin it lets be before it presses a turn key, radians per frame
};

/// The tuning of level.
const LevelTuning& tuningOf(CpuLevel level);

}  // namespace cpu
