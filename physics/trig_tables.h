#pragma once
// The quick path's tables of sin and atan, as constant data: the simulation keeps no
// state of its own but what the processor can do. physics/trig_tables_data.cpp holds
// the values, written by tools/trig_tables from the functions below; the unit tests
// make them afresh and hold that file to every bit.

#include "physics/double_double.h"

constexpr int QUARTER_STEPS = 256;  // steps of pi/512 in a quarter turn
constexpr int ATAN_STEPS = 256;     // steps of 1/256 from 0 to 1

/// sin(n pi/512) as a double-double, its hi also cut in halves for exact products.
struct SinEntry {
    double hi, lo, hiHigh, hiLow;
};

struct SinTable {
    SinEntry s[QUARTER_STEPS + 1];
    // pi/512 in four parts, the first three of 35 bits, so that k times each of them is
    // exact for k < 2^18.
    double step1, step2, step3, step4;
    double stepsPerRadian;  // only picks the nearest step
};

struct AtanTable {
    DoubleDouble a[ATAN_STEPS + 1];  // atan(j/256)
    // By octant (|y| > |x|, then x < 0): what a is added to, and its sign.
    DoubleDouble offset[4];
    double offsetSign[4];
};

extern const SinTable SIN_TABLE;
extern const AtanTable ATAN_TABLE;

/// The tables' values computed through MPFR at 200 bits, for the program that writes
/// them out and for the test that compares them.
SinTable makeSinTable();
AtanTable makeAtanTable();
