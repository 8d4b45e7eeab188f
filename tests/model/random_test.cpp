// Tests of the random source behind the dice: fairness of the default
// source under a fixed seed, draws that stay below 1.0, and scripting.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "model/random_source.h"
#include "model/state.h"

namespace skyloom {
namespace {

// Upper 0.1% points of the chi-square distribution: a fair die exceeds these
// for fewer than one seed in a thousand.
constexpr double chi_square_5_df_p001 = 20.515;
constexpr double chi_square_15_df_p001 = 37.697;

TEST(Random_Source, Rolls_each_face_about_equally_often)
{
    // Fixed seeds keep the verdict the same from run to run, so a bound that one seed in a
    // thousand would exceed cannot fail at random here.
    for (const std::uint64_t seed : {1u, 20240607u, 0xdeadbeefu}) {
        SCOPED_TRACE(seed);
        Model_State state;
        state.Random.Seed(seed);
        constexpr int rolls = 60000;
        // Seven slots let a face index its own count directly; slot 0 stays at zero and is left
        // out of the sum below.
        std::array<int, 7> counts{};
        for (int i = 0; i < rolls; ++i) {
            const int face = Roll_Die(state);
            ASSERT_GE(face, 1);
            ASSERT_LE(face, 6);
            ++counts[static_cast<std::size_t>(face)];
        }
        // 60000 rolls give 10000 expected per face, so a face that is 100 off adds 100 * 100 /
        // 10000 = 1 to the statistic. Six counts with a fixed total leave 5 degrees of freedom.
        const double expected = rolls / 6.0;
        double chi_square = 0.0;
        for (int face = 1; face <= 6; ++face) {
            const double off = counts[static_cast<std::size_t>(face)] - expected;
            chi_square += off * off / expected;
        }
        EXPECT_LT(chi_square, chi_square_5_df_p001);
    }
}

TEST(Random_Source, Sums_three_dice_as_independent_rolls)
{
    // Ways to throw each sum 3..18 with three dice, out of 216.
    constexpr std::array<int, 16> ways = {1, 3, 6, 10, 15, 21, 25, 27, 27, 25, 21, 15, 10, 6, 3, 1};
    Model_State state;
    state.Random.Seed(77);
    // A multiple of 216 keeps the expected counts whole: 500 for a sum of 3, 27 * 500 = 13500 for
    // a sum of 10.
    constexpr int throws = 216 * 500;
    std::array<int, 16> counts{};
    for (int i = 0; i < throws; ++i) {
        const int sum = Roll_Die(state) + Roll_Die(state) + Roll_Die(state);
        // Sums 3..18 land on indices 0..15, in step with the table of ways.
        ++counts[static_cast<std::size_t>(sum - 3)];
    }
    double chi_square = 0.0;
    for (std::size_t k = 0; k < ways.size(); ++k) {
        const double expected = throws * ways[k] / 216.0;
        const double off = counts[k] - expected;
        chi_square += off * off / expected;
    }
    EXPECT_LT(chi_square, chi_square_15_df_p001);
}

TEST(Dice_Engine, Gives_the_published_xoshiro256starstar_output)
{
    // Small state words let the start be checked by hand: the output comes from the second word, 2
    // * 5 = 10, rotated left by 7 to 1280, times 9 is 11520. One step later that word is 0, hence
    // the second output.
    Dice_Engine engine = Dice_Engine::From_State({1, 2, 3, 4});
    const std::uint64_t want[] = {
        11520u,
        0u,
        1509978240u,
        1215971899390074240u,
        1216172134540287360u,
        607988272756665600u,
        16172922978634559625u,
        8476171486693032832u,
        10595114339597558777u,
        2904607092377533576u,
    };
    for (const std::uint64_t value : want) EXPECT_EQ(engine(), value);
}

TEST(Dice_Engine, Seeds_its_state_with_the_published_splitmix64_output)
{
    Dice_Engine engine;
    engine.Seed(0);
    // The state is read before any draw, since a draw would advance it. Seed 0 must still fill it
    // with nonzero words, because this generator would yield zeros forever from an all-zero state.
    EXPECT_EQ(engine.Current_State(),
              (Dice_Engine::State{0xe220a8397b1dcdafULL, 0x6e789e6aa1b965f4ULL,
                                  0x06c45d188009454fULL, 0xf88bb8a8724c81ecULL}));
}

TEST(Random_Source, A_draw_never_reaches_one)
{
    const double top = Random_Source::Unit_From_Bits(std::numeric_limits<std::uint64_t>::max());
    EXPECT_LT(top, 1.0);
    // The greatest result is (2^53 - 1) / 2^53, the last double on the 2^-53 grid below 1.0.
    EXPECT_EQ(top, 1.0 - 0x1.0p-53);
    EXPECT_EQ(Random_Source::Unit_From_Bits(0), 0.0);
    // The low 11 of the 64 bits are dropped, so setting all of them still gives exactly zero.
    EXPECT_EQ(Random_Source::Unit_From_Bits(0x7ff), 0.0);
    EXPECT_EQ(Random_Source::Unit_From_Bits(std::uint64_t{1} << 63), 0.5);

    Model_State state;
    // Even the greatest draw must land on the last face, or a roll could come out as 7.
    state.Random.Script({top});
    EXPECT_EQ(Roll_Die(state), 6);
}

TEST(Random_Source, Draws_are_whole_multiples_of_two_to_the_minus_53)
{
    Random_Source source;
    source.Seed(12345);
    for (int i = 0; i < 100000; ++i) {
        const double draw = source.Draw();
        ASSERT_GE(draw, 0.0);
        ASSERT_LT(draw, 1.0);
        // Scaling by a power of two changes only the exponent, so the product is exact and the
        // comparison with its floor needs no tolerance.
        const double scaled = draw * 0x1.0p53;
        ASSERT_EQ(scaled, std::floor(scaled));
    }
}

TEST(Random_Source, Same_seed_gives_the_same_draws)
{
    Random_Source first;
    Random_Source second;
    first.Seed(99);
    second.Seed(99);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(first.Draw(), second.Draw());
}

TEST(Random_Source, A_script_gives_its_draws_in_order_then_zeros_and_counts_them)
{
    Random_Source source;
    source.Script({0.25, 0.75});
    source.Seed(5);  // a script outlasts seeding
    EXPECT_EQ(source.Draw(), 0.25);
    EXPECT_EQ(source.Draw(), 0.75);
    // The script is used up here, yet this draw still counts towards the total of 3.
    EXPECT_EQ(source.Draw(), 0.0);
    EXPECT_EQ(source.Draws_Taken(), 3u);
    // A new script replaces the old one and starts the count again from zero, which other tests
    // rely on to count the draws of a single step.
    source.Script({0.5});
    EXPECT_EQ(source.Draws_Taken(), 0u);
    EXPECT_EQ(source.Draw(), 0.5);
}

} // namespace
} // namespace skyloom
