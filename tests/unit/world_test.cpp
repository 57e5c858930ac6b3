#include <gtest/gtest.h>

#include <functional>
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
    explicit Spy(std::string name_) : CObject(nullptr, KIND_SOUND), name(std::move(name_)) {}

    std::string name;
    int updates = 0;
    std::function<bool()> onUpdate;       // result of update(); false when unset
    mutable std::function<void()> onAsk;  // run once, at the first flag query

    bool update() override {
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

Spy* addSpy(const std::string& name) {
    Spy* spy = new Spy(name);
    theWorld.addObject(spy);
    return spy;
}

std::vector<std::string> namesInWorld() {
    std::vector<std::string> names;
    for (const ObjectRef& o : theWorld.objects) names.push_back(static_cast<Spy&>(*o).name);
    return names;
}

using Names = std::vector<std::string>;

class WorldStep : public ::testing::Test {
protected:
    void SetUp() override {
        theWorld.objects.clear();
        updateLog.clear();
        askLog.clear();
    }
    void TearDown() override { theWorld.objects.clear(); }
};

}  // namespace

TEST_F(WorldStep, EmptyWorldStepsToNothing) {
    seedGameRand(3);
    theWorld.stepWorld();
    EXPECT_TRUE(theWorld.objects.empty());
    EXPECT_EQ(gameRandDraws(), 0u);
}

TEST_F(WorldStep, LastObjectIsTheOneJustAdded) {
    addSpy("A");
    Spy* b = addSpy("B");
    EXPECT_EQ(theWorld.lastObject().get(), b);
}

TEST_F(WorldStep, ObjectsAppendedInTheUpdatePassAreUpdatedInItAfterAllEarlierOnes) {
    addSpy("A");
    Spy* b = addSpy("B");
    addSpy("C");
    b->onUpdate = [] {
        Spy* d = addSpy("D");
        d->onUpdate = [] {
            addSpy("E");  // appended by a newcomer: still this pass
            return false;
        };
        return false;
    };
    theWorld.stepWorld();
    EXPECT_EQ(updateLog, (Names{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(namesInWorld(), (Names{"A", "B", "C", "D", "E"}));
}

TEST_F(WorldStep, RemovalInTheUpdatePassKeepsOrderAndSkipsNobody) {
    addSpy("A");
    Spy* b = addSpy("B");
    Spy* c = addSpy("C");
    addSpy("D");
    b->onUpdate = [] { return true; };
    c->onUpdate = [] {
        addSpy("X");  // like a dying body leaving its explosion
        return true;
    };
    ObjectWeak watchB = theWorld.objects[1];
    theWorld.stepWorld();
    EXPECT_EQ(updateLog, (Names{"A", "B", "C", "D", "X"}));
    EXPECT_EQ(namesInWorld(), (Names{"A", "D", "X"}));
    EXPECT_TRUE(watchB.expired()) << "the list held the only handle";

    updateLog.clear();
    theWorld.stepWorld();
    EXPECT_EQ(updateLog, (Names{"A", "D", "X"}));
}

TEST_F(WorldStep, ContactPassVisitsEveryPairLaterFirstNewcomersIncluded) {
    Spy* a = addSpy("A");
    addSpy("B");
    addSpy("C");
    Spy* newcomer = nullptr;
    // Appended while the pair (A, B) is handled, as an impact sound would be.
    a->onAsk = [&newcomer] { newcomer = addSpy("N"); };

    theWorld.stepWorld();
    // Each pair: the earlier object is asked about the later first, then the reverse.
    const Names pairs{"AB", "BA", "AC", "CA", "AN", "NA", "BC", "CB", "BN", "NB", "CN", "NC"};
    EXPECT_EQ(askLog, pairs);
    ASSERT_NE(newcomer, nullptr);
    EXPECT_EQ(newcomer->updates, 0) << "appended in the contact pass: first update next frame";
    EXPECT_EQ(namesInWorld(), (Names{"A", "B", "C", "N"}));

    theWorld.stepWorld();
    EXPECT_EQ(newcomer->updates, 1);
}

TEST_F(WorldStep, DependencySweepsRepeatUntilNothingIsLost) {
    Spy* x = addSpy("X");
    Spy* y = addSpy("Y");
    Spy* w = addSpy("W");
    Spy* v = addSpy("V");
    Spy* z = addSpy("Z");
    x->addLink(theWorld.objects[1]);  // X depends on Y, which stands later in the list
    {
        auto gone = std::make_shared<CObject>(nullptr, KIND_SHIP);
        y->addLink(gone);
    }  // Y's only link has expired
    v->addLink(theWorld.objects[2]);  // V depends on W, which lives
    z->addLink(ObjectWeak());         // an empty link counts as lost
    (void)w;

    theWorld.stepWorld();
    // X survives the first sweep, is lost once Y is gone, and is caught by a later one.
    EXPECT_EQ(namesInWorld(), (Names{"W", "V"}));
}

TEST_F(WorldStep, DependentLeavesInTheFrameItsTargetDies) {
    Spy* ship = addSpy("S");
    Spy* controller = addSpy("K");
    controller->addLink(theWorld.objects[0]);
    ship->onUpdate = [] { return true; };
    theWorld.stepWorld();
    EXPECT_TRUE(theWorld.objects.empty());
}

TEST(WorldLinks, LinksLostCases) {
    auto live = std::make_shared<CObject>(nullptr, KIND_SHIP);
    ObjectWeak expired;
    {
        auto gone = std::make_shared<CObject>(nullptr, KIND_SHIP);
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
        CObject o(nullptr, KIND_CONTROLLER);
        for (const ObjectWeak& l : c.links) o.addLink(l);
        EXPECT_EQ(World::linksLost(o), c.lost);
    }
    nextControllerX = 4;
}

TEST(WorldWrap, WrapPositionBringsPositionsIntoTheRectangle) {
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
        CObject o(nullptr, KIND_SHIP);
        o.x = c.x;
        o.y = c.y;
        World::wrapPosition(o);
        EXPECT_EQ(o.x, c.wx);
        EXPECT_EQ(o.y, c.wy);
    }
}
