#include "model/random_source.h"

#include <utility>

namespace skyloom {

void Random_Source::Seed(std::uint64_t seed)
{
    engine_.seed(seed);
}

double Random_Source::Draw()
{
    if (scripted_) {
        const std::size_t index = taken_++;
        return index < script_.size() ? script_[index] : 0.0;
    }
    ++taken_;
    // 53 random bits scaled by 2^-53: every value is exact and below 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

void Random_Source::Script(std::vector<double> draws)
{
    script_ = std::move(draws);
    scripted_ = true;
    taken_ = 0;
}

} // namespace skyloom
