/*
 * Times the game's rounded sine, cosine and arctangent against the C library's over the same
 * inputs. Two fixed tables are built on first use and then shared; one benchmark iteration runs
 * through a whole table and hands the sum of the results to DoNotOptimize, so that the calls can't
 * be dropped as unused.
 */
#include "bench/trig_cost.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "physics/angle.h"
#include "physics/rounded_trig.h"

namespace {

constexpr int ARGUMENTS = 4096;

/// Angles as the game turns them to sines and cosines: headings and fragment angles
/// over the whole turn, spread by a fixed sequence so that every run sees the same.
const std::vector<double>& angles() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        std::uint32_t r = 12345;
        for (int i = 0; i < ARGUMENTS; ++i) {
            // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every machine.
            r = r * 1103515245u + 12345u;
            // The upper 24 bits over 2^24 give a fraction in [0, 1): the first r, 3554416254,
            // gives about 0.8276 of a turn.
            v.push_back((r >> 8) * (1.0 / 16777216.0) * TWO_PI);
        }
        return v;
    }();
    return values;
}

/// Velocities as the game takes their course: a few world units a frame either way.
const std::vector<double>& velocities() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        std::uint32_t r = 54321;
        // One value more than ARGUMENTS, because atan2Of pairs each value with its successor and
        // its last pass reads v[4096].
        for (int i = 0; i < ARGUMENTS + 1; ++i) {
            r = r * 1103515245u + 12345u;
            // Maps the fraction to [-4, 4): 0.25 becomes -2.
            v.push_back(((r >> 8) * (1.0 / 16777216.0) - 0.5) * 8);
        }
        return v;
    }();
    return values;
}

template <class Sin, class Cos>
void sinCos(benchmark::State& state, Sin s, Cos c) {
    // Fetched ahead of the loop, so that building the table is not timed.
    const std::vector<double>& a = angles();
    for (auto _ : state) {
        double sum = 0;
        for (double x : a) sum += s(x) + c(x);
        benchmark::DoNotOptimize(sum);
    }
    // Two calls for each angle.
    state.counters["calls_ns"] =
        benchmark::Counter(2.0 * ARGUMENTS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <class Atan2>
void atan2Of(benchmark::State& state, Atan2 f) {
    const std::vector<double>& v = velocities();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < ARGUMENTS; ++i) sum += f(v[i + 1], v[i]);
        benchmark::DoNotOptimize(sum);
    }
    // The inverted rate is elapsed time over iterations times 4096, the calls in one iteration.
    state.counters["calls_ns"] =
        benchmark::Counter(ARGUMENTS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

void registerTrigBenchmarks() {
    benchmark::RegisterBenchmark("trig/sin_cos_rounded", [](benchmark::State& s) {
        sinCos(s, sinRounded, cosRounded);
    });
    benchmark::RegisterBenchmark("trig/sin_cos_rounded_pair", [](benchmark::State& s) {
        const std::vector<double>& a = angles();
        for (auto _ : s) {
            double sum = 0;
            for (double x : a) {
                const SinCos sc = sinCosRounded(x);
                sum += sc.sin + sc.cos;
            }
            benchmark::DoNotOptimize(sum);
        }
        // One sinCosRounded call counts as two, which keeps the figure comparable with the
        // separate calls.
        s.counters["calls_ns"] = benchmark::Counter(2.0 * ARGUMENTS, benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
    });
    benchmark::RegisterBenchmark("trig/sin_cos_c_library", [](benchmark::State& s) {
        // Lambdas, since std::sin and std::cos are overloaded and their bare names would leave the
        // template arguments undeducible.
        sinCos(s, [](double x) { return std::sin(x); }, [](double x) { return std::cos(x); });
    });
    benchmark::RegisterBenchmark("trig/atan2_rounded", [](benchmark::State& s) { atan2Of(s, atan2Rounded); });
    benchmark::RegisterBenchmark("trig/atan2_c_library", [](benchmark::State& s) {
        atan2Of(s, [](double y, double x) { return std::atan2(y, x); });
    });
}
