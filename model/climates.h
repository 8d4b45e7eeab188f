// Ready-made climates: whole sets of the 66 table cells that a game master
// can choose instead of typing them into the Edit Values window, and the
// operation that commits one the way OK in that window commits its boxes.
#pragma once

#include <span>
#include <string_view>

#include "model/entries.h"
#include "model/state.h"
#include "model/tables.h"

namespace skyloom {

// A climate is data only: a name and the numbers of both tables.
struct Climate {
    std::string_view Id;    // stable across versions; what a campaign file stores
    std::string_view Name;  // what the menu shows
    Terrain_Table_Type Terrain_Table;
    Season_Table_Type Season_Table;
};

// Every climate, in menu order. The first is the built-in defaults, so a
// game master can always go back to the tables a new run starts with.
std::span<const Climate> Climates();

// The climate with this identifier, or nullptr.
const Climate* Find_Climate(std::string_view id);

// The climate whose two tables the state holds, or nullptr: after an undo
// or an opened campaign, the climate chosen last if the tables are still
// its own.
const Climate* Climate_Of(const Model_State& state);

// The climate's cells as the Edit Values window would hold them, in the
// order Commit_Tables takes.
Table_Texts Climate_Texts(const Climate& climate);

// Commits the climate's cells through Commit_Tables and gives back the
// normalised texts. Like OK in Edit Values it changes only the tables: the
// totals follow at the next Apply, Select_Season or Select_Terrain.
Table_Texts Commit_Climate(Model_State& state, const Climate& climate);

} // namespace skyloom
