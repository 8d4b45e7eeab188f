// The daily drift: each quantity keeps its value while its countdown runs
// down, then moves by three dice read through the drift table.
#include "model/state.h"

#include <array>
#include <chrono>
#include <limits>
#include <optional>

#include "model/numbers.h"

namespace skyloom {
namespace {

struct Scale_Row {
    std::int64_t bound;  // the word applies to values strictly below this
    std::string_view word;
};

// The first row whose bound exceeds the value wins, so each scale must list its bounds in
// ascending order; `top` covers everything from the last bound up. On Temp_Scale, 20 is the last
// value to read "Moderate", and 21 already reads "Warm".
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
// Totals can be negative here and in Wind_Scale; they fall under the first bound and read "None".
constexpr Scale_Row Precip_Scale[] = {{21, "None"}, {36, "Slight"}, {46, "Fair"}, {51, "Heavy"}};
constexpr Scale_Row Wind_Scale[] = {{21, "None"}, {36, "Breeze"}, {46, "Fair"}, {51, "Strong"}};

// Where each quantity's texts stand in Model_State, in Quantities order.
struct Quantity_Texts {
    // Pointers to members let one table serve both const and non-const states: the accessors below
    // apply them with `state.*`.
    std::string Model_State::*value;
    std::string Model_State::*countdown;
    std::string Model_State::*word;
};
// Texts indexes this by the enum's numeric value. All members are strings, so a row out of order
// would still compile and show one quantity's text in another's place.
constexpr Quantity_Texts Texts_Of[] = {
    {&Model_State::Temp_SV, &Model_State::Temp_CV, &Model_State::Temperature_Val},
    {&Model_State::Precip_SV, &Model_State::Precip_CV, &Model_State::Precipitation_Val},
    {&Model_State::Wind_SV, &Model_State::Wind_CV, &Model_State::Wind_Val},
};

constexpr const Quantity_Texts& Texts(Quantity q) { return Texts_Of[static_cast<std::size_t>(q)]; }

// Overwrites all six entry texts from the stored numbers, so anything typed and not applied is
// lost.
void Write_Entry_Texts(Model_State& state)
{
    for (const Quantity q : Quantities) {
        Value_Text(state, q) = Format_Number(Value(state.Current_Value, q));
        Countdown_Text(state, q) = Format_Number(Value(state.Change_In, q));
    }
}

// Sums run from 3 to 18 and crowd the middle: 104 of the 216 possible throws give 9 to 12, which
// Drift_Table maps to no change.
int Roll_Three_Dice(Model_State& state)
{
    const int first = Roll_Die(state);
    const int second = Roll_Die(state);
    const int third = Roll_Die(state);
    return first + second + third;
}

// The entry text moves from its own number, not from the stored value. Text
// that is no number (typed and never applied) shows the new stored value.
void Move_Entry_Text(std::string& text, int change, std::int64_t stored_after)
{
    // With "12.5" typed over a stored 10, a change of +2 shows "14.5" while the stored value
    // becomes 12.
    const std::optional<double> typed = Parse_Strict(text);
    text = typed ? Format_Number(*typed + change) : Format_Number(stored_after);
}

// One quantity's step of Next_Day.
void Step_Quantity(Model_State& state, Quantity q)
{
    // Zero means the change is due today. A new countdown of 3 is counted down on the next three
    // days, and the roll comes on the fourth.
    if (Value(state.Change_In, q) == 0) {
        const int change = Drift_Table(Roll_Three_Dice(state));
        // On a zero change the entry text stays exactly as typed, even when it is no number.
        if (change != 0) {
            // The stored value moves first, because Move_Entry_Text falls back on the value after
            // the change.
            Add_Value(state.Current_Value, q, change);
            Move_Entry_Text(Value_Text(state, q), change, Value(state.Current_Value, q));
        }
        // Rolled even when the change was zero. A due quantity therefore takes four draws, three
        // for the drift and then this one, and a waiting quantity takes none; scripted draws
        // depend on that order.
        Set_Value(state.Change_In, q, Roll_Die(state));
    } else {
        Add_Value(state.Change_In, q, -1);
    }
    // Done on both paths, so a countdown typed by the user is replaced by the stored one every
    // day.
    Countdown_Text(state, q) = Format_Number(Value(state.Change_In, q));
}

} // namespace

// The accessors return references into `state` itself, so writing through one changes the state,
// and the reference must not outlive it.
std::string& Value_Text(Model_State& state, Quantity q) { return state.*Texts(q).value; }
const std::string& Value_Text(const Model_State& state, Quantity q)
{
    return state.*Texts(q).value;
}
std::string& Countdown_Text(Model_State& state, Quantity q) { return state.*Texts(q).countdown; }
const std::string& Countdown_Text(const Model_State& state, Quantity q)
{
    return state.*Texts(q).countdown;
}
std::string& Descriptor_Word(Model_State& state, Quantity q) { return state.*Texts(q).word; }
const std::string& Descriptor_Word(const Model_State& state, Quantity q)
{
    return state.*Texts(q).word;
}

// Sums into a copy, leaving Current_Value free of modifiers. After Start_Up with the default
// tables, Temp is 10 - 10 - 10 = -10, which reads "Cool". Wind is held to 16 bits after each
// addition, season before terrain.
Weather_Triple Modified(const Model_State& state)
{
    Weather_Triple total = state.Current_Value;
    for (const Quantity q : Quantities) {
        Add_Value(total, q, Value(state.Season_Mod, q));
        Add_Value(total, q, Value(state.Terrain_Mod, q));
    }
    return total;
}

// The words are views of string literals and stay valid after the call. A value outside the enum
// gets an empty view.
std::string_view Scale_Word(Quantity q, std::int64_t modified)
{
    switch (q) {
    case Quantity::Temp: return Word_On(Temp_Scale, "Very Hot", modified);
    case Quantity::Precip: return Word_On(Precip_Scale, "Extreme", modified);
    case Quantity::Wind: return Word_On(Wind_Scale, "Extreme", modified);
    }
    return {};
}

std::string_view Temp_Word(std::int64_t modified) { return Scale_Word(Quantity::Temp, modified); }
std::string_view Precip_Word(std::int64_t modified)
{
    return Scale_Word(Quantity::Precip, modified);
}
std::string_view Wind_Word(std::int64_t modified) { return Scale_Word(Quantity::Wind, modified); }

// Over the rollable sums the table is symmetric: s and 21 - s give opposite changes, such as 5
// with -2 and 16 with +2. Both are equally likely, so the drift favours neither direction.
int Drift_Table(int dice_sum)
{
    // Indexed by the sum of three dice, so that it reads like the table of
    // changes it is.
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

// A draw in [0, 1) becomes a value in [1, 7), and the cast truncates it to 1 to 6: 0.5 gives 4.
// Scripted draws must stay below 1.0 too, since 1.0 would give 7. Past a script's end the draw is
// 0, so the die shows 1.
int Roll_Die(Model_State& state)
{
    return static_cast<int>(6.0 * state.Random.Draw() + 1.0);
}

// The tables are filled before row 0 of each is copied into the modifiers, and the engine is
// seeded before Restart rolls the first countdowns.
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

// Resets values, countdowns, words and entry texts, but keeps the day count, the selected rows,
// their modifiers and the tables. The words stay "---" until Describe runs.
void Restart(Model_State& state)
{
    state.Current_Value = {10, 10, 10};
    for (const Quantity q : Quantities) Set_Value(state.Change_In, q, Roll_Die(state));
    for (const Quantity q : Quantities) Descriptor_Word(state, q) = "---";
    Write_Entry_Texts(state);
}

// Copies the row, so a later change to Season_Table reaches the totals only when a row is selected
// again. A row out of range changes nothing, and the words are left for Describe to refresh.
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
    // The counter stops at 32,767 instead of wrapping to a negative day; the weather goes on
    // drifting.
    if (state.Day_Count < std::numeric_limits<std::int16_t>::max()) ++state.Day_Count;
    for (const Quantity q : Quantities) Step_Quantity(state, q);
    // Must follow all three steps, since the words are read from the totals of the new values.
    Describe(state);
}

void Describe(Model_State& state)
{
    const Weather_Triple modified = Modified(state);
    for (const Quantity q : Quantities) {
        Descriptor_Word(state, q) = Scale_Word(q, Value(modified, q));
    }
}

} // namespace skyloom
