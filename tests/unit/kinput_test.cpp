/*
 * Checks how a controller turns the held keys of the current frame into thrust, turning and shots
 * of the ship it is linked to, and how it leaves once that ship is gone. Tests set the world's
 * input first and then call update directly, or let stepWorld run a whole frame. The world owns
 * the objects and the controller refers to its ship weakly, so several tests depend on which
 * strong handles are still held.
 */
#include <gtest/gtest.h>

#include <memory>

#include "entities/explosion.h"
#include "entities/kinput.h"
#include "entities/ship.h"
#include "headless_library.h"
#include "shell/key_script.h"
#include "shell/match_setup.h"
#include "world/random.h"
#include "world/world.h"

#include "test_support.h"

namespace {

class KinputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world, its input, the random sequence and nextControllerX outlive a test, so each is
        // put back before the next one starts.
        theWorld.objects.clear();
        theWorld.setInput(FrameInput{});
        seedGameRand(7942);
        nextControllerX = 4;
    }
    void TearDown() override {
        theWorld.objects.clear();
        theWorld.setInput(FrameInput{});
        nextControllerX = 4;
    }

    /// A ship of player 1 with its controller, in that order, in the world.
    std::shared_ptr<Ship> addFlownShip() {
        theWorld.addObject(new Ship(1, 213, 240, 0));
        const std::shared_ptr<Ship> ship = castObject<Ship>(theWorld.lastObject());
        // lastObject() is still the ship when this argument is evaluated; after the call it is the
        // controller. In an empty world the ship thus ends up at index 0, which other tests rely
        // on to erase it.
        theWorld.addObject(new kinput(GameKey::W, GameKey::S, GameKey::A, GameKey::D, GameKey::H, theWorld.lastObject()));
        controller = castObject<kinput>(theWorld.lastObject());
        return ship;
    }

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
    // The local handle had to be reset first, or the ship would outlive its removal from the
    // world.
    theWorld.objects.erase(theWorld.objects.begin());
    EXPECT_TRUE(controller->links[0].expired());
}

TEST_F(KinputTest, BothThrustKeysThrustForwardThenBack) {
    const std::shared_ptr<Ship> ship = addFlownShip();
    // A spin other than 0 makes the damping visible: each of the two thrusts multiplies it by 0.9,
    // giving 0.0162.
    ship->spin = 0.02;
    theWorld.setInput(held({GameKey::W, GameKey::S}));
    EXPECT_FALSE(controller->update(theWorld));
    EXPECT_EQ(ship->energy, 990);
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
        // A new ship for each case, so the spin starts at 0 and does not add up over the cases.
        theWorld.objects.clear();
        const std::shared_ptr<Ship> ship = addFlownShip();
        FrameInput keys;
        keys.set(GameKey::A, c.left);
        keys.set(GameKey::D, c.right);
        theWorld.setInput(keys);
        controller->update(theWorld);
        EXPECT_DOUBLE_EQ(ship->spin, c.spin) << "left " << c.left << " right " << c.right;
    }
}

TEST_F(KinputTest, ThrustingIsClearedOnlyWhenNeitherThrustKeyIsHeld) {
    struct Case {
        bool thrust, reverse, thrusting;
    };
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const Case& c : cases) {
        theWorld.objects.clear();
        const std::shared_ptr<Ship> ship = addFlownShip();
        // Starts as true, so a false at the end can only come from update clearing it.
        ship->thrusting = true;
        FrameInput keys;
        keys.set(GameKey::W, c.thrust);
        keys.set(GameKey::S, c.reverse);
        theWorld.setInput(keys);
        controller->update(theWorld);
        EXPECT_EQ(ship->thrusting, c.thrusting) << "thrust " << c.thrust << " reverse " << c.reverse;
    }
}

