#include "shell/game_inputs.h"

InputSource& chooseGameInput(const GameOptions& options, GameSources& sources) {
    // A watched script holds every key of the match; the keyboard only steers the viewing.
    if (!options.watch.empty() && sources.watched) return sources.script.emplace(*sources.watched);
    InputSource* local = &sources.keyboard;
    if (options.pads && sources.pads) local = &sources.keyboardAndPads.emplace(sources.keyboard, *sources.pads);
    // The computer (--cpu) and the other machine (--host, --join) will each supply one
    // player's five keys: a SplitInput over (player 1's source, player 2's source, local)
    // goes here, Backspace and Escape staying with this machine's keyboard.
    return *local;
}
