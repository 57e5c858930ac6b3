/*
 * Checks the controller that turns held keys into thrust, turns and shots of one ship. The fixture
 * adds the ship and then its controller to the world; setInput() supplies the keys and a direct
 * controller->update() applies them, so the expected numbers come from the controls alone. The
 * controller holds its ship by a weak link, and the last two tests follow what happens once that
 * ship is gone: the controller asks for removal and fires nothing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "entities/explosion.h"
#include "entities/kinput.h"
#include "entities/ship.h"
#include "headless_library.h"
#include "world/random.h"
#include "world/world.h"

#include "test_support.h"

namespace {

class KinputTest : public ::testing::Test {
protected:
    World world;
    void SetUp() override {
        world.random.seed(7942);
    }

    /// A ship of player 1 with its controller, in that order, in the world.
    std::shared_ptr<Ship> addFlownShip() {
        world.addObject(new Ship(world, 1, 213, 240, 0));
        const std::shared_ptr<Ship> ship = castObject<Ship>(world.lastObject());
        // The ship must be the last object here, as lastObject() is what the controller gets
        // linked to. The keys are, in order, forward thrust, reverse thrust, left, right and fire.
        world.addObject(new kinput(world, GameKey::W, GameKey::S, GameKey::A, GameKey::D, GameKey::H, world.lastObject()));
        controller = castObject<kinput>(world.lastObject());
        return ship;
    }

    // Set by addFlownShip(). It is a strong reference, so the controller outlives its removal from
    // the world until this is reset.
    std::shared_ptr<kinput> controller;
};

TEST_F(KinputTest, IsAControllerLinkedToItsShip) {
    std::shared_ptr<Ship> ship = addFlownShip();
    EXPECT_EQ(controller->kind, KIND_CONTROLLER);
    EXPECT_EQ(controller->owner, 1);
    ASSERT_EQ(controller->links.size(), 1u);
    EXPECT_EQ(controller->links[0].lock(), ship);
    // Only the world keeps the ship alive: the controller does not.
    ship.reset();
    world.objects.erase(world.objects.begin());
    EXPECT_TRUE(controller->links[0].expired());
}

TEST_F(KinputTest, BothThrustKeysThrustForwardThenBack) {
    const std::shared_ptr<Ship> ship = addFlownShip();
    ship->spin = 0.02;
    world.setInput(held({GameKey::W, GameKey::S}));
    EXPECT_FALSE(controller->update(world));
    EXPECT_EQ(ship->energy, 990);
    // Each thrust multiplies spin by 0.9, so two factors show that both ran: 0.02 becomes 0.0162.
    EXPECT_DOUBLE_EQ(ship->spin, 0.02 * 0.9 * 0.9);
    EXPECT_TRUE(ship->thrusting);
    // 0.07 forward, then 0.03 back in full (it lowers the speed). Back first would have
    // been held back by the speed limit on the way forward.
    EXPECT_DOUBLE_EQ(ship->vx, 0.04);
}

TEST_F(KinputTest, TheLeftKeyWinsOverTheRightKey) {
    struct Case {
        bool left, right;
        double spin;
    };
    // From rest with spin 0: turn(+1) gives 0.003, turn(-1) the fine 0.0015.
    const Case cases[] = {{true, true, 0.003}, {true, false, 0.003}, {false, true, -0.0015}, {false, false, 0}};
    for (const Case& c : cases) {
        // Drops the last case's pair from the world, so each case starts with a ship at rest.
        world.objects.clear();
        const std::shared_ptr<Ship> ship = addFlownShip();
        FrameInput keys;
        keys.set(GameKey::A, c.left);
        keys.set(GameKey::D, c.right);
        world.setInput(keys);
        controller->update(world);
        EXPECT_DOUBLE_EQ(ship->spin, c.spin) << "left " << c.left << " right " << c.right;
    }
}

TEST_F(KinputTest, ThrustingIsClearedOnlyWhenNeitherThrustKeyIsHeld) {
    struct Case {
        bool thrust, reverse, thrusting;
    };
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const Case& c : cases) {
        world.objects.clear();
        const std::shared_ptr<Ship> ship = addFlownShip();
        // Starts true so the case without keys has something to clear.
        ship->thrusting = true;
        FrameInput keys;
        keys.set(GameKey::W, c.thrust);
        keys.set(GameKey::S, c.reverse);
        world.setInput(keys);
        controller->update(world);
        EXPECT_EQ(ship->thrusting, c.thrusting) << "thrust " << c.thrust << " reverse " << c.reverse;
    }
}

TEST_F(KinputTest, NoKeyLeavesTheShipAsItIs) {
    const std::shared_ptr<Ship> ship = addFlownShip();
    ship->thrusting = true;
    ship->vx = 1.5;
    ship->vy = -0.5;
    ship->spin = 0.01;
    ship->energy = 640;
    EXPECT_FALSE(controller->update(world));
    EXPECT_FALSE(ship->thrusting);
    EXPECT_EQ(ship->vx, 1.5);
    EXPECT_EQ(ship->vy, -0.5);
    EXPECT_EQ(ship->spin, 0.01);
    EXPECT_EQ(ship->energy, 640);
    // Still 213 despite vx = 1.5: the controller does not move the ship, whose own update is not
    // run here.
    EXPECT_EQ(ship->x, 213);
    EXPECT_EQ(world.objects.size(), 2u);
}

TEST_F(KinputTest, LeavesInThePassInWhichItsShipExplodesAndFliesNothing) {
    // Only the world keeps the ship alive.
    const std::weak_ptr<Ship> ship = addFlownShip();
    ship.lock()->hp = 0;
    const std::weak_ptr<kinput> weakController = controller;
    // The fixture's strong reference would otherwise keep the controller alive, and weakController
    // could not expire.
    controller.reset();
    world.stepWorld(held({GameKey::W, GameKey::S, GameKey::A, GameKey::D, GameKey::H}));
    EXPECT_TRUE(ship.expired());
    EXPECT_TRUE(weakController.expired());
    // Only the explosion is left: no shot, no shot sound.
    ASSERT_EQ(world.objects.size(), 1u);
    EXPECT_EQ(world.objects[0]->kind, KIND_EXPLOSION);
}

TEST_F(KinputTest, UpdateAsksForRemovalOnceTheShipIsGone) {
    // The returned pointer is dropped, so the erase below destroys the ship.
    addFlownShip();
    world.objects.erase(world.objects.begin());
    world.setInput(held({GameKey::H}));
    EXPECT_TRUE(controller->update(world));
    EXPECT_EQ(world.objects.size(), 1u);  // nothing fired
}

}  // namespace
