// The steady climate's daily step.
#include "model/steady_climate.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "model/numbers.h"

namespace skyloom {
namespace {

// Whole-number percentage of a distance, halves away from zero.
std::int64_t Percent_Of(std::int64_t distance, int percent)
{
    // Far beyond any value the tables and rolls reach, and safe to multiply.
    constexpr std::int64_t far = std::int64_t{1} << 40;
    const std::int64_t scaled = std::clamp(distance, -far, far) * percent;
    const std::int64_t half = scaled >= 0 ? 50 : -50;
    return (scaled + half) / 100;
}

// As in Next_Day, the entry text moves from its own number; text that is no
// number shows the new stored value.
void Move_Entry_Text(std::string& text, std::int64_t change, std::int64_t stored_after)
{
    const std::optional<double> typed = Parse_Strict(text);
    text = typed ? Format_Number(*typed + static_cast<double>(change)) : Format_Number(stored_after);
}

void Step_Quantity(Model_State& state, Quantity q)
{
    if (Value(state.Change_In, q) == 0) {
        const int first = Roll_Die(state);
        const int second = Roll_Die(state);
        const int third = Roll_Die(state);
        const std::int64_t change = Steady_Change(first + second + third, Value(state.Current_Value, q));
        if (change != 0) {
            Add_Value(state.Current_Value, q, change);
            Move_Entry_Text(Value_Text(state, q), change, Value(state.Current_Value, q));
        }
        Set_Value(state.Change_In, q, Steady_Countdown(Roll_Die(state)));
    } else {
        Add_Value(state.Change_In, q, -1);
    }
    Countdown_Text(state, q) = Format_Number(Value(state.Change_In, q));
}

} // namespace

std::int64_t Steady_Change(int dice_sum, std::int64_t current)
{
    return Steady_Swing * Drift_Table(dice_sum) + Percent_Of(Steady_Normal - current, Steady_Pull_Percent);
}

int Steady_Countdown(int die) { return die <= 3 ? 0 : 1; }

void Steady_Next_Day(Model_State& state)
{
    if (state.Day_Count < std::numeric_limits<std::int16_t>::max()) ++state.Day_Count;
    for (const Quantity q : Quantities) Step_Quantity(state, q);
    Describe(state);
}

} // namespace skyloom
