// The dice's source of randomness: uniform draws in [0, 1), one per die.
// Tests can replace the draws with a script and count what was taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace skyloom {

class Random_Source {
public:
    // Reseeds the engine. A script, if one is set, stays in force.
    void Seed(std::uint64_t seed);

    // One uniform value in [0, 1). Built from the top 53 bits of a 64-bit
    // engine output, so it can never reach 1.0.
    double Draw();

    // From now on draws come from this list, in order; past its end they
    // are 0. Draws_Taken counts every draw since the script was set.
    void Script(std::vector<double> draws);
    std::size_t Draws_Taken() const { return taken_; }

private:
    std::mt19937_64 engine_{0x5eed5eedULL};
    std::vector<double> script_;
    bool scripted_ = false;
    std::size_t taken_ = 0;
};

} // namespace skyloom
