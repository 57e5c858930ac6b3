#pragma once
// Where the game's frames take their keys from, chosen once at start-up from its
// options. Every source answers the same question (InputSource), so the frame, the
// recording and the frame loop are the same whatever plays.

#include <optional>

#include "shell/computer_inputs.h"
#include "shell/game_options.h"
#include "shell/key_script.h"
#include "shell/keyboard_input.h"
#include "shell/pad_input.h"

/// The sources the game may read, kept alive for the whole match.
struct GameSources {
    KeyboardInput keyboard;             ///< the players' keys, or the viewer's while watching
    const KeyScript* watched = nullptr; ///< the script of --watch, already read
    PadReader* pads = nullptr;          ///< started for --pads
    std::optional<ScriptInput> script;  ///< made by chooseGameInput
    std::optional<PadInput> keyboardAndPads;
    ComputerSources computer;           ///< the players of --cpu
};

/// The source the frames read for options: the watched script (both players and the
/// machine's keys), else the keyboard, with the pads added for --pads, and the
/// computer's players (--cpu) deciding from world, the match's, in place of their keys.
InputSource& chooseGameInput(const GameOptions& options, const World& world, GameSources& sources);
