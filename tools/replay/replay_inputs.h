#pragma once
// Where the replay tool's frames take their keys from, chosen once from its options.

#include <optional>

#include "shell/computer_inputs.h"
#include "shell/key_script.h"
#include "tools/replay/replay_options.h"

/// The sources the replay may read, kept alive for the whole run.
struct ReplaySources {
    const KeyScript* script = nullptr;      ///< the script, already read
    InputSource* live = nullptr;            ///< or the script as it comes (--live)
    std::optional<ScriptInput> scriptKeys;  ///< made by chooseReplayInput
    ComputerSources computer;               ///< the players of --cpu
};

/// The source the frames read for options: the script's keys, every frame, but for the
/// computer's players (--cpu), whose keys it decides from world, the match's, and whose
/// keys in the script are ignored.
InputSource& chooseReplayInput(const ReplayOptions& options, const World& world, ReplaySources& sources);
