// The daily drift: each quantity keeps its value while its countdown runs
// down, then moves by three dice read through the drift table.
#include "model/state.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>

#include "model/numbers.h"

namespace skyloom {
namespace {

struct Scale_Row {
    std::int64_t bound;  // the word applies to values strictly below this
    std::string_view word;
};

template <std::size_t N>
std::string_view Word_On(const Scale_Row (&scale)[N], std::string_view top, std::int64_t value)
{
    for (const Scale_Row& row : scale) {
        if (value < row.bound) return row.word;
    }
    return top;
}

constexpr Scale_Row Temp_Scale[] = {
    {-30, "Extremely Cold"}, {-25, "Very Cold"}, {-15, "Cold"}, {0, "Cool"},
    {21, "Moderate"},        {36, "Warm"},       {46, "Hot"},
};
constexpr Scale_Row Precip_Scale[] = {{21, "None"}, {36, "Slight"}, {46, "Fair"}, {51, "Heavy"}};
constexpr Scale_Row Wind_Scale[] = {{21, "None"}, {36, "Breeze"}, {46, "Fair"}, {51, "Strong"}};

// Format_Number of a whole number, written over an entry text in place:
// a day rewrites up to six texts, and building each in a new string first
// would cost as much as the rest of the day's work.
template <std::integral Int>
void Write_Number(std::string& text, Int value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.assign(buffer, result.ptr);
}

// Words rarely change from one day to the next; copying only on a change
// keeps Describe cheap.
void Set_Word(std::string& word, std::string_view new_word)
{
    if (word != new_word) word = new_word;
}

void Write_Entry_Texts(Model_State& state)
{
    Write_Number(state.Temp_CV, state.Change_In.Temp);
    Write_Number(state.Precip_CV, state.Change_In.Precip);
    Write_Number(state.Wind_CV, state.Change_In.Wind);
    Write_Number(state.Temp_SV, state.Current_Value.Temp);
    Write_Number(state.Precip_SV, state.Current_Value.Precip);
    Write_Number(state.Wind_SV, state.Current_Value.Wind);
}

int Roll_Three_Dice(Model_State& state)
{
    const int first = Roll_Die(state);
    const int second = Roll_Die(state);
    const int third = Roll_Die(state);
    return first + second + third;
}

// The entry text moves from its own number, not from the stored value. Text
// that is no number (typed and never applied) shows the new stored value.
// A whole result, the usual case, is written in place; Format_Number would
// write the same digits.
template <std::integral Value>
void Move_Entry_Text(std::string& text, int change, Value stored_after)
{
    const std::optional<double> typed = Parse_Strict(text);
    if (!typed) {
        Write_Number(text, stored_after);
        return;
    }
    const double moved = *typed + change;
    if (moved == std::trunc(moved) && std::fabs(moved) < 9.0e15) {
        Write_Number(text, static_cast<std::int64_t>(moved));
    } else {
        text = Format_Number(moved);
    }
}

// One quantity's step of Next_Day.
template <typename Value>
void Step_Quantity(Model_State& state, Value& countdown, Value& current, std::string& value_text,
                   std::string& countdown_text)
{
    if (countdown == 0) {
        const int change = Drift_Table(Roll_Three_Dice(state));
        if (change != 0) {
            if constexpr (std::is_same_v<Value, std::int16_t>) {
                current = Add_Wind(current, static_cast<std::int16_t>(change));
            } else {
                current += change;
            }
            Move_Entry_Text(value_text, change, current);
        }
        countdown = static_cast<Value>(Roll_Die(state));
    } else {
        countdown = static_cast<Value>(countdown - 1);
    }
    Write_Number(countdown_text, countdown);
}

} // namespace

Weather_Triple Modified(const Model_State& state)
{
    return {
        state.Current_Value.Temp + state.Season_Mod.Temp + state.Terrain_Mod.Temp,
        state.Current_Value.Precip + state.Season_Mod.Precip + state.Terrain_Mod.Precip,
        Add_Wind(Add_Wind(state.Current_Value.Wind, state.Season_Mod.Wind), state.Terrain_Mod.Wind),
    };
}

std::string_view Temp_Word(std::int64_t modified) { return Word_On(Temp_Scale, "Very Hot", modified); }
std::string_view Precip_Word(std::int64_t modified) { return Word_On(Precip_Scale, "Extreme", modified); }
std::string_view Wind_Word(std::int64_t modified) { return Word_On(Wind_Scale, "Extreme", modified); }

int Drift_Table(int dice_sum)
{
    // Indexed by the sum of three dice; a table rather than a switch, since
    // the sums are random and branching on them defeats the predictor.
    static constexpr std::array<int, 19> change = {
        0, 0, 0,     // sums 0 to 2 cannot be rolled
        -4, -3,      // 3, 4
        -2, -2,      // 5, 6
        -1, -1,      // 7, 8
        0, 0, 0, 0,  // 9 to 12
        1, 1,        // 13, 14
        2, 2,        // 15, 16
        3, 4,        // 17, 18
    };
    if (dice_sum < 0 || dice_sum >= static_cast<int>(change.size())) return 0;
    return change[static_cast<std::size_t>(dice_sum)];
}

int Roll_Die(Model_State& state)
{
    return static_cast<int>(6.0 * state.Random.Draw() + 1.0);
}

void Start_Up(Model_State& state)
{
    state.Terrain_Table = Default_Terrain_Table();
    state.Season_Table = Default_Season_Table();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    state.Random.Seed(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    state.Day_Count = 0;
    state.Season_Row = 0;
    state.Season_Mod = state.Season_Table[0];
    state.Terrain_Row = 0;
    state.Terrain_Mod = state.Terrain_Table[0];
    Restart(state);
}

void Restart(Model_State& state)
{
    state.Current_Value = {10, 10, 10};
    state.Change_In.Temp = Roll_Die(state);
    state.Change_In.Precip = Roll_Die(state);
    state.Change_In.Wind = static_cast<std::int16_t>(Roll_Die(state));
    state.Temperature_Val = "---";
    state.Precipitation_Val = "---";
    state.Wind_Val = "---";
    Write_Entry_Texts(state);
}

void Select_Season(Model_State& state, int row)
{
    if (row < 0 || row >= static_cast<int>(Season_Rows)) return;
    state.Season_Row = row;
    state.Season_Mod = state.Season_Table[static_cast<std::size_t>(row)];
}

void Select_Terrain(Model_State& state, int row)
{
    if (row < 0 || row >= static_cast<int>(Terrain_Rows)) return;
    state.Terrain_Row = row;
    state.Terrain_Mod = state.Terrain_Table[static_cast<std::size_t>(row)];
}

void Next_Day(Model_State& state)
{
    if (state.Day_Count < std::numeric_limits<std::int16_t>::max()) ++state.Day_Count;
    Step_Quantity(state, state.Change_In.Temp, state.Current_Value.Temp, state.Temp_SV, state.Temp_CV);
    Step_Quantity(state, state.Change_In.Precip, state.Current_Value.Precip, state.Precip_SV,
                  state.Precip_CV);
    Step_Quantity(state, state.Change_In.Wind, state.Current_Value.Wind, state.Wind_SV, state.Wind_CV);
    Describe(state);
}

void Describe(Model_State& state)
{
    const Weather_Triple modified = Modified(state);
    Set_Word(state.Temperature_Val, Temp_Word(modified.Temp));
    Set_Word(state.Precipitation_Val, Precip_Word(modified.Precip));
    Set_Word(state.Wind_Val, Wind_Word(modified.Wind));
}

} // namespace skyloom
