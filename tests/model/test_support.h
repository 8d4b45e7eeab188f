// Helpers shared by the model tests: scripted dice, the texts of each
// quantity, and a field-by-field comparison of two states that names the
// parts that differ.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/state.h"

namespace skyloom::testing {

// A draw that rolls `face` (1 to 6): the middle of that face's sixth of [0, 1).
inline double Face_Draw(int face) { return (face - 0.5) / 6.0; }

// From now on the state's dice roll these faces, in order.
inline void Script_Faces(Model_State& state, std::initializer_list<int> faces)
{
    std::vector<double> draws;
    for (int face : faces) draws.push_back(Face_Draw(face));
    state.Random.Script(std::move(draws));
}

// One text per quantity, in Quantities order.
using Three_Texts = std::array<std::string, 3>;

// The Current Value texts, the Change In texts and the descriptor words,
// read by their field names rather than through Value_Text and its kin, so
// that a test sees it when those give the wrong field.
inline Three_Texts Value_Texts(const Model_State& state)
{
    return {state.Temp_SV, state.Precip_SV, state.Wind_SV};
}
inline Three_Texts Countdown_Texts(const Model_State& state)
{
    return {state.Temp_CV, state.Precip_CV, state.Wind_CV};
}
inline Three_Texts Words(const Model_State& state)
{
    return {state.Temperature_Val, state.Precipitation_Val, state.Wind_Val};
}

// Types into the three Current Value entries and the three Change In
// entries, as the user would before Apply.
inline void Type_Entries(Model_State& state, const Three_Texts& values,
                         const Three_Texts& countdowns)
{
    state.Temp_SV = values[0];
    state.Precip_SV = values[1];
    state.Wind_SV = values[2];
    state.Temp_CV = countdowns[0];
    state.Precip_CV = countdowns[1];
    state.Wind_CV = countdowns[2];
}

// The parts of a Model_State, as the operations' outputs are grouped.
enum class Part {
    Day_Count,
    Season_Mod,
    Terrain_Mod,
    Change_In,
    Current_Value,
    Terrain_Table,
    Season_Table,
    Season_Row,
    Terrain_Row,
    Current_Value_Texts,
    Change_In_Texts,
    Descriptor_Words,
};

inline const char* Part_Name(Part part)
{
    switch (part) {
    case Part::Day_Count: return "Day_Count";
    case Part::Season_Mod: return "Season_Mod";
    case Part::Terrain_Mod: return "Terrain_Mod";
    case Part::Change_In: return "Change_In";
    case Part::Current_Value: return "Current_Value";
    case Part::Terrain_Table: return "Terrain_Table";
    case Part::Season_Table: return "Season_Table";
    case Part::Season_Row: return "Season_Row";
    case Part::Terrain_Row: return "Terrain_Row";
    case Part::Current_Value_Texts: return "Current_Value_Texts";
    case Part::Change_In_Texts: return "Change_In_Texts";
    case Part::Descriptor_Words: return "Descriptor_Words";
    }
    return "?";
}

// Names of the parts in which `a` and `b` differ, in field order.
inline std::vector<std::string> Changed_Parts(const Model_State& a, const Model_State& b)
{
    std::vector<std::string> changed;
    const auto note = [&](bool same, Part part) {
        if (!same) changed.emplace_back(Part_Name(part));
    };
    note(a.Day_Count == b.Day_Count, Part::Day_Count);
    note(a.Season_Mod == b.Season_Mod, Part::Season_Mod);
    note(a.Terrain_Mod == b.Terrain_Mod, Part::Terrain_Mod);
    note(a.Change_In == b.Change_In, Part::Change_In);
    note(a.Current_Value == b.Current_Value, Part::Current_Value);
    note(a.Terrain_Table == b.Terrain_Table, Part::Terrain_Table);
    note(a.Season_Table == b.Season_Table, Part::Season_Table);
    note(a.Season_Row == b.Season_Row, Part::Season_Row);
    note(a.Terrain_Row == b.Terrain_Row, Part::Terrain_Row);
    note(Value_Texts(a) == Value_Texts(b), Part::Current_Value_Texts);
    note(Countdown_Texts(a) == Countdown_Texts(b), Part::Change_In_Texts);
    note(Words(a) == Words(b), Part::Descriptor_Words);
    return changed;
}

inline std::vector<std::string> Names(std::initializer_list<Part> parts)
{
    std::vector<std::string> names;
    for (Part part : parts) names.emplace_back(Part_Name(part));
    return names;
}

// The locale the number tests run under: one with a decimal comma when the
// machine has one, else "C". Empty until the test environment has set it.
const std::string& Pinned_Locale();

} // namespace skyloom::testing
