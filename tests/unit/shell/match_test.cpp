#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "entities/sound_event.h"
#include "headless_game.h"
#include "match/match.h"
#include "match/match_setup.h"
#include "shell/shown_match.h"
#include "tools/replay/trace_writer.h"

#include "test_support.h"

namespace {

// Two scripts that play different matches: a duel of thrust, turns and fire, with the
// overlay flipped now and then, and a slow one of player 2 alone.
FrameInput duelKeys(std::int64_t frame) {
    const std::int64_t phase = frame % 90;
    FrameInput keys = held({GameKey::H, GameKey::SPACE});
    keys.set(phase < 50 ? GameKey::W : GameKey::A, true);
    keys.set(phase < 30 ? GameKey::UP : GameKey::RIGHT, true);
    keys.set(GameKey::BACKSPACE, frame % 97 == 0);
    return keys;
}

FrameInput loneKeys(std::int64_t frame) {
    FrameInput keys;
    keys.set(GameKey::UP, frame % 7 < 3);
    keys.set(GameKey::LEFT, frame % 40 < 10);
    keys.set(GameKey::SPACE, frame % 25 == 0);
    return keys;
}

using Script = FrameInput (*)(std::int64_t);

// A match played by the game's whole frame, its trace line kept after every frame.
class TracedMatch {
public:
    TracedMatch() : shown_(startShownMatch()) {}

    void play(const FrameInput& keys) {
        sound_.calls.clear();
        sprites_.clear();
        runFrame(shown_, keys, FrameOutput{nullptr, false, &sound_, &sprites_});
        lines.emplace_back();
        appendTraceLine(lines.back(), static_cast<std::int64_t>(lines.size()), shown_.match, sprites_, sound_);
    }

    std::vector<std::string> lines;

private:
    ShownMatch shown_;
    SoundCallLog sound_;
    std::vector<SpriteDrawn> sprites_;
};

constexpr int FRAMES = 400;

std::vector<std::string> alone(Script script) {
    TracedMatch match;
    for (int f = 1; f <= FRAMES; ++f) match.play(script(f));
    return match.lines;
}

TEST(TwoMatches, InterleavedFrameByFrameEachGivesTheTraceItGivesAlone) {
    useStandInData();
    const std::vector<std::string> duel = alone(duelKeys);
    const std::vector<std::string> lone = alone(loneKeys);
    ASSERT_NE(duel, lone);

    TracedMatch first, second;
    for (int f = 1; f <= FRAMES; ++f) {
        first.play(duelKeys(f));
        second.play(loneKeys(f));
        ASSERT_EQ(first.lines.back(), duel[static_cast<std::size_t>(f - 1)]) << "frame " << f << " of the duel";
        ASSERT_EQ(second.lines.back(), lone[static_cast<std::size_t>(f - 1)]) << "frame " << f << " of the other";
    }
}

TEST(MatchStep, WrapsEveryPositionIntoTheWorldDrawnOrNot) {
    Match match;
    setUpMatch(match);
    World& world = match.world;
    // A sound event is never drawn and never moves: only the wrap can bring it in.
    world.addObject(new Sound(world, CUE_IMPACT, -10, 500));
    Sound& sound = static_cast<Sound&>(*world.lastObject());
    match.step(FrameInput{});
    EXPECT_EQ(sound.x, 630);
    EXPECT_EQ(sound.y, 20);
    for (const ObjectRef& o : world.objects) {
        EXPECT_TRUE(o->x >= 0 && o->x < World::width && o->y >= 0 && o->y < World::height) << "kind " << o->kind;
    }
}

// The camera moves towards the ships as they stand after the world's step, before the
// wrap: a ship that has just crossed an edge still pulls the view beyond it.
TEST(MatchStep, TheCameraFollowsTheShipsBeforeTheirPositionsAreWrapped) {
    Match wrapped, unwrapped;
    setUpMatch(wrapped);
    setUpMatch(unwrapped);
    for (Match* m : {&wrapped, &unwrapped}) {
        const auto ship = m->ship2.lock();
        ship->x = 639.5;
        ship->vx = 1;
    }
    wrapped.step(FrameInput{});
    toggleOverlay(unwrapped, FrameInput{});
    stepMatch(unwrapped, FrameInput{});
    moveCamera(unwrapped);
    EXPECT_LT(wrapped.ship2.lock()->x, 1) << "wrapped across the edge";
    EXPECT_EQ(wrapped.camera.cx, unwrapped.camera.cx);
    EXPECT_EQ(wrapped.camera.viewW, unwrapped.camera.viewW);
}

}  // namespace
