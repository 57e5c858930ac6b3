#include "tools/replay/replay_inputs.h"

#include "world/world.h"

InputSource& chooseReplayInput(const ReplayOptions& options, const World& world, ReplaySources& sources) {
    InputSource& script = sources.live ? *sources.live : sources.scriptKeys.emplace(*sources.script);
    // A network player (--host, --join) will play its own player's keys of the script
    // against the other machine's in the same way.
    return addComputerPlayers(options.match, world, script, sources.computer);
}
