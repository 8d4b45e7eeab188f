// The dice's source of randomness: uniform draws in [0, 1), one per die.
// Tests can replace the draws with a script and count what was taken.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace skyloom {

// xoshiro256**: a 64-bit generator with a period of 2^256 - 1 and no known
// statistical weakness in the bits a die uses. Its state is four words, so
// a Model_State stays a small plain record that can be copied whole, and
// its output is fixed by its published definition, which the tests check.
class Dice_Engine {
public:
    using result_type = std::uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return ~result_type{0}; }

    explicit Dice_Engine(std::uint64_t seed = 0x5eed5eedULL) { Seed(seed); }

    // Spreads one 64-bit seed over the whole state (splitmix64), so nearby
    // seeds such as successive clock readings give unrelated sequences.
    void Seed(std::uint64_t seed)
    {
        for (std::uint64_t& word : state_) {
            seed += 0x9e3779b97f4a7c15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            word = z ^ (z >> 31);
        }
    }

    // The four state words, for tests that check the engine against the
    // generator's published output.
    using State = std::array<std::uint64_t, 4>;
    static Dice_Engine From_State(const State& state)
    {
        Dice_Engine engine;
        engine.state_ = state;
        return engine;
    }
    const State& Current_State() const { return state_; }

    result_type operator()()
    {
        const std::uint64_t result = Rotate(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotate(state_[3], 45);
        return result;
    }

private:
    static constexpr std::uint64_t Rotate(std::uint64_t x, int k)
    {
        return (x << k) | (x >> (64 - k));
    }

    State state_{};
};

class Random_Source {
public:
    // Reseeds the engine. A script, if one is set, stays in force.
    void Seed(std::uint64_t seed) { engine_.Seed(seed); }

    // One uniform value in [0, 1), built from the top 53 bits of a 64-bit
    // engine output, so it can never reach 1.0.
    double Draw()
    {
        if (scripted_) return Scripted_Draw();
        ++taken_;
        return Unit_From_Bits(engine_());
    }

    // The draw that one 64-bit engine output gives: its top 53 bits scaled
    // by 2^-53. Even an output of all ones stays below 1.0.
    static double Unit_From_Bits(std::uint64_t bits)
    {
        // 53 bits fit a double's mantissa, so the scaling is exact and the
        // largest result is 1 - 2^-53.
        return static_cast<double>(bits >> 11) * 0x1.0p-53;
    }

    // From now on draws come from this list, in order; past its end they
    // are 0. Draws_Taken counts every draw since the script was set.
    void Script(std::vector<double> draws);
    std::size_t Draws_Taken() const { return taken_; }

    // The engine's four state words. A saved campaign carries them, so that
    // reopening it goes on with the same dice; a script is not part of them.
    const Dice_Engine::State& Engine_State() const { return engine_.Current_State(); }
    void Set_Engine_State(const Dice_Engine::State& state) { engine_ = Dice_Engine::From_State(state); }

private:
    double Scripted_Draw();

    Dice_Engine engine_;
    std::vector<double> script_;
    bool scripted_ = false;
    std::size_t taken_ = 0;
};

} // namespace skyloom
