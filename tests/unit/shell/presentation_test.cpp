#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>
#include <string>

#include "data/entries.h"
#include "entities/ship.h"
#include "headless_game.h"
#include "present/hud.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "world/world.h"

// The frame's bars and telemetry on memory bitmaps, as the window would get them.

namespace {

class Presentation : public HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        savedStrips_[0] = hudStrip1;
        savedStrips_[1] = hudStrip2;
        // A rung of each colour, so that each ladder shows whose rung it copies.
        hudStrip1 = rung(makecol(10, 20, 30));
        hudStrip2 = rung(makecol(40, 50, 60));
        window = create_bitmap(800, 600);
    }
    void TearDown() override {
        destroy_bitmap(hudStrip1);
        destroy_bitmap(hudStrip2);
        hudStrip1 = savedStrips_[0];
        hudStrip2 = savedStrips_[1];
        destroy_bitmap(window);
        HeadlessGame::TearDown();
    }

    static BITMAP* rung(int colour) {
        BITMAP* b = create_bitmap(14, 1);
        clear_to_color(b, colour);
        return b;
    }

    /// The columns of row y of the back buffer that hold colour, as "from-to" runs.
    std::string runsOf(int y, int colour) const {
        std::string runs;
        for (int x = 0; x < backBuffer->w; ++x) {
            if (getpixel(backBuffer, x, y) != colour) continue;
            int end = x;
            while (end + 1 < backBuffer->w && getpixel(backBuffer, end + 1, y) == colour) ++end;
            runs += (runs.empty() ? "" : " ") + std::to_string(x) + "-" + std::to_string(end);
            x = end;
        }
        return runs;
    }

    /// Whether the two bitmaps hold the same pixels.
    static bool samePixels(BITMAP* a, BITMAP* b) {
        for (int y = 0; y < a->h; ++y) {
            for (int x = 0; x < a->w; ++x) {
                if (getpixel(a, x, y) != getpixel(b, x, y)) return false;
            }
        }
        return true;
    }

    BITMAP* window = nullptr;

private:
    BITMAP* savedStrips_[2] = {};
};

TEST_F(Presentation, EachPlayersBarsStandInTheirOwnCornerInTheirOwnColours) {
    const std::shared_ptr<Ship> ship1 = match().ship1.lock();
    const std::shared_ptr<Ship> ship2 = match().ship2.lock();
    ship1->hp = 3;
    ship1->energy = 1000;  // gauge rows 428 ... 478
    ship2->hp = 5;
    ship2->energy = 500;   // rows 453 ... 478
    clear_bitmap(backBuffer);
    drawBars(*shown);

    const int rung1 = makecol(10, 20, 30), rung2 = makecol(40, 50, 60);
    const int gauge1 = makecol(97, 207, 207), gauge2 = makecol(97, 255, 190);
    // Ladders: player 1 from column 10, player 2 from 620, each 14 wide; rungs at rows
    // 480 - 2n - 1 for n = 1 ... hp.
    for (int n = 1; n <= 5; ++n) {
        const int y = 480 - 2 * n - 1;
        EXPECT_EQ(runsOf(y, rung1), n <= 3 ? "10-23" : "") << "row " << y;
        EXPECT_EQ(runsOf(y, rung2), "620-633") << "row " << y;
    }
    EXPECT_EQ(runsOf(476, rung2), "") << "a blank row between rungs";
    // Gauges: player 1 over columns 25 ... 30, player 2 over 613 ... 618, from row 478 up.
    for (int y : {478, 453}) {
        EXPECT_EQ(runsOf(y, gauge1), "25-30") << "row " << y;
        EXPECT_EQ(runsOf(y, gauge2), "613-618") << "row " << y;
    }
    EXPECT_EQ(runsOf(452, gauge2), "");
    EXPECT_EQ(runsOf(428, gauge1), "25-30");
    EXPECT_EQ(runsOf(427, gauge1), "");
    EXPECT_EQ(runsOf(479, gauge1) + runsOf(479, gauge2), "") << "the base row stays clear";
}

// The telemetry is player 2's ship, timed against player 1's; it goes while player 2
// is left without an opponent and stops once player 2's ship is gone.
TEST_F(Presentation, TelemetryShowsShipTwoAgainstShipOneWhileShipTwoLives) {
    BITMAP* expected = create_bitmap(800, 600);
    std::shared_ptr<Ship> ship2 = match().ship2.lock();
    std::shared_ptr<Ship> ship1 = match().ship1.lock();
    ship2->vx = -1;  // closing on ship 1: a time to contact that is neither 666 nor 999
    FrameOutput output;
    output.window = window;

    clear_bitmap(window);
    printTelemetry(*shown, window);
    clear_bitmap(expected);
    drawTelemetry(expected, *ship2, ship1.get());
    EXPECT_TRUE(samePixels(window, expected)) << "ship 2's readout with its time to contact with ship 1";
    clear_bitmap(expected);
    drawTelemetry(expected, *ship1, ship2.get());
    EXPECT_FALSE(samePixels(window, expected)) << "not ship 1's";

    // Presented: the stretched picture with the same readout over it.
    clear_bitmap(backBuffer);
    presentFrame(*shown, output);
    clear_bitmap(expected);
    drawTelemetry(expected, *ship2, ship1.get());
    EXPECT_TRUE(samePixels(window, expected));

    // Ship 1 gone: the readout without its time to contact.
    for (auto it = world().objects.begin(); it != world().objects.end(); ++it) {
        if (it->get() == ship1.get()) {
            world().objects.erase(it);
            break;
        }
    }
    ship1.reset();
    clear_bitmap(window);
    presentFrame(*shown, output);
    clear_bitmap(expected);
    drawTelemetry(expected, *ship2, nullptr);
    EXPECT_TRUE(samePixels(window, expected));

    // Ship 2 gone: nothing but the picture.
    world().objects.clear();
    ship2.reset();
    clear_to_color(window, makecol(1, 2, 3));
    presentFrame(*shown, output);
    clear_bitmap(expected);
    EXPECT_TRUE(samePixels(window, expected)) << "the black picture stretched, no readout";

    // Without a window nothing is presented at all.
    output.window = nullptr;
    presentFrame(*shown, output);
    destroy_bitmap(expected);
}

// A data file that cannot be used ends the start-up with 2, the code of a data
// failure, and the game's message; 1 is for the library and the display.
TEST(StartUp, ADataFailureReturnsTwoWithTheMessageOfTheFailure) {
    const std::string dir = testing::TempDir();
    struct Case {
        std::string path;
        const char* firstLine;
    };
    const Case cases[] = {
        {dir + "start_up_none.dat", "Error loading PAL data!\n"},
        {dir, "Error loading PAL data!\n"},
        {"/dev/null", "Error loading PAL data!\n"},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(startUpHeadless(c.path.c_str(), message), 2) << c.path;
        EXPECT_EQ(message.rfind(c.firstLine, 0), 0u) << message;
        EXPECT_GT(message.size(), std::string(c.firstLine).size() + 1) << "a second line says what and where";
    }
}

}  // namespace
