/*
 * Chooses a key source for each player and merges them; the returned reference is people or lies
 * inside sources, so both must outlive its use.
 */
#include "shell/computer_inputs.h"

InputSource& addComputerPlayers(const MatchOptions& options, const World& world, InputSource& people,
                                ComputerSources& sources) {
    if (options.cpu.empty()) return people;
    // A player without a CpuChoice keeps people.
    InputSource* player[2] = {&people, &people};
    for (int p = 1; p <= 2; ++p) {
        if (const CpuChoice* choice = options.cpuFor(p)) {
            player[p - 1] = &sources.players[p - 1].emplace(world, p, choice->level, options.cpuSeed);
        }
    }
    // People's source is still asked every frame, for Backspace and Escape.
    return sources.merged.emplace(*player[0], *player[1], people);
}
