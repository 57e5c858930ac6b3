// The quick path's constant tables against the same values made afresh through MPFR:
// a table written by an older recipe, or edited by hand, fails here.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "physics/trig_tables.h"

namespace {

// Comparing these integers instead of the doubles tells -0 from +0, which == would call equal, and
// lets a NaN match a NaN of the same bits.
std::uint64_t bitsOf(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

std::string hex(double v) {
    char text[32];
    // %a writes every bit of the double, so two values one ulp apart still read differently in the
    // failure message. The longest finite one, such as -0x1.fffffffffffffp+1023, takes 24
    // characters and fits the buffer with its terminator.
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

/// The same bits, sign of zero included.
::testing::AssertionResult sameBits(double got, double made, const std::string& what) {
    if (bitsOf(got) == bitsOf(made)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": the table holds " << hex(got) << ", MPFR gives " << hex(made);
}

TEST(TrigTables, SinTableIsWhatMpfrMakes) {
    const SinTable made = makeSinTable();
    // The bound is inclusive: the table has QUARTER_STEPS + 1 entries, both ends of the range
    // included. EXPECT rather than ASSERT lets one run list every entry that differs.
    for (int n = 0; n <= QUARTER_STEPS; ++n) {
        const SinEntry &got = SIN_TABLE.s[n], &want = made.s[n];
        const std::string at = "sin entry " + std::to_string(n);
        EXPECT_TRUE(sameBits(got.hi, want.hi, at + " hi"));
        EXPECT_TRUE(sameBits(got.lo, want.lo, at + " lo"));
        EXPECT_TRUE(sameBits(got.hiHigh, want.hiHigh, at + " hiHigh"));
        EXPECT_TRUE(sameBits(got.hiLow, want.hiLow, at + " hiLow"));
    }
    // These constants stand once in the table, outside the entries, so the loop above does not
    // reach them.
    EXPECT_TRUE(sameBits(SIN_TABLE.step1, made.step1, "step1"));
    EXPECT_TRUE(sameBits(SIN_TABLE.step2, made.step2, "step2"));
    EXPECT_TRUE(sameBits(SIN_TABLE.step3, made.step3, "step3"));
    EXPECT_TRUE(sameBits(SIN_TABLE.step4, made.step4, "step4"));
    EXPECT_TRUE(sameBits(SIN_TABLE.stepsPerRadian, made.stepsPerRadian, "stepsPerRadian"));
}

TEST(TrigTables, AtanTableIsWhatMpfrMakes) {
    const AtanTable made = makeAtanTable();
    for (int j = 0; j <= ATAN_STEPS; ++j) {
        const std::string at = "atan entry " + std::to_string(j);
        EXPECT_TRUE(sameBits(ATAN_TABLE.a[j].hi, made.a[j].hi, at + " hi"));
        EXPECT_TRUE(sameBits(ATAN_TABLE.a[j].lo, made.a[j].lo, at + " lo"));
    }
    // The four octant offsets are held as hi and lo parts like the entries, while each sign is a
    // single double, compared by its bits as well.
    for (int i = 0; i < 4; ++i) {
        const std::string at = "octant " + std::to_string(i);
        EXPECT_TRUE(sameBits(ATAN_TABLE.offset[i].hi, made.offset[i].hi, at + " offset hi"));
        EXPECT_TRUE(sameBits(ATAN_TABLE.offset[i].lo, made.offset[i].lo, at + " offset lo"));
        EXPECT_TRUE(sameBits(ATAN_TABLE.offsetSign[i], made.offsetSign[i], at + " sign"));
    }
}

}  // namespace
