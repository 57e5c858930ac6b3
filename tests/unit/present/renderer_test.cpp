/*
 * Runs the renderer without a screen: sprites drawn are logged in a list, sound calls go to a
 * recording device, and lines and circles land in a memory bitmap. The sprites, the thrust sample
 * and the engine voices are globals, so the fixture swaps in its own and puts the old ones back
 * afterwards. Its sprites are all mask colour, which means that a pixel found in the picture comes
 * from the overlay or the stars and not from a sprite. Tests add objects to the world, draw one of
 * them or the whole world, and then look at the log, the calls or the pixels.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>
#include <vector>

#include "data/entries.h"
#include "entities/explosion.h"
#include "entities/kinput.h"
#include "entities/rock.h"
#include "entities/ship.h"
#include "entities/sound_event.h"
#include "entities/starfield.h"
#include "headless_library.h"
#include "present/audio_cues.h"
#include "present/renderer.h"
#include "present/sound_device.h"
#include "world/world.h"

#include "camera_support.h"
#include "test_support.h"

namespace {

/// A sprite of the given size that leaves no pixel: all mask colour.
BITMAP* blankSprite(int w, int h) {
    BITMAP* sprite = create_bitmap(w, h);
    clear_to_color(sprite, bitmap_mask_color(sprite));
    return sprite;
}

class RendererTest : public ::testing::Test {
protected:
    World world;
    void SetUp() override {
        useHeadlessLibrary();
        // The voices are reset here and again in TearDown, so that no test takes over an engine
        // sound that another one left running.
        engineVoice1 = engineVoice2 = -1;
        // TearDown puts these back by index, so the order here and there must agree.
        saved = {shipSprite1, shipSprite2, rockSprite, explosionSprite};
        savedThrust = thrustSample;
        thrustSample = create_sample(8, 0, 11025, 100);
        shipSprite1 = blankSprite(32, 24);
        shipSprite2 = blankSprite(32, 24);
        rockSprite = blankSprite(40, 30);
        explosionSprite = blankSprite(64, 48);
        picture = create_bitmap(640, 480);
        clear_bitmap(picture);
        // The target points at the fixture's own log and sound recorder, so what is drawn adds up
        // over a test until it clears them. The overlay starts switched off.
        target = RenderTarget{picture, &sound, &drawn, false, makeStarShades()};
    }
    void TearDown() override {
        engineVoice1 = engineVoice2 = -1;
        for (BITMAP* sprite : {shipSprite1, shipSprite2, rockSprite, explosionSprite}) {
            // A sprite may be null here, because one test frees shipSprite1 itself.
            if (sprite) destroy_bitmap(sprite);
        }
        shipSprite1 = saved[0];
        shipSprite2 = saved[1];
        rockSprite = saved[2];
        explosionSprite = saved[3];
        destroy_sample(thrustSample);
        thrustSample = savedThrust;
        destroy_bitmap(picture);
    }

    template <class T>
    T& add(T* object) {
        // The world holds the object from here on. The reference returned is good only as long as
        // world.objects still has it.
        world.addObject(object);
        return *object;
    }

    void draw(const Camera& camera, CObject& object) {
        for (const ObjectRef& o : world.objects) {
            // Objects are matched by address, not by value. One that is missing from the world
            // fails the test instead of quietly drawing nothing.
            if (o.get() == &object) return drawObject(camera, world, target, *o);
        }
        FAIL() << "object not in the world";
    }

    std::vector<std::string> namesDrawn() const {
        std::vector<std::string> names;
        for (const SpriteDrawn& s : drawn) names.push_back(s.name);
        return names;
    }

    int pixelsSet() const {
        int n = 0;
        for (int y = 0; y < picture->h; ++y) {
            // Each comparison adds 1 for a pixel that is not black, the colour the picture was
            // cleared to.
            for (int x = 0; x < picture->w; ++x) n += getpixel(picture, x, y) != 0;
        }
        return n;
    }

    const Camera fullView = viewOn(320, 240, 640, 480);
    std::vector<BITMAP*> saved;  // the sprites of whoever ran before
    SAMPLE* savedThrust = nullptr;
    BITMAP* picture = nullptr;
    SoundCallLog sound;
    std::vector<SpriteDrawn> drawn;
    RenderTarget target{nullptr, nullptr};
};

TEST_F(RendererTest, ShipSpriteIsChosenByOwnerAndPlacedAtItsCorner) {
    struct Case {
        int owner;
        double heading;
        const char* name;
        int angleUnits;
    };
    // Ship 1 has a sprite of its own, and owner 5 shows that other owners fall to the second one.
    // The angle is -heading * 128 / pi, truncated, so 0.5 gives -20.
    const Case cases[] = {{1, 0.5, "ship1", -20}, {2, 3.141592653589793, "ship2", -128}, {5, 0.5, "ship2", -20}};
    for (const Case& c : cases) {
        // Each case expects exactly one sprite, so both the world and the log are emptied first.
        world.objects.clear();
        drawn.clear();
        Ship& ship = add(new Ship(world, c.owner, 100, 200, c.heading));
        draw(fullView, ship);
        ASSERT_EQ(drawn.size(), 1u) << "owner " << c.owner;
        EXPECT_EQ(std::string(drawn[0].name), c.name);
        // The corner is the ship's place less half the 32 by 24 sprite: 100 - 16 = 84, and 480 -
        // 200 - 12 = 268 because y is turned over. The scale 65536 is 1 in 16.16 fixed point.
        EXPECT_EQ(drawn[0].x, 84);
        EXPECT_EQ(drawn[0].y, 268);
        EXPECT_EQ(drawn[0].angle, itofix(c.angleUnits));
        EXPECT_EQ(drawn[0].scale, 65536);
    }
}

TEST_F(RendererTest, ThrustingShipIsPannedByItsPlaceInThePicture) {
    Ship& ship = add(new Ship(world, 1, 100, 200, 0.5));
    ship.thrusting = true;
    sound.nextVoice = 3;
    draw(fullView, ship);
    ASSERT_FALSE(sound.calls.empty());
    // Voice 3, set above, is the one the pan must name. The pan is 100 * 255 / 640 = 39.8,
    // truncated to 39, and it is expected as the last call but one.
    const SoundCall expectedPan = SoundCall::onVoice(SoundCall::SET_PAN, 3, 39);
    EXPECT_EQ(sound.calls[sound.calls.size() - 2], expectedPan);
}

TEST_F(RendererTest, ShipWithoutASpriteIsNotDrawnButStillSounds) {
    destroy_bitmap(shipSprite1);
    // Nulled as well as freed, since TearDown destroys whatever the global still points to.
    shipSprite1 = nullptr;
    Ship& ship = add(new Ship(world, 1, 100, 200, 0.5));
    ship.thrusting = true;
    sound.nextVoice = 0;
    draw(fullView, ship);
    EXPECT_TRUE(drawn.empty());
    EXPECT_FALSE(sound.calls.empty());
}

TEST_F(RendererTest, RocksAndExplosionsAreScaledByTheirRadius) {
    Rock& rock = add(new Rock(world, nullptr));
    rock.x = 300;
    rock.y = 200;
    rock.radius = 28;
    rock.heading = 1.0;
    draw(fullView, rock);

    // The explosion takes its place from the rock, so the rock has to be positioned before this
    // line.
    Explosion& boom = add(new Explosion(world, rock));
    boom.radius = 24;
    boom.heading = 0;
    draw(fullView, boom);

    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(std::string(drawn[0].name), "rock");
    // Radius 28 over the rock sprite's 7 gives scale 4, so the 40 by 30 sprite becomes 160 by 120
    // and its corner lies 80 and 60 before the centre at (300, 280). The angle is positive, the
    // opposite turn to that of ships.
    EXPECT_EQ(drawn[0].x, 220);
    EXPECT_EQ(drawn[0].y, 220);
    EXPECT_EQ(drawn[0].angle, itofix(40));
    EXPECT_EQ(drawn[0].scale, itofix(4));
    EXPECT_EQ(std::string(drawn[1].name), "explosion");
    // Explosions divide by 12 instead: 24 / 12 = 2, and the corner is 300 - 64 = 236 and 280 - 48
    // = 232.
    EXPECT_EQ(drawn[1].x, 236);
    EXPECT_EQ(drawn[1].y, 232);
    EXPECT_EQ(drawn[1].scale, itofix(2));
}

TEST_F(RendererTest, DrawWorldDrawsInListOrderAndLeavesOutWhatIsOutOfView) {
    // The lower-left quarter of the world.
    const Camera quarter = viewOn(160, 120, 320, 240);
    // The rocks' constructor takes no position, so they are moved once they are in the world.
    auto place = [](CObject& o, double x, double y) {
        o.x = x;
        o.y = y;
    };
    add(new Ship(world, 1, 100, 100, 0));
    place(add(new Rock(world, nullptr)), 600, 400);  // out of view
    place(add(new Rock(world, nullptr)), 50, 50);
    add(new Ship(world, 2, 300, 200, 0));
    place(add(new Rock(world, nullptr)), 60, 100);
    Rock& bigRock = add(new Rock(world, nullptr));
    // At two pixels a unit the centre falls at column 660 and the sprite is 40 * 8 = 320 pixels
    // wide. It would reach back to column 500, yet it is left out because only the centre counts.
    place(bigRock, 330, 100);  // centre just outside: the whole sprite goes
    bigRock.radius = 28;
    place(add(new Explosion(world, bigRock)), 500, 100);  // out of view
    add(new Sound(world, CUE_SHOT, 100, 100));              // heard, not drawn

    drawWorld(world, quarter, target);
    EXPECT_EQ(namesDrawn(), (std::vector<std::string>{"ship1", "rock", "ship2", "rock"}));
}

TEST_F(RendererTest, StarfieldIsDrawnEvenWhenItsCentreIsOutOfView) {
    const Camera upperRight = viewOn(480, 360, 320, 240);  // (40, 40) is far outside
    Starfield& field = add(new Starfield(world));
    field.activeStars = 1;
    // The last two numbers are the pixel where the star is drawn, whatever the camera shows. Depth
    // 2 falls in the nearest shade, white.
    field.stars[0] = Star{0, 0, itofix(2), 10, 20};
    draw(upperRight, field);
    EXPECT_EQ(getpixel(picture, 10, 20), makecol(255, 255, 255));

    // Any other object with its centre there is left out.
    Rock& rock = add(new Rock(world, nullptr));
    rock.x = 40;
    rock.y = 40;
    draw(upperRight, rock);
    EXPECT_TRUE(drawn.empty());
}

TEST_F(RendererTest, OverlayShowsCircleIntegrityArcLeadLineAndMarks) {
    target.overlay = true;
    Ship& ship = add(new Ship(world, 1, 100, 200, 0.5));
    ship.vx = 1;
    ship.vy = 2;
    draw(fullView, ship);
    const int green = makecol(0, 255, 0), blue = makecol(0, 0, 255), white = makecol(255, 255, 255);
    // At full integrity the green arc covers the red circle all round, radius 10 at (100, 280).
    EXPECT_EQ(getpixel(picture, 100, 270), green);
    EXPECT_EQ(getpixel(picture, 90, 280), green);
    EXPECT_EQ(getpixel(picture, 100, 290), green);
    EXPECT_EQ(getpixel(picture, 110, 280), green);
    // Ten frames at (1, 2) lead to world (110, 220), which is row 480 - 220 = 260.
    EXPECT_EQ(getpixel(picture, 110, 260), blue);   // ten frames ahead
    EXPECT_EQ(getpixel(picture, 108, 275), white);  // heading mark about (107, 275)
    EXPECT_EQ(getpixel(picture, 101, 280), white);  // centre mark
    EXPECT_EQ(getpixel(picture, 100, 240), 0);
}

TEST_F(RendererTest, OverlayArcAtHalfIntegrityCoversOnlyTheLowerHalf) {
    target.overlay = true;
    Ship& ship = add(new Ship(world, 1, 100, 200, 0));
    ship.hp = 50;
    draw(fullView, ship);
    // Half integrity spans the angles from -127 to -1 in 256ths of a turn, and -64 points straight
    // down. The green therefore covers the bottom, and the red circle shows through at the top.
    EXPECT_EQ(getpixel(picture, 100, 270), makecol(255, 0, 0));
    EXPECT_EQ(getpixel(picture, 100, 290), makecol(0, 255, 0));
}

TEST_F(RendererTest, ControllersShowOnlyAsOverlayCirclesNearTheLowerLeftCorner) {
    add(new Ship(world, 1, 300, 300, 0));
    kinput& first = add(new kinput(world, GameKey::W, GameKey::S, GameKey::A, GameKey::D, GameKey::H, world.lastObject()));
    // The last object is now the first controller, so the ship has to be named by its index.
    kinput& second = add(new kinput(world, GameKey::W, GameKey::S, GameKey::A, GameKey::D, GameKey::H, world.objects[0]));
    EXPECT_EQ(first.x, 4);
    EXPECT_EQ(second.x, 16);

    draw(fullView, first);
    draw(fullView, second);
    EXPECT_EQ(pixelsSet(), 0);  // no sprite, no overlay without the flag

    target.overlay = true;
    draw(fullView, first);
    draw(fullView, second);
    EXPECT_TRUE(drawn.empty());
    // Circles of radius 3 at (4, 468) and (16, 468), the arc all round them.
    for (int cx : {4, 16}) {
        EXPECT_EQ(getpixel(picture, cx - 3, 468), makecol(0, 255, 0)) << cx;
        EXPECT_EQ(getpixel(picture, cx, 471), makecol(0, 255, 0)) << cx;
        EXPECT_EQ(getpixel(picture, cx + 3, 468), makecol(0, 255, 0)) << cx;
    }
}

TEST_F(RendererTest, NoOverlayForAnObjectWithoutRadius) {
    target.overlay = true;
    Sound& event = add(new Sound(world, CUE_IMPACT, 300, 200));
    event.radius = 0;
    Ship& ship = add(new Ship(world, 1, 100, 200, 0));
    ship.radius = 0;
    draw(fullView, event);
    draw(fullView, ship);
    // The ship's sprite is blank, so any pixel set here could only come from the overlay.
    EXPECT_EQ(pixelsSet(), 0);
    // The same event with its usual radius 3 does show.
    event.radius = 3;
    draw(fullView, event);
    EXPECT_GT(pixelsSet(), 0);
}

}  // namespace
