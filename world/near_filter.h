#pragma once
// The broad phase's bulk test: a body against a run of others, four at a time in
// floats, telling which of them might touch it this frame. It only ever rules a pair
// out when the contact time could not put it in [0, 1]: either the circles overlap
// deeply (the contact time then says they overlap), or they are further apart than
// their reach plus their motion in a frame. Everything it lets through goes on to the
// contact time itself.
//
// Why floats are safe here: a body joins only while every number of its position,
// velocity and radius is at most NEAR_LIMIT in size. At that size a float is within
// 2^-11 of the double, and a difference, a sum or a square of such floats stays within
// a few hundredths of a unit of the true distance, reach and motion (the square's
// rounding is relative, 2^-23, on distances up to 2^16). The tests are made
// NEAR_MARGIN loose on both sides, more than twice that, so a pair the filter rules
// out keeps at least a tenth of a unit from touching over the whole frame, and the
// rounding of the contact time in doubles, some 2^-30 of a unit at these sizes, cannot
// carry it into the frame.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/body.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
/// Where the processor may have AVX: scanWide() exists, for code built for it.
#define NEAR_WIDE 1
#endif

/// Largest size of a coordinate, velocity component or radius the float test takes, in
/// world units (or units per frame).
constexpr double NEAR_LIMIT = 4096;
/// How loose the test is on each side, world units.
constexpr float NEAR_MARGIN = 0.0625f;

/// One body as the test sees it: centre, radius (with its sign: the contact time adds
/// the radii before squaring) and how far it moves in a frame along x plus along y.
struct NearPoint {
    float x, y, radius;  ///< world units
    float motion;        ///< |vx| + |vy|, world units per frame
};

/// The float test's copy of a body; false when its numbers are not finite or too large
/// for it.
inline bool nearPointOf(const Body& b, NearPoint& p) {
    const double vx = std::fabs(b.vx), vy = std::fabs(b.vy);
    // One sum holds every part to the limit, and fails for a NaN or an infinity.
    if (!(std::fabs(b.x) + std::fabs(b.y) + vx + vy + std::fabs(b.radius) <= NEAR_LIMIT)) return false;
    p = NearPoint{static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.radius),
                  static_cast<float>(vx + vy)};
    return true;
}

/// How far a body may be from another and still pass the float test with it, beyond
/// the other's own share: its radius and its motion, world units.
inline float extentOf(const NearPoint& p) { return std::fabs(p.radius) + p.motion; }

/// A run of bodies in four float arrays and their slots, padded so that a group of
/// four may be read from any position below size().
class NearSet {
public:
    /// Bodies tested at once, and the padding that lets the last group be read whole.
    static constexpr std::size_t LANES = 4;
    static constexpr std::size_t WIDE_LANES = 8;

    void clear() { resize(0); }
    /// Room for count bodies; their entries are set with set(). The arrays only grow, so
    /// that a pass allocates nothing once they are big enough.
    void resize(std::size_t count) {
        size_ = count;
        if (x_.size() < count + WIDE_LANES) resizeArrays(std::max(2 * x_.size(), count + WIDE_LANES));
    }
    std::size_t size() const { return size_; }
    /// Appends a body and returns its position.
    std::size_t append(const NearPoint& p, std::int32_t slot) {
        resize(size_ + 1);
        set(size_ - 1, p, slot);
        return size_ - 1;
    }
    void set(std::size_t at, const NearPoint& p, std::int32_t slot) {
        x_[at] = p.x;
        y_[at] = p.y;
        radius_[at] = p.radius;
        motion_[at] = p.motion;
        slot_[at] = slot;
    }
    /// The arrays themselves, for filling many entries at once.
    struct Columns {
        float *x, *y, *radius, *motion;
        std::int32_t* slot;
        void set(std::size_t at, const NearPoint& p, std::int32_t s) const {
            x[at] = p.x;
            y[at] = p.y;
            radius[at] = p.radius;
            motion[at] = p.motion;
            slot[at] = s;
        }
    };
    Columns columns() { return {x_.data(), y_.data(), radius_.data(), motion_.data(), slot_.data()}; }
    /// Calls ahead(data, bytes) for each array, as far as the last size reached.
    template <class Ahead>
    void prefetch(Ahead&& ahead) const {
        const std::size_t n = std::min(size_ + WIDE_LANES, x_.size());
        ahead(x_.data(), n * sizeof(float));
        ahead(y_.data(), n * sizeof(float));
        ahead(radius_.data(), n * sizeof(float));
        ahead(motion_.data(), n * sizeof(float));
        ahead(slot_.data(), n * sizeof(std::int32_t));
    }
    /// Takes the entry out of every test: so far away that nothing is near it.
    void remove(std::size_t at) { x_[at] = 1e30f; }
    std::int32_t slot(std::size_t at) const { return slot_[at]; }
    NearPoint point(std::size_t at) const { return {x_[at], y_[at], radius_[at], motion_[at]}; }

    /// Writes the slots of the entries in [begin, end) that may touch p this frame to
    /// out, which has room for end - begin + WIDE_LANES of them, and returns how many.
    std::size_t scan(const NearPoint& p, std::size_t begin, std::size_t end, std::int32_t* out) const;
#if defined(NEAR_WIDE)
    /// The same eight at a time, for a processor with AVX; called only from code built
    /// for one.
    std::size_t scanWide(const NearPoint& p, std::size_t begin, std::size_t end, std::int32_t* out) const;
#endif

private:
    void resizeArrays(std::size_t n) {
        // Entries past the size are read in a last group of four and masked off.
        x_.resize(n, 1e30f);
        y_.resize(n, 0);
        radius_.resize(n, 0);
        motion_.resize(n, 0);
        slot_.resize(n, -1);
    }

