#pragma once
// The broad phase's bulk test: one body against a run of others, four or eight at a
// time in floats, telling which of them might touch it this frame. It rules a pair out
// only when the contact time could not put it in [0, 1]: when the circles overlap
// deeply (the contact time then says they overlap), or when they are further apart than
// their radii plus what both move in a frame. Every pair it lets through goes on to the
// contact time itself.
//
// Why floats are safe here: a body is taken only while its radius is not negative and
// its coordinates, velocity components and radius add up to at most NEAR_LIMIT (2048).
// A float is then within 2^-14 of each number, and the few differences, sums and
// squares the test forms stay within a two-hundredth of a unit of the true distance,
// radii and motion. The test is NEAR_MARGIN, a thirty-second of a unit, loose on both
// sides, so a pair it rules out keeps some 0.025 units from touching over the whole
// frame: far more than the rounding of the contact time in doubles at these sizes
// (some 2^-30 units).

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

/// The sum of the sizes of a body's coordinates, velocity components and radius that
/// the float test takes at most, world units.
constexpr double NEAR_LIMIT = 2048;
/// How loose the test is on each side, world units.
constexpr float NEAR_MARGIN = 0.03125f;

/// One body as the test sees it.
struct NearPoint {
    float x, y;    ///< centre, world units
    float radius;  ///< world units, not negative
    float extent;  ///< the radius plus |vx| + |vy|: how far the body reaches in a frame
};

/// The float test's copy of a body; false when its radius is negative or its numbers
/// are not finite or too large for the test.
inline bool nearPointOf(const Body& b, NearPoint& p) {
    const double motion = std::fabs(b.vx) + std::fabs(b.vy);
    // One sum holds every part to the limit, and fails for a NaN or an infinity.
    if (!(b.radius >= 0 && std::fabs(b.x) + std::fabs(b.y) + motion + b.radius <= NEAR_LIMIT)) return false;
    p = NearPoint{static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.radius),
                  static_cast<float>(b.radius + motion)};
    return true;
}

/// A run of bodies in four float arrays with their slots, padded so that two groups of
/// eight may be read from any position below size().
class NearSet {
public:
    /// Bodies tested at once.
    static constexpr std::size_t LANES = 4;
    static constexpr std::size_t WIDE_LANES = 8;
    /// The longest run scanWideShort() takes: two groups of eight, read from any
    /// position below size().
    static constexpr std::size_t SHORT_RUN = 2 * WIDE_LANES;

    /// Empty, with room already for the groups a scan may read past the end.
    NearSet() { grow(SHORT_RUN); }

    void clear() { resize(0); }
    /// Room for count bodies, set with set() or through arrays(). The arrays only grow,
    /// so that a pass allocates nothing once they are big enough.
    void resize(std::size_t count) {
        size_ = count;
        if (x_.size() < count + SHORT_RUN) grow(std::max(2 * x_.size(), count + SHORT_RUN));
    }
    std::size_t size() const { return size_; }
    /// Appends a body and returns its position.
    std::size_t append(const NearPoint& p, std::int32_t slot) {
        resize(size_ + 1);
        set(size_ - 1, p, slot);
        return size_ - 1;
    }
    void set(std::size_t at, const NearPoint& p, std::int32_t slot) { arrays().set(at, p, slot); }
    /// Takes the entry out of every test: so far away that nothing is near it.
    void remove(std::size_t at) { x_[at] = 1e30f; }
    std::int32_t slot(std::size_t at) const { return slot_[at]; }
    NearPoint point(std::size_t at) const { return {x_[at], y_[at], radius_[at], extent_[at]}; }

    /// The arrays themselves, for setting many entries at once.
    struct Arrays {
        float *x, *y, *radius, *extent;
        std::int32_t* slot;
        void set(std::size_t at, const NearPoint& p, std::int32_t s) const {
            x[at] = p.x;
            y[at] = p.y;
            radius[at] = p.radius;
            extent[at] = p.extent;
            slot[at] = s;
        }
    };
    Arrays arrays() { return {x_.data(), y_.data(), radius_.data(), extent_.data(), slot_.data()}; }
    /// The arrays to read, for going over many entries at once.
    struct Lanes {
        const float *x, *y, *radius, *extent;
        const std::int32_t* slot;
    };
    Lanes lanes() const { return {x_.data(), y_.data(), radius_.data(), extent_.data(), slot_.data()}; }

    /// Calls ahead(data, bytes) for each array, as far as the size reached.
    template <class Ahead>
    void prefetch(Ahead&& ahead) const {
        const std::size_t n = std::min(size_ + WIDE_LANES, x_.size());
        for (const float* a : {x_.data(), y_.data(), radius_.data(), extent_.data()}) ahead(a, n * sizeof(float));
        ahead(slot_.data(), n * sizeof(std::int32_t));
    }

    /// Writes the slots of the entries in [begin, end) that may touch p this frame to
    /// out, which has room for end - begin of them, and returns how many.
    std::size_t scan(const NearPoint& p, std::size_t begin, std::size_t end, std::int32_t* out) const;
#if defined(NEAR_WIDE)
    /// One body made ready for testing eight at a time, to be tested against many runs.
    struct WideProbe {
        __m256 x, y, far, deep;
    };
    static WideProbe probeWide(const NearPoint& p);
    /// scan() eight at a time, for a processor with AVX; to be called only from code
    /// built for one.
    std::size_t scanWide(const WideProbe& probe, std::size_t begin, std::size_t end, std::int32_t* out) const;
    /// scanWide() of a run of at most SHORT_RUN entries in two fixed groups, with no
    /// loop to leave at a place the processor has to guess: most runs are that short.
    std::size_t scanWideShort(const WideProbe& probe, std::size_t begin, std::size_t end, std::int32_t* out) const;
#endif

private:
#if defined(NEAR_WIDE)
    /// scan()'s test of probe against the eight entries from at, a bit for each that may
    /// touch it.
    unsigned bitsWide(const WideProbe& probe, std::size_t at) const;
#endif

