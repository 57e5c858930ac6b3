#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include "entities/explosion.h"
#include "entities/rock.h"
#include "entities/ship.h"
#include "entities/sound_event.h"
#include "physics/contact.h"
#include "world/all_pairs_walk.h"
#include "world/broad_phase.h"
#include "world/contact_rules.h"
#include "world/object.h"
#include "world/random.h"
#include "world/world.h"

// The broad phase against the walk over every pair: the same worlds, built twice from the
// same seeds, must come out of the contact pass with the same contacts in the same order
// and the same bits in every field of every object, those appended included.

namespace {

using Pair = std::pair<std::size_t, std::size_t>;  // list indices: later, earlier

// What the pair test is handed, and which of those pairs it resolves, in order.
std::vector<std::pair<const CObject*, const CObject*>> tested, resolved;

// The game's pair test, watched: a pair is resolved when one side takes the contact and
// the contact time lies within the frame, as the pair test itself decides.
void watchedResolve(World& world, CObject& first, CObject& second) {
    tested.push_back({&first, &second});
    if (second.collisionFlags(first) != 0 || first.collisionFlags(second) != 0) {
        const double t = timeToContact(first, second);
        if (t >= 0 && t <= 1) resolved.push_back({&first, &second});
    }
    resolveContact(world, first, second);
}

std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

/// Every field of every object, as bits, with a tag for its class.
std::vector<std::uint64_t> fingerprint(const World& world) {
    const std::vector<ObjectRef>& objects = world.objects;
    std::vector<std::uint64_t> out{objects.size(), world.random.draws()};
    for (const ObjectRef& o : objects) {
        const CObject& b = *o;
        for (double v : {b.x, b.y, b.vx, b.vy, b.fx, b.fy, b.mass, b.heading, b.radius, b.spin}) {
            out.push_back(bits(v));
        }
        for (int v : {b.kind, b.hp, b.hpMax, b.owner, static_cast<int>(b.links.size())}) {
            out.push_back(static_cast<std::uint64_t>(v));
        }
        if (auto ship = castObject<Ship>(o)) {
            out.insert(out.end(), {1, static_cast<std::uint64_t>(ship->energy),
                                   static_cast<std::uint64_t>(ship->cooldown), ship->thrusting});
        } else if (auto sound = castObject<Sound>(o)) {
            out.insert(out.end(), {2, static_cast<std::uint64_t>(sound->cue), sound->played});
        } else if (auto explosion = castObject<Explosion>(o)) {
            out.insert(out.end(), {3, bits(explosion->radiusMax)});
        } else if (castObject<Rock>(o)) {
            out.push_back(4);
        }
    }
    return out;
}

std::vector<Pair> asIndices(const std::vector<std::pair<const CObject*, const CObject*>>& pairs,
                            const std::unordered_map<const CObject*, std::size_t>& index) {
    std::vector<Pair> out;
    out.reserve(pairs.size());
    for (const auto& p : pairs) out.push_back({index.at(p.first), index.at(p.second)});
    return out;
}

/// Random crowded worlds: clusters of overlapping bodies, bodies at rest and touching,
/// bodies on one point, huge speeds, bodies far outside the field, tiny, huge and
/// negative radii, numbers that are not finite, and big rocks that shed fragments; and
/// fields of like rocks, where the grid's reach is as tight as it gets.
class WorldMaker {
public:
    WorldMaker(World& into, std::uint64_t seed) : world(into), rng_(seed) {}

    /// Fills the world; its generator is seeded first, as the objects' construction
    /// draws from it.
    void build() {
        world.objects.clear();
        world.random.seed(static_cast<std::uint32_t>(rng_()));
        const int sizeClass = pick(20);
        const int count = sizeClass < 14 ? 2 + pick(39) : sizeClass < 19 ? 40 + pick(81) : 120 + pick(181);
        // How tight the crowd is, in world units: from a heap to the whole field (a big
        // world in a heap would only make the test slow).
        const double spreads[] = {4, 20, 60, 200, 640};
        spread_ = spreads[count > 120 ? 2 + pick(3) : pick(5)];
        centreX_ = chance(0.03) ? 1e8 : uniform(0, 640);
        centreY_ = chance(0.03) ? -1e8 : uniform(0, 480);
        // Now and then a few huge bodies come first, each touching the one before: far
        // bigger than the rest, they are tested against every body, and against each other.
        huge_ = chance(0.08) ? 2 + pick(3) : 0;
        // And now and then a swarm: every body fast, so that contacts carry bodies far
        // from where they were sorted, into others met later in the same pass.
        swarm_ = chance(0.15);
        // And now and then a field of rocks all of one size at ordinary speeds, as a long
        // fight or the stress scenes have them: the farthest pair the grid must reach
        // then touches, at the edge of the cells it searches.
        like_ = chance(0.1);
        const int bodies = like_ ? 150 + pick(151) : count;
        if (like_) spread_ = 200 + pick(2) * 120;
        for (int i = 0; i < bodies; ++i) world.addObject(like_ ? makeLikeRock() : makeBody());
    }

private:
    World& world;

    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(double p) { return uniform(0, 1) < p; }

