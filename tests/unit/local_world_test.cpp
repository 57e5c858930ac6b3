#include <gtest/gtest.h>

#include <vector>

#include "entities/explosion.h"
#include "entities/kinput.h"
#include "entities/rock.h"
#include "entities/ship.h"
#include "entities/sound_event.h"
#include "world/random.h"
#include "world/world.h"

#include "test_support.h"

namespace {

std::vector<int> kindsOf(const World& world) {
    std::vector<int> kinds;
    for (const ObjectRef& o : world.objects) kinds.push_back(o->kind);
    return kinds;
}

// Every kind of spawn in one frame of a world of its own: an explosion, a shot and its
// sound, a fragment and an impact sound. All of them belong to the world being
// stepped; the game's one world must not see any of them.
TEST(LocalWorld, EverySpawnGoesToTheWorldBeingStepped) {
    theWorld.objects.clear();
    seedGameRand(7942);
    nextControllerX = 4;
    World world;

    Ship* dying = new Ship(1, 100, 100, 0);
    dying->hp = 0;
    world.addObject(dying);
    world.addObject(new Ship(2, 300, 300, 0));
    world.addObject(new kinput(GameKey::UP, GameKey::DOWN, GameKey::LEFT, GameKey::RIGHT, GameKey::SPACE,
                               world.lastObject()));
    // A ship and a rock that touch a quarter of a frame after both have moved; the rock
    // is left at the end of its integrity, so the blow makes it shed.
    Ship* rammer = new Ship(1, 500, 100, 0);
    rammer->vx = 1;
    world.addObject(rammer);
    Rock* rock = splitRock(nullptr);
    rock->x = 500 + 17 + 2.5;
    rock->y = 100;
    rock->vx = -1;
    rock->vy = 0;
    rock->mass = 100;
    rock->radius = 7;
    rock->hp = 1;
    rock->hpMax = 100;
    world.addObject(rock);

    world.stepWorld(held({GameKey::SPACE}));

    EXPECT_TRUE(theWorld.objects.empty());
    // The dying ship is gone; after the others come its explosion, the shot and its
    // sound from the update pass, then the fragment and the impact's sound from the
    // contact pass.
    EXPECT_EQ(kindsOf(world), (std::vector<int>{KIND_SHIP, KIND_CONTROLLER, KIND_SHIP, KIND_ROCK, KIND_EXPLOSION,
                                                KIND_ROCK, KIND_SOUND, KIND_ROCK, KIND_SOUND}));
    ASSERT_EQ(world.objects.size(), 9u);
    EXPECT_EQ(world.objects[5]->owner, 2) << "player 2's shot";
    EXPECT_EQ(castObject<Sound>(world.objects[6])->cue, CUE_SHOT);
    EXPECT_EQ(castObject<Sound>(world.objects[8])->cue, CUE_IMPACT);
    EXPECT_LT(world.objects[7]->mass, 50) << "a fragment of the rock";
    nextControllerX = 4;
}

}  // namespace
