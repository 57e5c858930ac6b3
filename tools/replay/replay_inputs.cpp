#include "tools/replay/replay_inputs.h"

InputSource& chooseReplayInput([[maybe_unused]] const ReplayOptions& options, ReplaySources& sources) {
    InputSource& script = sources.scriptKeys.emplace(*sources.script);
    // The computer (--cpu) will supply its players' five keys in place of the script's,
    // and a network player (--host, --join) its own player's keys of the script against
    // the other machine's: a SplitInput over those sources and the script goes here.
    return script;
}