    double oddNumber() {
        const double odd[] = {std::numeric_limits<double>::quiet_NaN(), INFINITY, -INFINITY, 1e300, -1e300,
                              65537, -1e5, 3e8};
        return odd[pick(8)];
    }

    double coordinate(double centre) {
        if (chance(0.01)) return oddNumber();
        if (chance(0.05)) return centre + (chance(0.5) ? 1 : -1) * uniform(700, 60000);  // outside the field
        return centre + uniform(-spread_, spread_);
    }

    double speed() {
        if (swarm_) return uniform(-25, 25);
        const int k = pick(100);
        if (k < 30) return 0;
        if (k < 80) return uniform(-3, 3);
        if (k < 92) return uniform(-40, 40);
        if (k < 98) return uniform(-1e6, 1e6);
        return oddNumber();
    }

    double radius(double natural) {
        const int k = pick(100);
        if (k < 88) return natural;
        const double odd[] = {0, 1e-300, 1e-9, -natural, -3, 1e3, 1e5, 1e300, std::numeric_limits<double>::quiet_NaN()};
        return odd[pick(9)];
    }

    CObject* makeBody() {
        CObject* body = nullptr;
        const bool huge = huge_ > 0;
        const int kind = huge ? 0 : pick(20);
        if (kind < 7) {
            Rock* rock = splitRock(world, nullptr);
            // Above 16 a rock may shed a fragment in a contact; low integrity makes it likely.
            rock->mass = chance(0.3) ? uniform(1, 16) : uniform(16.5, 3000);
            rock->radius = 7 * std::sqrt(rock->mass / 100);
            rock->hpMax = std::max(1, static_cast<int>(rock->mass));
            rock->hp = pick(rock->hpMax + 6) - 5;
            body = rock;
        } else if (kind < 12) {
            Rock* shot = splitRock(world, nullptr);
            shot->mass = 50;
            shot->radius = 7 * std::sqrt(0.5);
            shot->hp = 50;
            shot->hpMax = 62;
            body = shot;
        } else if (kind < 16) {
            body = new Ship(world, 1 + pick(2), 0, 0, uniform(0, TWO_PI));
        } else if (kind < 18) {
            body = new Sound(world, CUE_IMPACT, 0, 0);
        } else {
            Rock dying(world, nullptr);
            dying.radius = uniform(1, 28);
            body = new Explosion(world, dying);
        }
        body->x = coordinate(centreX_);
        body->y = coordinate(centreY_);
        body->vx = speed();
        body->vy = speed();
        body->radius = radius(body->radius);
        body->spin = uniform(-0.1, 0.1);
        const CObject* last = world.objects.empty() ? nullptr : world.objects.back().get();
        if (huge) {
            --huge_;
            body->radius = uniform(500, 2500);
        }
        if (last && (chance(0.15) || huge)) {
            // Touching the last one exactly, at rest or closing slowly along x.
            body->x = last->x + (last->radius + body->radius);
            body->y = last->y;
            body->vx = chance(0.5) ? 0 : -0.25;
            body->vy = 0;
            if (chance(0.5)) body->vx = body->vy = 0;
        } else if (last && chance(0.03)) {
            body->x = last->x;  // on the same point
            body->y = last->y;
        }
        return body;
    }

    CObject* makeLikeRock() {
        Rock* rock = splitRock(world, nullptr);
        rock->mass = 1600;
        rock->radius = 28;
        rock->hpMax = 1600;
        rock->hp = 1 + pick(1600);
        rock->x = centreX_ + uniform(-spread_, spread_);
        rock->y = centreY_ + uniform(-spread_, spread_);
        rock->vx = uniform(-3, 3);
        rock->vy = uniform(-3, 3);
        return rock;
    }

    std::mt19937_64 rng_;
    double spread_ = 0, centreX_ = 0, centreY_ = 0;
    int huge_ = 0;        // huge bodies still to make
    bool swarm_ = false;  // every body fast
    bool like_ = false;   // rocks of one size
};

struct PassResult {
    std::vector<Pair> tested, resolved;
    std::vector<std::uint64_t> state;
    std::size_t before = 0;  // objects before the pass
};

/// One world from seed, through walk, from the same random state every time.
template <class Walk>
PassResult runPass(std::uint64_t seed, Walk walk) {
    World world;
    WorldMaker(world, seed).build();
    PassResult result;
    result.before = world.objects.size();
    tested.clear();
    resolved.clear();
    world.random.seed(static_cast<std::uint32_t>(seed * 2654435761u));
    walk(world);
    std::unordered_map<const CObject*, std::size_t> index(2 * world.objects.size());
    for (std::size_t i = 0; i < world.objects.size(); ++i) index[world.objects[i].get()] = i;
    result.tested = asIndices(tested, index);
    result.resolved = asIndices(resolved, index);
    result.state = fingerprint(world);
    world.objects.clear();
    return result;
}

/// True when sub is part of all, in the same order.
bool inOrderWithin(const std::vector<Pair>& sub, const std::vector<Pair>& all) {
    std::size_t j = 0;
    for (const Pair& p : sub) {
        while (j < all.size() && all[j] != p) ++j;
        if (j == all.size()) return false;
        ++j;
    }
    return true;
}

}  // namespace

