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
// stepped, and draw from its generator; another world sees none of them.
TEST(LocalWorld, EverySpawnGoesToTheWorldBeingStepped) {
    World bystander;
    bystander.random.seed(7942);
    World world;
    world.random.seed(7942);

    Ship* dying = new Ship(world, 1, 100, 100, 0);
    dying->hp = 0;
    world.addObject(dying);
    world.addObject(new Ship(world, 2, 300, 300, 0));
    world.addObject(new kinput(world, GameKey::UP, GameKey::DOWN, GameKey::LEFT, GameKey::RIGHT, GameKey::SPACE,
                               world.lastObject()));
    // A ship and a rock that touch a quarter of a frame after both have moved; the rock
    // is left at the end of its integrity, so the blow makes it shed.
    Ship* rammer = new Ship(world, 1, 500, 100, 0);
    rammer->vx = 1;
    world.addObject(rammer);
    Rock* rock = splitRock(world, nullptr);
    rock->x = 500 + 17 + 2.5;
    rock->y = 100;
    rock->vx = -1;
    rock->vy = 0;
    rock->mass = 100;
    rock->radius = 7;
    rock->hp = 1;
    rock->hpMax = 100;
    world.addObject(rock);

    const std::uint64_t drawsBefore = world.random.draws();
    world.stepWorld(held({GameKey::SPACE}));

    EXPECT_TRUE(bystander.objects.empty());
    EXPECT_EQ(bystander.random.draws(), 0u);
    EXPECT_EQ(bystander.nextControllerX, FIRST_CONTROLLER_X);
    EXPECT_GT(world.random.draws(), drawsBefore);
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
}

}  // namespace
