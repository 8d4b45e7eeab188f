// The steady climate: a daily step that a campaign may choose instead of
// Next_Day's free drift. Each roll still reads three dice through
// Drift_Table, but the change swings wider, the current value is pulled back
// toward the value a Restart gives (where the climate's tables put the
// season's normal weather), and the rolls come every day or two. The weather
// then keeps the climate's character year after year and still changes
// often enough to read.
#pragma once

#include <cstdint>

#include "model/state.h"

namespace skyloom {

// The current value that the pull aims at: Restart's, so that the Modified
// totals centre on Restart value + Season_Mod + Terrain_Mod.
inline constexpr std::int64_t Steady_Normal = 10;

// A roll's change is Swing times the Drift_Table change ...
inline constexpr int Steady_Swing = 5;
// ... plus Pull_Percent per cent of (Steady_Normal - current value),
// rounded to the nearest whole number, halves away from zero.
inline constexpr int Steady_Pull_Percent = 35;

// The change one steady roll makes to a current value, from its dice.
std::int64_t Steady_Change(int dice_sum, std::int64_t current);

// The countdown that a steady roll leaves, from one die (1 to 6): 0 on 1 to
// 3, 1 on 4 to 6, so the next roll comes the next day or the day after.
int Steady_Countdown(int die);

// Next_Day with the steady step: the same day count, the same draws per
// roll (three dice, then one die for the countdown), the same entry texts
// and Describe; only the change and the countdown differ.
void Steady_Next_Day(Model_State& state);

} // namespace skyloom
