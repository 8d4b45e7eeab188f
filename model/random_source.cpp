// The scripted side of the random source, used by tests to fix each draw.
#include "model/random_source.h"

#include <utility>

namespace skyloom {

double Random_Source::Scripted_Draw()
{
    const std::size_t index = taken_++;
    return index < script_.size() ? script_[index] : 0.0;
}

void Random_Source::Script(std::vector<double> draws)
{
    script_ = std::move(draws);
    scripted_ = true;
    taken_ = 0;
}

} // namespace skyloom