    std::size_t size_ = 0;
    std::vector<float> x_, y_, radius_, motion_;
    std::vector<std::int32_t> slot_;
};

// Inlined wherever it is called: the callers test one body after another against short
// runs, where a call would cost as much as the test.
[[gnu::always_inline]] inline std::size_t NearSet::scan(const NearPoint& p, std::size_t begin, std::size_t end,
                                                        std::int32_t* out) const {
    const float* const xs = x_.data();
    const float* const ys = y_.data();
    const float* const radii = radius_.data();
    const float* const motions = motion_.data();
    const std::int32_t* const slots = slot_.data();
    const float ownMotion = p.motion + NEAR_MARGIN;
    std::size_t count = 0;
#if defined(__SSE2__)
    const __m128 px = _mm_set1_ps(p.x), py = _mm_set1_ps(p.y), pr = _mm_set1_ps(p.radius);
    const __m128 pm = _mm_set1_ps(ownMotion), margin = _mm_set1_ps(NEAR_MARGIN);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    // A bit for each of the four bodies at `at` that may touch p.
    auto test = [&](std::size_t at) {
        const __m128 dx = _mm_sub_ps(px, _mm_loadu_ps(xs + at));
        const __m128 dy = _mm_sub_ps(py, _mm_loadu_ps(ys + at));
        const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        const __m128 reach = _mm_and_ps(_mm_add_ps(pr, _mm_loadu_ps(radii + at)), magnitude);
        const __m128 far = _mm_add_ps(_mm_add_ps(reach, pm), _mm_loadu_ps(motions + at));
        const __m128 deep = _mm_sub_ps(reach, margin);
        // deep * |deep| is negative when the reach is too small to overlap deeply.
        const __m128 deep2 = _mm_mul_ps(deep, _mm_and_ps(deep, magnitude));
        return _mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(d2, _mm_mul_ps(far, far)), _mm_cmpge_ps(d2, deep2)));
    };
    auto take = [&](std::size_t at, int bits) {
        while (bits != 0) {
            out[count++] = slots[at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(bits)))];
            bits &= bits - 1;
        }
    };
    extern unsigned long long bpCount[4];
    bpCount[1] += end - begin; ++bpCount[2];
    std::size_t at = begin;
    for (; at + LANES <= end; at += LANES) {
        const int bits = test(at);
        if (bits != 0) take(at, bits);
    }
    if (at < end) take(at, test(at) & ((1 << (end - at)) - 1));
#else
    for (std::size_t at = begin; at < end; ++at) {
        const float dx = p.x - xs[at], dy = p.y - ys[at];
        const float d2 = dx * dx + dy * dy;
        const float reach = std::fabs(p.radius + radii[at]);
        const float far = reach + ownMotion + motions[at];
        const float deep = reach - NEAR_MARGIN;
        if (d2 <= far * far && d2 >= deep * std::fabs(deep)) out[count++] = slots[at];
    }
#endif
    return count;
}

#if defined(NEAR_WIDE)
namespace near_wide {
/// The bits of the eight bodies at `at` that may touch the probe: scan()'s operations.
[[gnu::always_inline, gnu::target("avx")]] inline int test(const float* xs, const float* ys, const float* radii,
                                                          const float* motions, std::size_t at, __m256 px, __m256 py,
                                                          __m256 pr, __m256 pm) {
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    const __m256 dx = _mm256_sub_ps(px, _mm256_loadu_ps(xs + at));
    const __m256 dy = _mm256_sub_ps(py, _mm256_loadu_ps(ys + at));
    const __m256 d2 = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
    const __m256 reach = _mm256_and_ps(_mm256_add_ps(pr, _mm256_loadu_ps(radii + at)), magnitude);
    const __m256 far = _mm256_add_ps(_mm256_add_ps(reach, pm), _mm256_loadu_ps(motions + at));
    const __m256 deep = _mm256_sub_ps(reach, _mm256_set1_ps(NEAR_MARGIN));
    const __m256 deep2 = _mm256_mul_ps(deep, _mm256_and_ps(deep, magnitude));
    return _mm256_movemask_ps(
        _mm256_and_ps(_mm256_cmp_ps(d2, _mm256_mul_ps(far, far), _CMP_LE_OQ), _mm256_cmp_ps(d2, deep2, _CMP_GE_OQ)));
}
}  // namespace near_wide

[[gnu::always_inline, gnu::target("avx")]] inline std::size_t NearSet::scanWide(const NearPoint& p, std::size_t begin,
                                                                               std::size_t end,
                                                                               std::int32_t* out) const {
    const float* const xs = x_.data();
    const float* const ys = y_.data();
    const float* const radii = radius_.data();
    const float* const motions = motion_.data();
    const std::int32_t* const slots = slot_.data();
    const __m256 px = _mm256_set1_ps(p.x), py = _mm256_set1_ps(p.y), pr = _mm256_set1_ps(p.radius);
    const __m256 pm = _mm256_set1_ps(p.motion + NEAR_MARGIN);
    std::size_t count = 0;
    std::size_t at = begin;
    for (;; at += WIDE_LANES) {
        const bool whole = at + WIDE_LANES <= end;
        if (!whole && at >= end) break;
        int bits = near_wide::test(xs, ys, radii, motions, at, px, py, pr, pm);
        if (!whole) bits &= (1 << (end - at)) - 1;
        while (bits != 0) {
            out[count++] = slots[at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(bits)))];
            bits &= bits - 1;
        }
        if (!whole) break;
    }
    return count;
}
#endif
