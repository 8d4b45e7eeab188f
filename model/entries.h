// Turning typed text into stored numbers: the one normalisation every entry
// goes through, and the two operations that commit entries.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/state.h"
#include "model/tables.h"

namespace skyloom {

struct Normalised_Entry {
    std::int16_t value;
    std::string text;
};

// Any text becomes a whole number in [low, high] and the text that shows it.
// Text without a number counts as 0; numbers are clamped before they are
// rounded half to even. Requires low < high.
Normalised_Entry Normalise_Entry(std::string_view text, int low, int high);

inline constexpr int Value_Low = -100;
inline constexpr int Value_High = 100;
inline constexpr int Countdown_Low = 0;
inline constexpr int Countdown_High = 100;

// Commits the six entry texts of the main window, copies the selected rows
// afresh and sets the descriptor words.
void Apply(Model_State& state);

// The 66 cell texts in table order: terrain rows 0 to 9, then season rows 0
// to 11, each Temp, Precip, Wind.
using Table_Texts = std::array<std::string, Table_Cells>;

// Commits every cell of both tables and gives back the normalised texts.
Table_Texts Commit_Tables(Model_State& state, const Table_Texts& texts);

// The texts of the tables as they stand, in the same order.
Table_Texts Table_Cell_Texts(const Model_State& state);

} // namespace skyloom
