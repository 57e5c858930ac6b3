// The computer put in place of people: its players' five keys are its own decisions,
// every other key still comes from people's source, asked once per frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "command_line_support.h"
#include "cpu/cpu_input.h"
#include "entities/ship.h"
#include "shell/computer_inputs.h"
#include "shell/game_options.h"
#include "world/world.h"

namespace {

// Holds every key in every frame and counts how often it is asked.
class EveryKey : public InputSource {
public:
    FrameInput next(std::int64_t) override {
        ++asked;
        return FrameInput{FrameInput::ALL_MASK};
    }
    int asked = 0;
};

MatchOptions matchOptions(const std::vector<std::string>& words) {
    Argv args("vorlanth", words);
    GameOptions options;
    std::string error;
    EXPECT_EQ(parseGameOptions(args.argc(), args.argv(), options, error), CommandAction::Run) << error;
    return options.match;
}

TEST(ComputerInputs, WithoutTheComputerPeoplesSourceIsTheSource) {
    World world;
    EveryKey people;
    ComputerSources sources;
    EXPECT_EQ(&addComputerPlayers(matchOptions({"--pads"}), world, people, sources), &people);
}

TEST(ComputerInputs, TheComputerPlaysItsPlayersAndPeopleTheRest) {
    World world;
    world.addObject(new Ship(world, 1, 213, 240, 0));
    world.addObject(new Ship(world, 2, 426, 240, PI));
    struct Case {
        std::vector<std::string> words;
        bool computer[2];
        CpuLevel level[2];
    };
    const Case cases[] = {
        {{"--cpu", "1"}, {true, false}, {CpuLevel::Normal, CpuLevel::Normal}},
        {{"--cpu", "2:hard", "--cpu-seed", "9"}, {false, true}, {CpuLevel::Normal, CpuLevel::Hard}},
        {{"--cpu", "2", "--cpu", "1:easy", "--cpu-seed", "4"}, {true, true}, {CpuLevel::Easy, CpuLevel::Normal}},
    };
    for (const Case& c : cases) {
        const MatchOptions options = matchOptions(c.words);
        EveryKey people;
        ComputerSources sources;
        InputSource& frames = addComputerPlayers(options, world, people, sources);
        // Twins of the computer players it should have made, asked alike.
        std::vector<cpu::CpuInput> twins;
        for (int p = 1; p <= 2; ++p) {
            if (c.computer[p - 1]) twins.emplace_back(world, p, c.level[p - 1], options.cpuSeed);
        }
        for (std::int64_t f = 1; f <= 40; ++f) {
            const FrameInput keys = frames.next(f);
            FrameInput wanted{FrameInput::ALL_MASK};
            for (cpu::CpuInput& twin : twins) wanted.setPlayer(twin.player(), twin.next(f).player(twin.player()));
            ASSERT_EQ(keys, wanted) << c.words[1] << " frame " << f;
        }
        EXPECT_EQ(people.asked, 40) << "people's source, for Backspace and Escape: " << c.words[1];
    }
}

}  // namespace