TEST(BroadPhase, SameContactsAndStatesAsTheWalkOverEveryPair) {
    constexpr int WORLDS = 10000;
    long contacts = 0, withNewcomer = 0, walkedOnAfterContact = 0, appendedWorlds = 0;
    // The grid from two bodies up, and the game's own choice of direct walk or grid; each
    // kept from world to world, as the game keeps it from frame to frame.
    BroadPhase everyWorld[] = {BroadPhase(0), BroadPhase(BroadPhase::DIRECT_BELOW)};
    for (int w = 0; w < WORLDS; ++w) {
        const std::uint64_t seed = 1000003u * static_cast<std::uint64_t>(w) + 17;
        const PassResult reference =
            runPass(seed, [](World& world) {
                walkAllPairs(world.objects, [&world](CObject& a, CObject& b) { watchedResolve(world, a, b); });
            });
        for (BroadPhase& broad : everyWorld) {
            SCOPED_TRACE(testing::Message() << "world " << w << ", direct walk below "
                                            << (&broad == everyWorld ? 0 : BroadPhase::DIRECT_BELOW));
            const PassResult result = runPass(seed, [&broad](World& world) {
                broad.walk(world.objects, World::takesContacts,
                           [&world](CObject& a, CObject& b) { watchedResolve(world, a, b); });
            });
            ASSERT_EQ(result.resolved, reference.resolved);
            ASSERT_EQ(result.state, reference.state);
            ASSERT_TRUE(inOrderWithin(result.tested, reference.tested))
                << "every pair handed to the pair test, in the order of the walk over every pair";
        }
        contacts += static_cast<long>(reference.resolved.size());
        appendedWorlds += reference.state[0] > reference.before;
        for (std::size_t k = 0; k < reference.resolved.size(); ++k) {
            const Pair& p = reference.resolved[k];
            withNewcomer += p.first >= reference.before;
            walkedOnAfterContact += k > 0 && reference.resolved[k - 1].second == p.second;
        }
    }
    // The worlds reach what the broad phase must get right: many contacts, objects born in
    // the pass that take part in it, and bodies that go on with their walk after a contact.
    EXPECT_GT(contacts, 50000);
    EXPECT_GT(appendedWorlds, 2000);
    EXPECT_GT(withNewcomer, 5000);
    EXPECT_GT(walkedOnAfterContact, 20000);
}

TEST(BroadPhaseGrid, BodiesPlacedInBulkLandWhereEachAloneWould) {
    // Bodies inside, on and far outside the grid, in sets whose sizes leave every
    // remainder of a group of eight; the grid of one row and one of many rows.
    std::mt19937_64 gen(9);
    std::uniform_real_distribution<float> at(-700, 1400), size(0, 40);
    int oneRow = 0, manyRows = 0;
    for (const std::size_t n : {0u, 1u, 7u, 8u, 9u, 100u, 1003u}) {
        NearSet set;
        set.resize(n);
        GridBounds one;
        for (std::size_t i = 0; i < n; ++i) {
            const float r = size(gen);
            const NearPoint p{at(gen), at(gen), r, r + size(gen)};
            set.set(i, p, static_cast<std::int32_t>(i));
            one.add(p);
        }
        const GridBounds bulk = boundsOf(set);
        EXPECT_EQ(bulk.count, one.count);
        EXPECT_EQ(bulk.x0, one.x0);
        EXPECT_EQ(bulk.y0, one.y0);
        EXPECT_EQ(bulk.x1, one.x1);
        EXPECT_EQ(bulk.y1, one.y1);
        EXPECT_EQ(bulk.biggest, one.biggest);
        EXPECT_NEAR(bulk.sum, one.sum, 1e-4 * (one.sum + 1)) << "the same sum, added in another order";

        GridBounds inner{};
        inner.add({0, 0, 10, 10});
        inner.add({640, 480, 10, 10});
        for (const GridBounds& plan : {one, inner}) {
            for (const bool crowded : {false, true}) {
                if (crowded && plan.count == 0) continue;  // no bounds to crowd
                GridBounds b = plan;
                b.count = crowded ? 5000 : b.count;  // many bodies for the area: rows of cells
                const GridShape shape = planGrid(b);
                (shape.rows == 1 ? oneRow : manyRows) += 1;
                std::vector<std::uint32_t> cells(n);
                cellsOf(set, shape, cells.data());
                for (std::size_t i = 0; i < n; ++i) {
                    ASSERT_EQ(cells[i], shape.cellOf(set.point(i))) << "body " << i << " of " << n;
                    ASSERT_LT(cells[i], shape.cells());
                }
            }
        }
    }
    EXPECT_GT(oneRow, 0);
    EXPECT_GT(manyRows, 0);
}
