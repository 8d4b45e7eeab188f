/*
 * Runs the model once from start-up to applied entries, then checks the number helpers by
 * themselves. Start_Up fills the state, Modified adds the modifiers to the current values, and
 * Apply turns typed text into clamped values and new descriptor words. Normalise_Entry,
 * Format_Number and the two parsers need no state.
 */
#include <gtest/gtest.h>
#include "model/entries.h"
#include "model/numbers.h"
#include "model/state.h"
using namespace skyloom;
TEST(Smoke, First_View)
{
    Model_State s;
    Start_Up(s);
    auto m = Modified(s);
    EXPECT_EQ(Format_Number(m.Temp), "-10");
    EXPECT_EQ(Format_Number(m.Precip), "11");
    EXPECT_EQ(Format_Number(m.Wind), "11");
    s.Wind_SV = "250";
    Apply(s);
    EXPECT_EQ(s.Wind_SV, "100");
    EXPECT_EQ(s.Temperature_Val, "Cool");
    EXPECT_EQ(s.Wind_Val, "Extreme");
    // Halves go to the even neighbour: 2.5 becomes 2 and 99.5 becomes 100. Overflow clamps to the
    // range, underflow gives 0.
    for (auto [t, want] : std::initializer_list<std::pair<const char*, const char*>>{
             {"1e400", "100"}, {"-1e400", "-100"}, {"1e-400", "0"}, {" 1 2 ", "12"}, {"-0.5", "0"},
             {"99.5", "100"}, {"100.5", "100"}, {"2.5", "2"}, {".5", "0"}, {"4e1", "40"}, {"1.2.3", "1"},
             {"-", "0"}, {"abc", "0"}, {"1e-2147483649", "0"}, {"1e99999999999999999", "100"}}) {
        EXPECT_EQ(Normalise_Entry(t, -100, 100).text, want) << t;
    }
    EXPECT_EQ(Format_Number(2.5), "2.5");
    EXPECT_EQ(Format_Number(0.0001), "0.0001");
    EXPECT_EQ(Format_Number(1e20), "1e+20");
    EXPECT_EQ(*Parse_Strict(".5"), 0.5);
    EXPECT_FALSE(Parse_Strict("1.2.3"));
    EXPECT_FALSE(Parse_Strict("inf"));
    EXPECT_EQ(Parse_Prefix("-3.75x"), -3.75);
}