TEST_F(KinputTest, NoKeyLeavesTheShipAsItIs) {
    const std::shared_ptr<Ship> ship = addFlownShip();
    ship->thrusting = true;
    // Values other than 0 show a change that a ship at rest would hide, such as a damped spin.
    ship->vx = 1.5;
    ship->vy = -0.5;
    ship->spin = 0.01;
    ship->energy = 640;
    EXPECT_FALSE(controller->update(theWorld));
    EXPECT_FALSE(ship->thrusting);
    EXPECT_EQ(ship->vx, 1.5);
    EXPECT_EQ(ship->vy, -0.5);
    EXPECT_EQ(ship->spin, 0.01);
    EXPECT_EQ(ship->energy, 640);
    EXPECT_EQ(ship->x, 213);
    EXPECT_EQ(theWorld.objects.size(), 2u);
}

TEST_F(KinputTest, LeavesInThePassInWhichItsShipExplodesAndFliesNothing) {
    // Only the world keeps the ship alive.
    const std::weak_ptr<Ship> ship = addFlownShip();
    ship.lock()->hp = 0;
    const std::weak_ptr<kinput> weakController = controller;
    // The fixture's handle would keep the controller alive and the check for its removal would
    // fail.
    controller.reset();
    // All five keys are held, the fire key included, so a controller that still acted on its dying
    // ship would leave a shot behind.
    theWorld.stepWorld(held({GameKey::W, GameKey::S, GameKey::A, GameKey::D, GameKey::H}));
    EXPECT_TRUE(ship.expired());
    EXPECT_TRUE(weakController.expired());
    // Only the explosion is left: no shot, no shot sound.
    ASSERT_EQ(theWorld.objects.size(), 1u);
    EXPECT_EQ(theWorld.objects[0]->kind, KIND_EXPLOSION);
}

TEST_F(KinputTest, UpdateAsksForRemovalOnceTheShipIsGone) {
    addFlownShip();
    theWorld.objects.erase(theWorld.objects.begin());
    theWorld.setInput(held({GameKey::H}));
    // True asks the caller to remove the controller; update does not do so itself, which is why
    // one object remains below.
    EXPECT_TRUE(controller->update(theWorld));
    EXPECT_EQ(theWorld.objects.size(), 1u);  // nothing fired
}

TEST_F(KinputTest, EachPlayerReactsOnlyToItsOwnFiveKeys) {
    useHeadlessLibrary();
    const Match match = setUpMatch();
    const std::shared_ptr<Ship> ships[2] = {match.ship1.lock(), match.ship2.lock()};
    // Index 2 and 4 are the controllers in the order setUpMatch adds objects. The plain pointers
    // stay valid because the test only cuts off objects added after the opening ones.
    CObject* controllers[2] = {theWorld.objects[2].get(), theWorld.objects[4].get()};
    const std::size_t opening = theWorld.objects.size();

    for (int k = 0; k < GAME_KEY_COUNT; ++k) {
        const GameKey key = static_cast<GameKey>(k);
        theWorld.setInput(held({key}));
        for (int p = 0; p < 2; ++p) {
            Ship& ship = *ships[p];
            // Clears what the previous key left behind and gives the ship energy and no cooldown,
            // so that nothing but the key decides whether it reacts.
            ship.vx = ship.vy = ship.spin = 0;
            ship.energy = 1000;
            ship.cooldown = 0;
            ship.thrusting = false;
            // Drops what an earlier shot added, so the size can serve as the sign of firing.
            theWorld.objects.resize(opening);
            controllers[p]->update(theWorld);
            // Thrust keys show in thrusting, turn keys in spin, and the fire key in the number of
            // objects.
            const bool reacted = ship.thrusting || ship.spin != 0 || theWorld.objects.size() != opening;
            // W S A D H are player 1's, the next five player 2's, the last two nobody's.
            const bool own = p == 0 ? k < 5 : (k >= 5 && k < 10);
            EXPECT_EQ(reacted, own) << "player " << p + 1 << " key " << scriptKeyName(key);
        }
    }
    theWorld.objects.resize(opening);
}

}  // namespace
