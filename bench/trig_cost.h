#pragma once
// What the game's correctly rounded sin, cos and atan2 cost beside the C library's own.

/// Registers trig/sin_cos_rounded (sinRounded and cosRounded of each angle),
/// trig/sin_cos_rounded_pair (sinCosRounded), trig/sin_cos_c_library, trig/atan2_rounded
/// and trig/atan2_c_library: each reports calls_ns, the time of one sin, cos or atan2.
void registerTrigBenchmarks();
