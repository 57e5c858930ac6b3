#include "shell/game_inputs.h"

#include "world/world.h"

InputSource& chooseGameInput(const GameOptions& options, const World& world, GameSources& sources) {
    // A watched script holds every key of the match; the keyboard only steers the viewing.
    if (!options.watch.empty() && sources.watched) return sources.script.emplace(*sources.watched);
    InputSource* local = &sources.keyboard;
    if (options.pads && sources.pads) local = &sources.keyboardAndPads.emplace(sources.keyboard, *sources.pads);
    // The computer plays its players' five keys; Backspace and Escape stay with this
    // machine's keyboard. The other machine (--host, --join) will supply one player's
    // keys in the same way.
    return addComputerPlayers(options.match, world, *local, sources.computer);
}
