// The monkey's own random numbers (splitmix64), so that one seed gives the
// same session with every compiler and standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace skyloom::monkey {

class Monkey_Random {
public:
    explicit Monkey_Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next()
    {
        state_ += 0x9e3779b97f4a7c15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // Uniform in [0, n) for n > 0 (the modulo bias is far below anything a
    // session of a million events could notice).
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

    int Between(int low, int high)
    {
        return low + static_cast<int>(Below(static_cast<std::size_t>(high - low + 1)));
    }

    bool Percent(unsigned percent) { return Below(100) < percent; }

    // An index into `weights`, each taken with a chance in proportion to
    // its weight.
    std::size_t Weighted(std::initializer_list<unsigned> weights)
    {
        std::size_t total = 0;
        for (unsigned weight : weights) total += weight;
        std::size_t pick = Below(total);
        std::size_t index = 0;
        for (unsigned weight : weights) {
            if (pick < weight) return index;
            pick -= weight;
            ++index;
        }
        return index - 1;
    }

private:
    std::uint64_t state_;
};

} // namespace skyloom::monkey
