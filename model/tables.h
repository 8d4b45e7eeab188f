// The Weather_Triple with its access by quantity, and the two modifier
// tables: ten terrain rows and twelve season steps, each a Weather_Triple
// added to the current weather while its row is selected.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace skyloom {

// One number per quantity, always in the order Temp, Precip, Wind. Wind is a
// 16-bit quantity; code that handles the quantities one by one goes through
// Value, Set_Value and Add_Value below, which alone know that width.
struct Weather_Triple {
    std::int64_t Temp = 0;
    std::int64_t Precip = 0;
    std::int16_t Wind = 0;

    friend bool operator==(const Weather_Triple&, const Weather_Triple&) = default;
};

// The three quantities. Quantities lists them in the order in which every
// operation handles them, and a Quantity's value is its place in it.
enum class Quantity { Temp, Precip, Wind };
inline constexpr std::array<Quantity, 3> Quantities = {
    Quantity::Temp,
    Quantity::Precip,
    Quantity::Wind,
};

// The triple's field for `q`.
std::int64_t Value(const Weather_Triple& triple, Quantity q);

// Stores `value` in the field for `q`. A Wind value beyond 16 bits is held
// at the nearer limit.
void Set_Value(Weather_Triple& triple, Quantity q, std::int64_t value);

// Adds `amount` to the field for `q`: Wind sums saturate at the 16-bit
// limits instead of wrapping.
void Add_Value(Weather_Triple& triple, Quantity q, std::int64_t amount);

// Row name (the caption that selects it) and short name (used to name its
// three boxes in the Edit Values window).
struct Row_Names {
    std::string_view Name;
    std::string_view Short_Name;
};

inline constexpr std::size_t Terrain_Rows = 10;
inline constexpr std::size_t Season_Rows = 12;
inline constexpr std::size_t Table_Cells = 3 * (Terrain_Rows + Season_Rows); // 66

using Terrain_Table_Type = std::array<Weather_Triple, Terrain_Rows>;
using Season_Table_Type = std::array<Weather_Triple, Season_Rows>;

extern const std::array<Row_Names, Terrain_Rows> Terrain_Names;
extern const std::array<Row_Names, Season_Rows> Season_Names;

const Terrain_Table_Type& Default_Terrain_Table();
const Season_Table_Type& Default_Season_Table();

} // namespace skyloom
