// The game's sin, cos and atan2 against a table of correctly rounded values, on both of
// their paths, and the quick path's error bound against MPFR over many arguments.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "physics/rounded_trig.h"
#include "physics/trig_quick.h"
#include "physics/trig_exact.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

std::uint64_t bitsOf(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

/// The same double, sign of zero included; any NaN for a NaN.
::testing::AssertionResult sameDouble(double got, double expected) {
    if (std::isnan(expected) ? std::isnan(got) : bitsOf(got) == bitsOf(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << "got " << got << ", expected " << expected;
}

struct SinCosCase {
    double x, sin, cos;
};

// The nearest doubles, from MPFR at 200 bits: +-0 and subnormals, both sides of 2^-27
// (where sin(x) stops rounding to x) and of 2^10 (the quick path's limit), pi/2 and
// its multiples as doubles, near a full turn, huge arguments (the hardest to reduce is
// 0x1.6ac5b262ca1ffp+849), and, last, the arguments whose values lie nearest a midpoint
// between two doubles (a few millionths of an ulp or less) among 3,000,000 angles of
// two turns.
const SinCosCase SIN_COS[] = {
    {0x0p+0, 0x0p+0, 0x1p+0},
    {-0x0p+0, -0x0p+0, 0x1p+0},
    {0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x1p+0},
    {-0x0.0000000000001p-1022, -0x0.0000000000001p-1022, 0x1p+0},
    {0x1.56e1fc2f8f359p-997, 0x1.56e1fc2f8f359p-997, 0x1p+0},
    {0x1.fffffffffffffp-28, 0x1.fffffffffffffp-28, 0x1p+0},
    {0x1p-27, 0x1p-27, 0x1p+0},
    {-0x1p-27, -0x1p-27, 0x1p+0},
    {0x1p-26, 0x1p-26, 0x1.fffffffffffffp-1},
    {0x1.4f8b588e368f1p-17, 0x1.4f8b588e1e8a2p-17, 0x1.ffffffff920c8p-1},
    {0x1.999999999999ap-4, 0x1.98eaecb8bcb2cp-4, 0x1.fd712f9a817c1p-1},
    {0x1p-1, 0x1.eaee8744b05fp-2, 0x1.c1528065b7d5p-1},
    {0x1p+0, 0x1.aed548f090ceep-1, 0x1.14a280fb5068cp-1},
    {0x1p+1, 0x1.d18f6ead1b446p-1, -0x1.aa22657537205p-2},
    {0x1.8p+1, 0x1.210386db6d55bp-3, -0x1.fae04be85e5d2p-1},
    {-0x1.8p+1, -0x1.210386db6d55bp-3, -0x1.fae04be85e5d2p-1},
    {0x1.921fb54442d18p-1, 0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1},
    {0x1.921fb54442d18p+0, 0x1p+0, 0x1.1a62633145c07p-54},
    {-0x1.921fb54442d18p+0, -0x1p+0, 0x1.1a62633145c07p-54},
    {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1p+0},
    {-0x1.921fb54442d18p+1, -0x1.1a62633145c07p-53, -0x1p+0},
    {0x1.2d97c7f3321d2p+2, -0x1p+0, -0x1.a79394c9e8a0ap-53},
    {0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52, 0x1p+0},
    {0x1.921fb54442d17p+2, -0x1.469898cc51702p-50, 0x1p+0},
    {0x1.f6a7a2955385ep+2, 0x1p+0, 0x1.60fafbfd97309p-52},
    {0x1.2d97c7f3321d2p+3, 0x1.a79394c9e8a0ap-52, -0x1p+0},
    {0x1.5fdbbe9bba775p+3, -0x1p+0, -0x1.ee2c2d963a10cp-52},
    {0x1.921fb54442d18p+3, -0x1.1a62633145c07p-51, 0x1p+0},
    {0x1.921c9104d849p+2, -0x1.921fb51aeabbp-13, 0x1.ffffff621619cp-1},
    {0x1.fffffffffffffp+9, -0x1.44ad2614e9078p-3, 0x1.f98669d7aed15p-1},
    {0x1p+10, -0x1.44ad2614e80abp-3, 0x1.f98669d7aedb8p-1},
    {0x1.0000000000001p+10, -0x1.44ad2614e6113p-3, 0x1.f98669d7aeefcp-1},
    {-0x1.0000000000001p+10, 0x1.44ad2614e6113p-3, 0x1.f98669d7aeefcp-1},
    {0x1.e848p+19, -0x1.6664b2568d867p-2, 0x1.df9df9906d32cp-1},
    {0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1},
    {0x1.6ac5b262ca1ffp+849, 0x1p+0, -0x1.14ae72e6ba22fp-61},
    {0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1},
    {-0x1.fffffffffffffp+1023, -0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1},
    {0x1.4ad89a3ee50a2p+0, 0x1.ec4837d0c682ap-1, 0x1.1971077d20407p-2},
    {0x1.4c14b310ab59ap+3, -0x1.a1492bdb298b5p-1, -0x1.28ad024975fccp-1},
    {0x1.108e7fa32f15ep+3, 0x1.9366f70a8a2e2p-1, -0x1.3b4b6842f3ff2p-1},
    {0x1.113a19afdff3p+3, 0x1.8cb5a5c9e9afcp-1, -0x1.43acceaecca3bp-1},
    {0x1.48d10ae82584p+2, -0x1.d25faa8cae712p-1, 0x1.a68fc4bdd4686p-2},
    {0x1.47bcbc6f0237cp+3, -0x1.754d0d3cc16dap-1, -0x1.5e6a21bb4268ap-1},
    {0x1.2f47b129a679ap+3, -0x1.afb5fe62fff93p-5, -0x1.ff49de06ee92ap-1},
    {0x1.f739d326fe484p-2, 0x1.e336bc1aa379cp-2, 0x1.c368b5953ed34p-1},
    {0x1.7e82b2628b784p+2, -0x1.34ec968304b32p-2, 0x1.e825198d765a2p-1},
    {0x1.b9e2b3548d0bbp+2, 0x1.2a058a3955cfcp-1, 0x1.a0536220f01d9p-1},
    {0x1.c1f1c6d0e3413p+2, 0x1.5bf28b69f7bccp-1, 0x1.779a03f5ca30cp-1},
    {0x1.f6c33408bd3d6p+1, -0x1.6a57d77dfcb79p-1, -0x1.69bbe486afafap-1},
    {INF, NAN, NAN},
    {-INF, NAN, NAN},
    {NAN, NAN, NAN},
};

struct Atan2Case {
    double y, x, atan2;
};

// Likewise: the signed zeros, the infinities and NaN, the ship's course at rest
// (x = 2.2250738585072014e-308), both sides of the 2^62 ratio past which the angle is
// pi/2, subnormal results, arguments beyond 2^300 and below 2^-300, the quick path's
// table steps, and the closest to a midpoint among 3,000,000 pairs.
const Atan2Case ATAN2[] = {
    {0x0p+0, 0x0p+0, 0x0p+0},
    {-0x0p+0, 0x0p+0, -0x0p+0},
    {0x0p+0, -0x0p+0, 0x1.921fb54442d18p+1},
    {-0x0p+0, -0x0p+0, -0x1.921fb54442d18p+1},
    {0x0p+0, 0x1p+0, 0x0p+0},
    {0x0p+0, -0x1p+0, 0x1.921fb54442d18p+1},
    {-0x0p+0, -0x1p+0, -0x1.921fb54442d18p+1},
    {0x1p+0, 0x0p+0, 0x1.921fb54442d18p+0},
    {-0x1p+0, -0x0p+0, -0x1.921fb54442d18p+0},
    {0x1p+0, -0x0p+0, 0x1.921fb54442d18p+0},
    {INF, INF, 0x1.921fb54442d18p-1},
    {INF, -INF, 0x1.2d97c7f3321d2p+1},
    {-INF, INF, -0x1.921fb54442d18p-1},
    {-INF, -INF, -0x1.2d97c7f3321d2p+1},
    {0x1p+0, INF, 0x0p+0},
    {0x1p+0, -INF, 0x1.921fb54442d18p+1},
    {-0x1p+0, -INF, -0x1.921fb54442d18p+1},
    {INF, 0x1p+0, 0x1.921fb54442d18p+0},
    {-INF, -0x1.4p+2, -0x1.921fb54442d18p+0},
    {NAN, 0x1p+0, NAN},
    {0x1p+0, NAN, NAN},
    {0x1p+0, 0x1p+0, 0x1.921fb54442d18p-1},
    {-0x1p+0, -0x1p+0, -0x1.2d97c7f3321d2p+1},
    {0x1p+0, -0x1p+0, 0x1.2d97c7f3321d2p+1},
    {-0x1p+2, 0x1.8p+1, -0x1.dac670561bb4fp-1},
    {0x1.8p+1, 0x1p+2, 0x1.4978fa3269ee1p-1},
    {0x1.1eb851eb851ecp-4, 0x1.0624dd2f1a9fcp-10, 0x1.8e778b0e04305p+0},
    {0x1p-1, 0x1p-1022, 0x1.921fb54442d18p+0},
    {-0x1p-1, 0x1p-1022, -0x1.921fb54442d18p+0},
    {0x1p+63, 0x1.8p+0, 0x1.921fb54442d18p+0},
    {0x1.fffffffffffffp+62, 0x1p+0, 0x1.921fb54442d18p+0},
    {-0x1.fffffffffffffp+62, -0x1p+0, -0x1.921fb54442d18p+0},
    {0x1p+0, 0x1p+62, 0x1p-62},
    {0x1p+0, -0x1p+62, 0x1.921fb54442d18p+1},
    {0x1.56e1fc2f8f359p-997, 0x1p+0, 0x1.56e1fc2f8f359p-997},
    {0x0.012688b70e62bp-1022, 0x1p+0, 0x0.012688b70e62bp-1022},
    {-0x0.012688b70e62bp-1022, 0x1.8p+1, -0x0.00622d925a20ep-1022},
    {0x1p+0, 0x1.56e1fc2f8f359p-997, 0x1.921fb54442d18p+0},
    {0x1p-300, 0x1p+0, 0x1p-300},
    {0x1p-299, 0x1p+299, 0x1p-598},
    {0x1.7e43c8800759cp+996, 0x1.7e43c8800759cp+996, 0x1.921fb54442d18p-1},
    {0x1.31cfd3999f7bp+993, -0x1.31cfd3999f7bp+993, 0x1.2d97c7f3321d2p+1},
    {0x1p+0, 0x1p+8, 0x1.ffff5555bbbb7p-9},
    {0x1p+0, 0x1p+9, 0x1.ffffd5555bbbcp-10},
    {0x1.8p+1, 0x1p+9, 0x1.7ffee00184ca6p-8},
    {0x1.fep+7, 0x1p+8, 0x1.911f35199833bp-1},
    {0x1.999999999999ap-4, 0x1.999999999999ap-4, 0x1.921fb54442d18p-1},
    {0x1.999999999999ap-3, -0x1.6666666666666p-1, 0x1.6e8062854db5ep+1},
    {-0x1.3943adae82ec8p-1, 0x1.49354a74158a4p-2, -0x1.1645859ec25aap+0},
    {-0x1.5bba141d66705p+0, 0x1.ddbb3c9732f62p-1, -0x1.f012b99932494p-1},
    {-0x1.2c3ae52033b3ap+1, -0x1.15bd46b4428fbp-1, -0x1.cc4e7c052128dp+0},
    {0x1.dea57b83fc73ep-1, -0x1.8537afc8d3494p+0, 0x1.4b8f0119e2062p+1},
    {-0x1.6ced094f70eb4p+1, 0x1.10cf063cda017p+1, -0x1.db92492191aa7p-1},
    {-0x1.95e038da0534cp+0, 0x1.1142a3746b3f8p+1, -0x1.470e98db436c8p-1},
    {0x1.215cb837ca5e8p-1, -0x1.3f3f2c01f2576p-2, 0x1.099637d5e39bcp+1},
    {0x1.ccb6d4352903p+0, 0x1.3c66b9333f366p-1, 0x1.3d729b9797b02p+0},
};

TEST(RoundedTrig, SinAndCosOfTheTableOnEveryPath) {
    int quick = 0;
    for (const SinCosCase& c : SIN_COS) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "x = " << c.x);
        EXPECT_TRUE(sameDouble(sinRounded(c.x), c.sin));
        EXPECT_TRUE(sameDouble(cosRounded(c.x), c.cos));
        const SinCos both = sinCosRounded(c.x);
        EXPECT_TRUE(sameDouble(both.sin, c.sin));
        EXPECT_TRUE(sameDouble(both.cos, c.cos));
        EXPECT_TRUE(sameDouble(sinExact(c.x), c.sin));
        EXPECT_TRUE(sameDouble(cosExact(c.x), c.cos));
        double out, s, co;
        const unsigned decided = sinCosQuick(c.x, s, co);
        if (sinQuick(c.x, out)) {
            ++quick;
            EXPECT_TRUE(sameDouble(out, c.sin));
            EXPECT_TRUE(decided & SIN_DECIDED);
            EXPECT_TRUE(sameDouble(s, c.sin));
        }
        if (cosQuick(c.x, out)) {
            ++quick;
            EXPECT_TRUE(sameDouble(out, c.cos));
            EXPECT_TRUE(decided & COS_DECIDED);
            EXPECT_TRUE(sameDouble(co, c.cos));
        }
    }
    // The ordinary arguments are the quick path's own.
    EXPECT_GT(quick, 50);
}

TEST(RoundedTrig, Atan2OfTheTableOnEveryPath) {
    int quick = 0;
    for (const Atan2Case& c : ATAN2) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "atan2(" << c.y << ", " << c.x << ")");
        EXPECT_TRUE(sameDouble(atan2Rounded(c.y, c.x), c.atan2));
        EXPECT_TRUE(sameDouble(atan2Exact(c.y, c.x), c.atan2));
        double out;
        if (atan2Quick(c.y, c.x, out)) {
            ++quick;
            EXPECT_TRUE(sameDouble(out, c.atan2));
        }
    }
    EXPECT_GT(quick, 30);
}

