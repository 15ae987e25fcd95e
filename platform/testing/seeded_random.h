// SplitMix64 for generated test and benchmark documents: its output is fixed by its definition,
// unlike the standard distributions, so the same seed gives the same document on every machine.
#pragma once

#include <cstdint>

namespace platform {

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }
    // A number from LOW to HIGH inclusive.
    int Between(int low, int high) { return low + static_cast<int>(Next() % uint64_t(high - low + 1)); }
    bool OneIn(int n) { return Between(1, n) == 1; }

private:
    uint64_t m_state;
};

} // namespace platform
