#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace quorv {

// The uniform generator of the randomised minimisers (the simplex's start vertices, the
// principal-axis minimiser's random steps). Any uniform generator on [0, 1) serves; this
// one is a 64-bit Mersenne twister whose top 53 bits make the fraction, so 1.0 never comes.
// Seeded from the clock unless a fixed seed is given: tests and `quorv fit --seed N` fix
// it so that a fit can be repeated exactly.
class UniformRandom {
public:
    // Seeded from the clock.
    UniformRandom();
    explicit UniformRandom(std::uint64_t seed);
    // Seeded with seed when there is one, else from the clock.
    explicit UniformRandom(std::optional<std::uint64_t> seed);

    // A fresh start: from the fixed seed when there is one (so every restart repeats the
    // same sequence), else from the clock.
    void reseed();

    // The next number, uniform on [0, 1).
    double next();

private:
    std::optional<std::uint64_t> fixedSeed_;
    std::mt19937_64 engine_;
};

// A seed from the clock, for the generators that are not given one.
std::uint64_t clockSeed();

}  // namespace quorv
