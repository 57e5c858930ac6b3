// Prints a digest of the C library's own sin, cos and atan2 over a fixed set of
// arguments: when an environment changes it, the library chose other code there.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

int main() {
    std::uint64_t digest = 1469598103934665603ull;
    const auto mix = [&digest](double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        digest = (digest ^ bits) * 1099511628211ull;
    };
    for (int i = 1; i <= 200000; ++i) {
        const double a = i * 0.0001234567;
        mix(std::sin(a));
        mix(std::cos(a));
        mix(std::atan2(a - 12.0, 7.0 - a * 0.5));
    }
    std::printf("%016llx\n", static_cast<unsigned long long>(digest));
    return 0;
}
