#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "world/object.h"
#include "world/random.h"
#include "world/world.h"

namespace {

std::vector<std::string> updateLog;
std::vector<std::string> askLog;  // one entry "AB" per collisionFlags call: A asked about B

// A named object that logs its updates and every contact-flag query it gets, and can
// be given something to do in either (append to the world, ask for removal).
class Spy : public CObject {
public:
    Spy(World& world, std::string name_) : CObject(world, nullptr, KIND_SOUND), name(std::move(name_)) {}

    std::string name;
    int updates = 0;
    std::function<bool()> onUpdate;       // result of update(); false when unset
    mutable std::function<void()> onAsk;  // run once, at the first flag query

    bool update(World&) override {
        ++updates;
        updateLog.push_back(name);
        return onUpdate ? onUpdate() : false;
    }
    int collisionFlags(const CObject& other) const override {
        askLog.push_back(name + static_cast<const Spy&>(other).name);
        if (onAsk) {
            auto action = std::move(onAsk);
            onAsk = nullptr;
            action();
        }
        return 0;  // no contact ever: the pass itself is what is watched
    }
};

Spy* addSpy(World& world, const std::string& name) {
    Spy* spy = new Spy(world, name);
    world.addObject(spy);
    return spy;
}

std::vector<std::string> namesInWorld(const World& world) {
    std::vector<std::string> names;
    for (const ObjectRef& o : world.objects) names.push_back(static_cast<Spy&>(*o).name);
    return names;
}

using Names = std::vector<std::string>;

class WorldStep : public ::testing::Test {
protected:
    World world;
    void SetUp() override {
        updateLog.clear();
        askLog.clear();
    }
};

}  // namespace

TEST_F(WorldStep, EmptyWorldStepsToNothing) {
    world.random.seed(3);
    world.stepWorld({});
    EXPECT_TRUE(world.objects.empty());
    EXPECT_EQ(world.random.draws(), 0u);
}

TEST_F(WorldStep, LastObjectIsTheOneJustAdded) {
    EXPECT_EQ(world.lastObject(), nullptr) << "an empty world has none";
    addSpy(world, "A");
    Spy* b = addSpy(world, "B");
    EXPECT_EQ(world.lastObject().get(), b);
}

