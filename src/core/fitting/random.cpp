/*
 * Seeds a 64-bit Mersenne twister from a fixed seed or the clock, and turns its output into
 * doubles on [0, 1).
 */
#include "fitting/random.h"

#include <atomic>
#include <chrono>

namespace quorv {

std::uint64_t clockSeed()
{
    // Two generators made in the same clock tick must still differ.
    static std::atomic<std::uint64_t> calls{0};
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Mixing in the scaled call counter keeps seeds taken within one clock tick distinct.
    return static_cast<std::uint64_t>(ticks) ^ (0x9E3779B97F4A7C15ULL * ++calls);
}

UniformRandom::UniformRandom() : UniformRandom(std::nullopt) {}

UniformRandom::UniformRandom(std::uint64_t seed) : UniformRandom(std::optional<std::uint64_t>(seed)) {}

UniformRandom::UniformRandom(std::optional<std::uint64_t> seed) : fixedSeed_(seed) { reseed(); }

void UniformRandom::reseed() { engine_.seed(fixedSeed_ ? *fixedSeed_ : clockSeed()); }

double UniformRandom::next()
{
    constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
    // Shifting out 11 of 64 bits leaves an integer below 2^53, so the product stays below 1.0.
    return static_cast<double>(engine_() >> 11) * kTwoToMinus53;
}

}  // namespace quorv
