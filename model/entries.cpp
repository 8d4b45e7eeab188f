// The single path from typed text to a stored number, and the two commits
// built on it.
#include "model/entries.h"

#include <utility>

#include "model/numbers.h"

namespace skyloom {
namespace {

// Normalises one entry text, stores its value as the quantity's field of
// `triple` and leaves the text showing that value.
void Commit(std::string& text, Weather_Triple& triple, Quantity q, int low, int high)
{
    Normalised_Entry entry = Normalise_Entry(text, low, high);
    Set_Value(triple, q, entry.value);
    text = std::move(entry.text);
}

} // namespace

Normalised_Entry Normalise_Entry(std::string_view typed, int low, int high)
{
    // The number is clamped, rounded and written as text. Format_Number's
    // text reads back as exactly the same double (negative zero as zero;
    // the round-trip tests and the fuzzer hold it to that), so clamping and
    // rounding the number gives what clamping and rounding its text would.
    double number = Parse_Prefix(typed);
    if (number > high) number = high;
    if (number < low) number = low;
    const std::int16_t value = Round_Half_Even(number);
    return {value, Format_Number(value)};
}

void Apply(Model_State& state)
{
    state.Season_Mod = state.Season_Table[static_cast<std::size_t>(state.Season_Row)];
    state.Terrain_Mod = state.Terrain_Table[static_cast<std::size_t>(state.Terrain_Row)];
    for (const Quantity q : Quantities) {
        Commit(Value_Text(state, q), state.Current_Value, q, Value_Low, Value_High);
    }
    for (const Quantity q : Quantities) {
        Commit(Countdown_Text(state, q), state.Change_In, q, Countdown_Low, Countdown_High);
    }
    Describe(state);
}

namespace {

template <typename Table>
void Commit_Rows(Table& table, const Table_Texts& texts, Table_Texts& normalised, std::size_t& cell)
{
    for (Weather_Triple& row : table) {
        for (const Quantity q : Quantities) {
            normalised[cell] = texts[cell];
            Commit(normalised[cell], row, q, Value_Low, Value_High);
            ++cell;
        }
    }
}

template <typename Table>
void Format_Rows(const Table& table, Table_Texts& texts, std::size_t& cell)
{
    for (const Weather_Triple& row : table) {
        for (const Quantity q : Quantities) texts[cell++] = Format_Number(Value(row, q));
    }
}

} // namespace

Table_Texts Commit_Tables(Model_State& state, const Table_Texts& texts)
{
    Table_Texts normalised;
    std::size_t cell = 0;
    Commit_Rows(state.Terrain_Table, texts, normalised, cell);
    Commit_Rows(state.Season_Table, texts, normalised, cell);
    return normalised;
}

Table_Texts Table_Cell_Texts(const Model_State& state)
{
    Table_Texts texts;
    std::size_t cell = 0;
    Format_Rows(state.Terrain_Table, texts, cell);
    Format_Rows(state.Season_Table, texts, cell);
    return texts;
}

} // namespace skyloom