TEST_F(WorldStep, ObjectsAppendedInTheUpdatePassAreUpdatedInItAfterAllEarlierOnes) {
    addSpy(world, "A");
    Spy* b = addSpy(world, "B");
    addSpy(world, "C");
    b->onUpdate = [this] {
        Spy* d = addSpy(world, "D");
        d->onUpdate = [this] {
            addSpy(world, "E");  // appended by a newcomer: still this pass
            return false;
        };
        return false;
    };
    world.stepWorld({});
    EXPECT_EQ(updateLog, (Names{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(namesInWorld(world), (Names{"A", "B", "C", "D", "E"}));
}

TEST_F(WorldStep, RemovalInTheUpdatePassKeepsOrderAndSkipsNobody) {
    addSpy(world, "A");
    Spy* b = addSpy(world, "B");
    Spy* c = addSpy(world, "C");
    addSpy(world, "D");
    b->onUpdate = [] { return true; };
    c->onUpdate = [this] {
        addSpy(world, "X");  // like a dying body leaving its explosion
        return true;
    };
    ObjectWeak watchB = world.objects[1];
    world.stepWorld({});
    EXPECT_EQ(updateLog, (Names{"A", "B", "C", "D", "X"}));
    EXPECT_EQ(namesInWorld(world), (Names{"A", "D", "X"}));
    EXPECT_TRUE(watchB.expired()) << "the list held the only handle";

    updateLog.clear();
    world.stepWorld({});
    EXPECT_EQ(updateLog, (Names{"A", "D", "X"}));
}

TEST_F(WorldStep, ContactPassVisitsEveryPairLaterFirstNewcomersIncluded) {
    Spy* a = addSpy(world, "A");
    addSpy(world, "B");
    addSpy(world, "C");
    Spy* newcomer = nullptr;
    // Appended while the pair (A, B) is handled, as an impact sound would be.
    a->onAsk = [this, &newcomer] { newcomer = addSpy(world, "N"); };

    world.stepWorld({});
    // Each pair: the earlier object is asked about the later first, then the reverse.
    const Names pairs{"AB", "BA", "AC", "CA", "AN", "NA", "BC", "CB", "BN", "NB", "CN", "NC"};
    EXPECT_EQ(askLog, pairs);
    ASSERT_NE(newcomer, nullptr);
    EXPECT_EQ(newcomer->updates, 0) << "appended in the contact pass: first update next frame";
    EXPECT_EQ(namesInWorld(world), (Names{"A", "B", "C", "N"}));

    world.stepWorld({});
    EXPECT_EQ(newcomer->updates, 1);
}

TEST_F(WorldStep, DependencySweepsRepeatUntilNothingIsLost) {
    Spy* x = addSpy(world, "X");
    Spy* y = addSpy(world, "Y");
    Spy* w = addSpy(world, "W");
    Spy* v = addSpy(world, "V");
    Spy* z = addSpy(world, "Z");
    x->addLink(world.objects[1]);  // X depends on Y, which stands later in the list
    {
        auto gone = std::make_shared<CObject>(world, nullptr, KIND_SHIP);
        y->addLink(gone);
    }  // Y's only link has expired
    v->addLink(world.objects[2]);  // V depends on W, which lives
    z->addLink(ObjectWeak());         // an empty link counts as lost
    (void)w;

    world.stepWorld({});
    // X survives the first sweep, is lost once Y is gone, and is caught by a later one.
    EXPECT_EQ(namesInWorld(world), (Names{"W", "V"}));
}

TEST_F(WorldStep, DependentLeavesInTheFrameItsTargetDies) {
    Spy* ship = addSpy(world, "S");
    Spy* controller = addSpy(world, "K");
    controller->addLink(world.objects[0]);
    ship->onUpdate = [] { return true; };
    world.stepWorld({});
    EXPECT_TRUE(world.objects.empty());
}

TEST(WorldLinks, LinksLostCases) {
    World world;
    auto live = std::make_shared<CObject>(world, nullptr, KIND_SHIP);
    ObjectWeak expired;
    {
        auto gone = std::make_shared<CObject>(world, nullptr, KIND_SHIP);
        expired = gone;
    }
    struct Case {
        const char* name;
        std::vector<ObjectWeak> links;
        bool lost;
    };
    const std::vector<Case> cases = {
        {"no links", {}, false},
        {"one live", {live}, false},
        {"two live", {live, live}, false},
        {"live then expired", {live, expired}, true},
        {"expired then live", {expired, live}, true},
        {"empty", {ObjectWeak()}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CObject o(world, nullptr, KIND_CONTROLLER);
        for (const ObjectWeak& l : c.links) o.addLink(l);
        EXPECT_EQ(World::linksLost(o), c.lost);
    }
    world.nextControllerX = 4;
}

TEST(WorldWrap, WrapPositionBringsPositionsIntoTheRectangle) {
    World world;
    struct Case {
        double x, y, wx, wy;
    };
    const Case cases[] = {
        {-1, 100, 639, 100},   {640, 100, 0, 100},      {-641, 100, 639, 100},
        {100, 960, 100, 0},    {100, -0.5, 100, 479.5}, {1280.25, -960, 0.25, 0},
        {320, 240, 320, 240},  {0, 0, 0, 0},            {639.75, 479.75, 639.75, 479.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        CObject o(world, nullptr, KIND_SHIP);
        o.x = c.x;
        o.y = c.y;
        World::wrapPosition(o);
        EXPECT_EQ(o.x, c.wx);
        EXPECT_EQ(o.y, c.wy);
    }
}

namespace {

// How positions were wrapped before: a turn added or taken off at a time.
double wrapByTurns(double v, double size) {
    while (v < 0) v += size;
    while (v >= size) v -= size;
    return v;
}

std::uint64_t bitsOf(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

}  // namespace

// The same bits as a turn at a time, for every value that way can finish: the edges of
// the field, a hair either side of them and of their multiples, signed zeros, numbers
// too small to move 640 and whole millions of turns.
TEST(WorldWrap, OneStepGivesTheSameBitsAsATurnAtATime) {
    std::vector<double> values = {0.0, -0.0, -5e-324, 5e-324, -1e-300, -1e-20, -1e-13, 1e-13, 1e9, -1e9, 1e9 + 0.5, -1e9 - 0.5};
    for (double size : {640.0, 480.0}) {
        for (double k : {-1e6, -3.0, -2.0, -1.0, 1.0, 2.0, 3.0, 1e6}) {
            double v = k * size;
            values.push_back(v);
            for (int i = 0; i < 3; ++i) {
                values.push_back(v = std::nextafter(v, -INFINITY));
            }
            v = k * size;
            for (int i = 0; i < 3; ++i) values.push_back(v = std::nextafter(v, INFINITY));
        }
    }
    std::mt19937_64 gen(640480);
    std::uniform_real_distribution<double> exponent(-320, 7), unit(0, 1);
    for (int i = 0; i < 20000; ++i) {
        const double v = std::pow(10.0, exponent(gen)) * (unit(gen) < 0.5 ? -1 : 1);
        values.push_back(v);
        // a whole number of turns and a small rest, either way
        values.push_back(std::floor(unit(gen) * 4000 - 2000) * 640 + (unit(gen) - 0.5) * 1e-9);
    }
    for (double size : {640.0, 480.0}) {
        for (double v : values) {
            const double wrapped = wrapCoordinate(v, size);
            ASSERT_EQ(bitsOf(wrapped), bitsOf(wrapByTurns(v, size))) << std::hexfloat << v << " in " << size;
            ASSERT_TRUE(wrapped >= 0 && wrapped < size);
        }
    }
}

// Infinity never comes back by turns, and a number that is not one has no place: both
// are left where they are, at once.
TEST(WorldWrap, PositionsThatAreNotFiniteAreLeftAsTheyAre) {
    World world;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x, y;
    };
    for (const Case& c : {Case{inf, 100}, Case{100, -inf}, Case{nan, 100}, Case{-inf, nan}}) {
        CObject o(world, nullptr, KIND_SHIP);
        o.x = c.x;
        o.y = c.y;
        World::wrapPosition(o);
        EXPECT_EQ(bitsOf(o.x), bitsOf(c.x));
        EXPECT_EQ(bitsOf(o.y), bitsOf(c.y));
    }
    EXPECT_EQ(wrapCoordinate(1e300, 640), std::fmod(1e300, 640)) << "huge but finite: the exact rest, at once";
}