TEST(RoundedTrig, TheQuickPathLeavesTheCasesNearestAMidpointToMpfr) {
    // Half a millionth of an ulp or less from a midpoint: no bound short of about 2^-74
    // of the value can decide.
    double out;
    EXPECT_FALSE(sinQuick(0x1.4ad89a3ee50a2p+0, out));
    EXPECT_FALSE(cosQuick(0x1.2f47b129a679ap+3, out));
    EXPECT_FALSE(atan2Quick(-0x1.3943adae82ec8p-1, 0x1.49354a74158a4p-2, out));
}

/// |exact - (hi + lo)|, exact in three parts.
double errorOf(const TrigEstimate& e, const ExactParts& exact) {
    return std::fabs(((exact.hi - e.hi) + (exact.mid - e.lo)) + exact.lo);
}

// Angles of the game (a few turns either way) and magnitudes from 2^-30 to 2^12: the
// estimate is never further from the exact value than its bound says, and where the
// quick path answers it is the nearest double. Nearly every angle of the game's range
// is answered without MPFR.
TEST(RoundedTrig, SinAndCosEstimatesHoldTheirBoundOverManyArguments) {
    std::mt19937_64 random(30);
    std::uniform_real_distribution<double> turns(-4 * 6.283185307179586, 4 * 6.283185307179586), exponent(-30, 12);
    int declined = 0;
    for (int i = 0; i < 100000; ++i) {
        const double x = (i % 2) ? turns(random) : std::copysign(std::exp2(exponent(random)), turns(random));
        const TrigEstimate s = sinEstimate(x), c = cosEstimate(x);
        ASSERT_EQ(s.ready, std::fabs(x) >= SIN_TINY && std::fabs(x) <= SIN_ESTIMATE_LIMIT) << std::hexfloat << x;
        if (s.ready) {
            ASSERT_LE(errorOf(s, sinParts(x)), s.bound) << std::hexfloat << "sin " << x;
            ASSERT_LE(errorOf(c, cosParts(x)), c.bound) << std::hexfloat << "cos " << x;
        }
        double sq, cq;
        const unsigned decided = sinCosQuick(x, sq, cq);
        if (decided & SIN_DECIDED) ASSERT_TRUE(sameDouble(sq, sinExact(x))) << std::hexfloat << "sin " << x;
        else if (i % 2) ++declined;
        if (decided & COS_DECIDED) ASSERT_TRUE(sameDouble(cq, cosExact(x))) << std::hexfloat << "cos " << x;
        else if (i % 2) ++declined;
    }
    EXPECT_LT(declined, 100) << "of 100,000 angles of the game";
}

TEST(RoundedTrig, Atan2EstimateHoldsItsBoundOverManyArguments) {
    std::mt19937_64 random(31);
    std::uniform_real_distribution<double> unit(-1, 1), exponent(-40, 40);
    int declined = 0;
    for (int i = 0; i < 100000; ++i) {
        // Velocities and offsets of the game, and pairs of any size between 2^-40 and 2^40.
        const bool game = i % 2;
        const double y = game ? 8 * unit(random) : std::copysign(std::exp2(exponent(random)), unit(random));
        const double x = game ? 8 * unit(random) : std::copysign(std::exp2(exponent(random)), unit(random));
        const TrigEstimate a = atan2Estimate(y, x);
        ASSERT_TRUE(a.ready);
        ASSERT_LE(errorOf(a, atan2Parts(y, x)), a.bound) << std::hexfloat << "atan2(" << y << ", " << x << ")";
        double out;
        if (atan2Quick(y, x, out)) ASSERT_TRUE(sameDouble(out, atan2Exact(y, x))) << std::hexfloat << y << ", " << x;
        else if (game) ++declined;
    }
    EXPECT_LT(declined, 100) << "of 50,000 pairs of the game";
}

}  // namespace
