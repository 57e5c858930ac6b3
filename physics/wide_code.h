#pragma once
// Whether the game's own wide (SIMD) code may run: the plain paths give the same bits,
// and VORLANTH_CPU=baseline in the environment chooses them, so that a test can
// compare the two and a machine can be held to the x86-64 baseline.

/// False where the environment holds VORLANTH_CPU=baseline. Each wide path reads it
/// once, into the flag that also records what the processor can do.
bool wideCodeAllowed();
