/*
 * Checks the ships' bars and the telemetry by drawing into memory bitmaps and reading pixels back,
 * or by comparing the text lines before they are drawn. The fixture gives each test a fresh black
 * picture, and drawBarsOf draws into it at fixed columns that rungRows and gaugeTopRow then scan.
 * Those two helpers measure and assert at once: they return rows and also fail the test on stray
 * pixels. The columns in drawBarsOf and in the helpers must therefore change together. The tests
 * of drawn telemetry use an 800 by 600 bitmap of their own.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "entities/ship.h"
#include "headless_library.h"
#include "present/hud.h"
#include "world/world.h"

namespace {

class HudTest : public ::testing::Test {
protected:
    World world;
    void SetUp() override {
        // The library has to be ready before the lines below, because create_bitmap and makecol
        // both go by its current colour depth.
        useHeadlessLibrary();
        picture = create_bitmap(640, 480);
        clear_bitmap(picture);
        rungColour = makecol(200, 100, 50);
        gaugeColour = makecol(97, 207, 207);
        // Only the top row is a rung; the second row must never show.
        rung = create_bitmap(14, 2);
        clear_to_color(rung, makecol(9, 9, 9));
        hline(rung, 0, 0, 13, rungColour);
    }
    void TearDown() override {
        destroy_bitmap(picture);
        destroy_bitmap(rung);
    }

    void drawBarsOf(const std::shared_ptr<Ship>& ship) {
        // The rung is 14 wide and starts at column 10, so the ladder fills columns 10 to 23. The
        // gauge fills 25 to 30, both ends included, which leaves column 24 black between them.
        drawShipBars(picture, ship, rung, 10, 25, 30, gaugeColour);
    }

    /// True when columns from ... to of row y all hold colour.
    bool rowIs(int y, int from, int to, int colour) const {
        for (int x = from; x <= to; ++x) {
            if (getpixel(picture, x, y) != colour) return false;
        }
        return true;
    }

    /// Rows that hold a rung, checking that each is whole and nothing else is drawn there.
    std::vector<int> rungRows() const {
        std::vector<int> rows;
        for (int y = 0; y < 480; ++y) {
            // A row counts as a rung only if all 14 columns hold the colour. Otherwise it has to
            // be wholly black, so a cut-off rung or the bitmap's grey second row fails the test
            // instead of being passed over.
            if (rowIs(y, 10, 23, rungColour)) {
                rows.push_back(y);
            } else {
                EXPECT_TRUE(rowIs(y, 10, 23, 0)) << "row " << y;
            }
            EXPECT_EQ(getpixel(picture, 9, y), 0) << "row " << y;
            EXPECT_EQ(getpixel(picture, 24, y), 0) << "row " << y;
        }
        return rows;
    }

    /// Top row of the gauge, or -1 without one; checks its columns and its base row.
    int gaugeTopRow() const {
        int top = -1;
        // Scanning upwards means that top ends as the highest filled row. Each filled row must lie
        // directly above the one found before it, so a gauge with a hole in it is reported as a
        // gap.
        for (int y = 479; y >= 0; --y) {
            const bool filled = rowIs(y, 25, 30, gaugeColour);
            if (filled) {
                EXPECT_TRUE(top == -1 || top == y + 1) << "gap above row " << y;
                top = y;
            } else {
                EXPECT_TRUE(rowIs(y, 25, 30, 0)) << "row " << y;
            }
            EXPECT_EQ(getpixel(picture, 24, y), 0) << "row " << y;
            EXPECT_EQ(getpixel(picture, 31, y), 0) << "row " << y;
        }
        if (top != -1) {
            // A gauge that is there at all stands on row 478. Row 479, the last of the picture,
            // stays black with or without one.
            EXPECT_TRUE(rowIs(478, 25, 30, gaugeColour));
        }
        EXPECT_TRUE(rowIs(479, 25, 30, 0));
        return top;
    }

    BITMAP* picture = nullptr;
    BITMAP* rung = nullptr;
    int rungColour = 0, gaugeColour = 0;
};

TEST_F(HudTest, LadderHasOneRungPerPointOfIntegrityTwoRowsApart) {
    struct Case {
        int hp;
        int rungs;
        int highest;
    };
    // The lowest rung sits in row 477 and each further point adds one two rows higher, so the
    // highest is 477 - 2 * (hp - 1): 100 points give 477 - 198 = 279. Zero and negative integrity
    // draw nothing, and their -1 is never compared.
    const Case cases[] = {{100, 100, 279}, {1, 1, 477}, {2, 2, 475}, {0, 0, -1}, {-3, 0, -1}};
    for (const Case& c : cases) {
        // The cases share one picture, so the rungs of the case before would otherwise be counted
        // again.
        clear_bitmap(picture);
        const auto ship = std::make_shared<Ship>(world, 1, 100, 100, 0);
        ship->hp = c.hp;
        ship->energy = 0;
        drawBarsOf(ship);
        const std::vector<int> rows = rungRows();
        // The count is asserted before the rows are compared, and a mismatch ends the test there.
        ASSERT_EQ(static_cast<int>(rows.size()), c.rungs) << "hp " << c.hp;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i], c.highest + 2 * static_cast<int>(i)) << "hp " << c.hp;
        }
        if (!rows.empty()) {
            EXPECT_EQ(rows.back(), 477);
        }
    }
}

TEST_F(HudTest, GaugeRisesFiftyRowsAtFullEnergy) {
    struct Case {
        int energy;
        int top;  // -1: no gauge
    };
    // The top row is 478 less energy / 20 rounded up. 500 gives 478 - 25 = 453, 20 gives 477 and
    // 21 already gives 476. 1009 goes one row above full, since the gauge is not capped at 1000,
    // while zero and below draw no gauge, not even the base row.
    const Case cases[] = {{1000, 428}, {1009, 427}, {500, 453}, {1, 477}, {19, 477},
                          {20, 477},   {21, 476},   {0, -1},    {-5, -1}};
    for (const Case& c : cases) {
        clear_bitmap(picture);
        const auto ship = std::make_shared<Ship>(world, 1, 100, 100, 0);
        ship->hp = 0;  // keep the ladder out of the way
        ship->energy = c.energy;
        drawBarsOf(ship);
        EXPECT_EQ(gaugeTopRow(), c.top) << "energy " << c.energy;
    }
}

TEST_F(HudTest, ShipWithoutIntegrityStillShowsItsGauge) {
    const auto ship = std::make_shared<Ship>(world, 1, 100, 100, 0);
    ship->hp = 0;
    // Energy is left as the constructor set it. The expected top of 428 is the row that 1000 gives
    // in the test above.
    drawBarsOf(ship);
    EXPECT_TRUE(rungRows().empty());
    EXPECT_EQ(gaugeTopRow(), 428);
}

TEST_F(HudTest, RemovedShipShowsNothing) {
    std::weak_ptr<Ship> handle;
    {
        const auto ship = std::make_shared<Ship>(world, 1, 100, 100, 0);
        // The weak handle does not keep the ship alive. The shared_ptr is its one owner, so the
        // end of the block destroys the ship and the handle has expired by the time it is drawn.
        handle = ship;
    }
    drawShipBars(picture, handle, rung, 10, 25, 30, gaugeColour);
    for (int y = 0; y < 480; ++y) ASSERT_TRUE(rowIs(y, 0, 639, 0)) << "row " << y;
}

std::vector<std::string> textsOf(const std::vector<TelemetryLine>& lines) {
    std::vector<std::string> texts;
    for (const TelemetryLine& line : lines) texts.push_back(line.text);
    return texts;
}

TEST_F(HudTest, TelemetryOfShipTwoAtItsStartingPoint) {
    const Ship shown(world, 2, 426, 245, 3.141592653589793);
    // Without a second object there is no time to contact, which leaves six lines. Each number has
    // a place for the sign, at least three whole digits padded with zeros, and five decimals.
    const std::vector<TelemetryLine> lines = telemetryLines(shown, nullptr);
    EXPECT_EQ(textsOf(lines), (std::vector<std::string>{
                                  "     x: 426.00000", "     y: 245.00000", "     b: 003.14159",
                                  "     w: 000.00000", "     H: 000.00000", " speed: 000.00000"}));
    // Lines of a group are 10 rows apart and a new group starts after 20: position, then b, w and
    // H, then speed.
    const int rows[] = {10, 20, 40, 50, 60, 80};
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(lines[i].y, rows[i]);
        EXPECT_FALSE(lines[i].warning);
    }
}

TEST_F(HudTest, TelemetryShowsTheTimeToContactOnlyWithAnotherShip) {
    const Ship shown(world, 2, 426, 245, 3.141592653589793);
    struct Case {
        double otherX;
        double otherVx;
        const char* text;
    };
    const Case cases[] = {
        {213, 0, "   TtC: 999.00000"},  // both at rest: never
        {420, 0, "   TtC: 666.00000"},  // already overlapping
        {306, 1, "   TtC: 100.00000"},  // 120 apart, closing at 1, touching at 20
    };
    for (const Case& c : cases) {
        Ship other(world, 1, c.otherX, 245, 0);
        other.vx = c.otherVx;
        const std::vector<TelemetryLine> lines = telemetryLines(shown, &other);
        // A second object adds a seventh line directly below the speed. The size is asserted first
        // because lines[6] would otherwise be read past the end.
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[6].y, 90);
        EXPECT_TRUE(lines[6].warning);
        EXPECT_EQ(lines[6].text, c.text);
    }
}

TEST_F(HudTest, TelemetryNumbersKeepTheirSignColumn) {
    Ship shown(world, 2, 426, 245, 0);
    // The minus takes the column that stays blank for positive numbers, so the digits do not
    // shift.
    shown.spin = -1.5;
    shown.vx = 3;
    shown.vy = -4;
    const std::vector<std::string> texts = textsOf(telemetryLines(shown, nullptr));
    EXPECT_EQ(texts[3], "     w:-001.50000");
    // H comes from the velocity and not from the ship's heading, which is 0 here. The angle
    // -0.92730 is brought into the range from 0 to 2 pi by adding a full turn.
    EXPECT_EQ(texts[4], "     H: 005.35589");  // atan2(-4, 3) + 2 pi
    EXPECT_EQ(texts[5], " speed: 005.00000");
}

TEST_F(HudTest, TelemetryIsPrintedBlueWithTheTimeToContactInRed) {
    BITMAP* window = create_bitmap(800, 600);
    const Ship shown(world, 2, 426, 245, 3.141592653589793);
    const Ship other(world, 1, 213, 240, 0);
    // Lists, from top to bottom, the rows that hold at least one pixel of the colour. The break
    // enters a row once however many pixels match, and the order makes front() and back() the
    // outermost rows.
    auto rowsWith = [&](int colour) {
        std::vector<int> rows;
        for (int y = 0; y < 110; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (getpixel(window, x, y) == colour) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    };
    const int blue = makecol(0, 0, 255), red = makecol(255, 0, 0);
    // The casts give both entries one type, without which the list in the braces could not be
    // deduced.
    for (const CObject* second : {static_cast<const CObject*>(&other), static_cast<const CObject*>(nullptr)}) {
        clear_bitmap(window);
        drawTelemetry(window, shown, second);
        for (int y : rowsWith(blue)) {
            // A character is 8 rows high, so the lines at 10 and 20 cover rows 10 to 27, those at
            // 40, 50 and 60 cover 40 to 67, and the speed covers 80 to 87.
            const bool inALine = (y >= 10 && y < 28) || (y >= 40 && y < 68) || (y >= 80 && y < 88);
            EXPECT_TRUE(inALine) << "blue in row " << y;
        }
        EXPECT_FALSE(rowsWith(blue).empty());
        const std::vector<int> redRows = rowsWith(red);
        if (second) {
            ASSERT_FALSE(redRows.empty());
            EXPECT_GE(redRows.front(), 90);
            EXPECT_LT(redRows.back(), 98);
        } else {
            EXPECT_TRUE(redRows.empty());
        }
    }
    destroy_bitmap(window);
}

// Ship 2 at its starting point closing on ship 1, at rest 213 units to its left, at
// 2^-200 units a frame: the 193 units between their circles take 193 * 2^200 frames.
const double CLOSING_SPEED = std::ldexp(1.0, -200);

TEST_F(HudTest, LongTelemetryValuesArePrintedWhole) {
    const Ship other(world, 1, 213, 245, 0);
    Ship closing(world, 2, 426, 245, 3.141592653589793);
    closing.vx = -CLOSING_SPEED;
    // A small whole number times a power of two is held exactly by a double, so all the digits can
    // be compared. The field grows to fit them instead of cutting the number short.
    EXPECT_EQ(telemetryLines(closing, &other)[6].text,
              "   TtC: 310139042541985123179598683821844382286785177800079017213165568.00000");

    Ship far(world, 2, std::ldexp(1.0, 200), -std::ldexp(1.0, 200), 0);
    const std::vector<std::string> texts = textsOf(telemetryLines(far, nullptr));
    EXPECT_EQ(texts[0], "     x: 1606938044258990275541962092341162602522202993782792835301376.00000");
    EXPECT_EQ(texts[1], "     y:-1606938044258990275541962092341162602522202993782792835301376.00000");
}

TEST_F(HudTest, LongTelemetryLinesAreDrawnUpToTheWindowsEdge) {
    BITMAP* window = create_bitmap(800, 600);
    clear_bitmap(window);
    const Ship other(world, 1, 213, 245, 0);
    Ship shown(world, 2, 426, 245, 3.141592653589793);
    shown.vx = -CLOSING_SPEED;
    shown.spin = std::ldexp(1.0, 400);  // 121 digits: a line wider than the window
    drawTelemetry(window, shown, &other);
    // Gives the last column of the colour within the 8 rows of one text line, or -1 if the colour
    // is not there.
    auto rightmost = [&](int colour, int top) {
        int last = -1;
        for (int y = top; y < top + 8; ++y) {
            for (int x = 0; x < 800; ++x) {
                if (getpixel(window, x, y) == colour) last = std::max(last, x);
            }
        }
        return last;
    };
    // The library's font is 8 pixels a character: the 77 characters of the time to
    // contact end in the cell from x 608 to 615.
    const int red = rightmost(makecol(255, 0, 0), 90);
    EXPECT_GE(red, 608);
    EXPECT_LT(red, 616);
    // The spin line in row 50 has 8 + 121 + 6 = 135 characters, or 1080 pixels. The window holds
    // 100 of them, so blue must reach the last cell, columns 792 to 799.
    EXPECT_GE(rightmost(makecol(0, 0, 255), 50), 792);
    destroy_bitmap(window);
}

}  // namespace
