// The single path from typed text to a stored number, and the two commits
// built on it.
#include "model/entries.h"

#include <utility>

#include "model/numbers.h"

namespace skyloom {
namespace {

template <typename Field>
void Commit(std::string& text, Field& field, int low, int high)
{
    Normalised_Entry entry = Normalise_Entry(text, low, high);
    field = static_cast<Field>(entry.value);
    text = std::move(entry.text);
}

} // namespace

Normalised_Entry Normalise_Entry(std::string_view typed, int low, int high)
{
    // The number is written as text, clamped, rounded and written again.
    // Format_Number's text reads back as exactly the same double (negative
    // zero as zero), so the clamps and the rounding can work on the number
    // itself: reading back each intermediate text would give the same
    // result at several times the cost.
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
    Commit(state.Temp_SV, state.Current_Value.Temp, Value_Low, Value_High);
    Commit(state.Precip_SV, state.Current_Value.Precip, Value_Low, Value_High);
    Commit(state.Wind_SV, state.Current_Value.Wind, Value_Low, Value_High);
    Commit(state.Temp_CV, state.Change_In.Temp, Countdown_Low, Countdown_High);
    Commit(state.Precip_CV, state.Change_In.Precip, Countdown_Low, Countdown_High);
    Commit(state.Wind_CV, state.Change_In.Wind, Countdown_Low, Countdown_High);
    Describe(state);
}

namespace {

template <typename Table>
void Commit_Rows(Table& table, const Table_Texts& texts, Table_Texts& normalised, std::size_t& cell)
{
    for (Weather_Triple& row : table) {
        for (int quantity = 0; quantity < 3; ++quantity, ++cell) {
            normalised[cell] = texts[cell];
            switch (quantity) {
            case 0: Commit(normalised[cell], row.Temp, Value_Low, Value_High); break;
            case 1: Commit(normalised[cell], row.Precip, Value_Low, Value_High); break;
            default: Commit(normalised[cell], row.Wind, Value_Low, Value_High); break;
            }
        }
    }
}

template <typename Table>
void Format_Rows(const Table& table, Table_Texts& texts, std::size_t& cell)
{
    for (const Weather_Triple& row : table) {
        texts[cell++] = Format_Number(row.Temp);
        texts[cell++] = Format_Number(row.Precip);
        texts[cell++] = Format_Number(row.Wind);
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