    void grow(std::size_t n) {
        // Entries past the size are read in a last group and masked off.
        x_.resize(n, 1e30f);
        y_.resize(n, 0);
        radius_.resize(n, 0);
        extent_.resize(n, 0);
        slot_.resize(n, -1);
    }

    std::size_t size_ = 0;
    std::vector<float> x_, y_, radius_, extent_;
    std::vector<std::int32_t> slot_;
};

// Inlined wherever they are called: the callers test one body after another against
// short runs, where a call would cost as much as the test.

[[gnu::always_inline]] inline std::size_t NearSet::scan(const NearPoint& p, std::size_t begin, std::size_t end,
                                                        std::int32_t* out) const {
    const float* const xs = x_.data();
    const float* const ys = y_.data();
    const float* const radii = radius_.data();
    const float* const extents = extent_.data();
    const std::int32_t* const slots = slot_.data();
    // Apart: further than both extents and the margin. Deep in: nearer than both radii
    // less the margin, where that is more than 0.
    const float farOff = p.extent + NEAR_MARGIN;
    const float deepOff = p.radius - NEAR_MARGIN;
    std::size_t count = 0;
#if defined(__SSE2__)
    const __m128 px = _mm_set1_ps(p.x), py = _mm_set1_ps(p.y);
    const __m128 far0 = _mm_set1_ps(farOff), deep0 = _mm_set1_ps(deepOff), zero = _mm_setzero_ps();
    auto take = [&](std::size_t at, int bits) {
        while (bits != 0) {
            out[count++] = slots[at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(bits)))];
            bits &= bits - 1;
        }
    };
    for (std::size_t at = begin; at < end; at += LANES) {
        const __m128 dx = _mm_sub_ps(px, _mm_loadu_ps(xs + at));
        const __m128 dy = _mm_sub_ps(py, _mm_loadu_ps(ys + at));
        const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        const __m128 far = _mm_add_ps(far0, _mm_loadu_ps(extents + at));
        const __m128 deep = _mm_max_ps(_mm_add_ps(deep0, _mm_loadu_ps(radii + at)), zero);
        int bits = _mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(d2, _mm_mul_ps(far, far)),
                                              _mm_cmpge_ps(d2, _mm_mul_ps(deep, deep))));
        if (end - at < LANES) bits &= (1 << (end - at)) - 1;
        if (bits != 0) take(at, bits);
    }
#else
    for (std::size_t at = begin; at < end; ++at) {
        const float dx = p.x - xs[at], dy = p.y - ys[at];
        const float d2 = dx * dx + dy * dy;
        const float far = farOff + extents[at];
        const float deep = std::max(deepOff + radii[at], 0.0f);
        if (d2 <= far * far && d2 >= deep * deep) out[count++] = slots[at];
    }
#endif
    return count;
}

#if defined(NEAR_WIDE)
[[gnu::always_inline, gnu::target("avx")]] inline NearSet::WideProbe NearSet::probeWide(const NearPoint& p) {
    return {_mm256_set1_ps(p.x), _mm256_set1_ps(p.y), _mm256_set1_ps(p.extent + NEAR_MARGIN),
            _mm256_set1_ps(p.radius - NEAR_MARGIN)};
}

[[gnu::always_inline, gnu::target("avx")]] inline unsigned NearSet::bitsWide(const WideProbe& p, std::size_t at) const {
    const __m256 dx = _mm256_sub_ps(p.x, _mm256_loadu_ps(x_.data() + at));
    const __m256 dy = _mm256_sub_ps(p.y, _mm256_loadu_ps(y_.data() + at));
    const __m256 d2 = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
    const __m256 far = _mm256_add_ps(p.far, _mm256_loadu_ps(extent_.data() + at));
    const __m256 deep = _mm256_max_ps(_mm256_add_ps(p.deep, _mm256_loadu_ps(radius_.data() + at)), _mm256_setzero_ps());
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_and_ps(_mm256_cmp_ps(d2, _mm256_mul_ps(far, far), _CMP_LE_OQ),
                                                                  _mm256_cmp_ps(d2, _mm256_mul_ps(deep, deep), _CMP_GE_OQ))));
}

[[gnu::always_inline, gnu::target("avx")]] inline std::size_t NearSet::scanWide(const WideProbe& probe,
                                                                               std::size_t begin, std::size_t end,
                                                                               std::int32_t* out) const {
    const std::int32_t* const slots = slot_.data();
    std::size_t count = 0;
    for (std::size_t at = begin; at < end; at += WIDE_LANES) {
        unsigned bits = bitsWide(probe, at);
        if (end - at < WIDE_LANES) bits &= (1u << (end - at)) - 1;
        for (; bits != 0; bits &= bits - 1) out[count++] = slots[at + static_cast<std::size_t>(__builtin_ctz(bits))];
    }
    return count;
}

[[gnu::always_inline, gnu::target("avx")]] inline std::size_t NearSet::scanWideShort(const WideProbe& probe,
                                                                                    std::size_t begin, std::size_t end,
                                                                                    std::int32_t* out) const {
    unsigned bits = bitsWide(probe, begin) | bitsWide(probe, begin + WIDE_LANES) << WIDE_LANES;
    bits &= (1u << (end - begin)) - 1;
    std::size_t count = 0;
    for (; bits != 0; bits &= bits - 1) out[count++] = slot_[begin + static_cast<std::size_t>(__builtin_ctz(bits))];
    return count;
}

#endif
