// Field access by quantity, and the row names and default values of the
// terrain and season tables.
#include "model/tables.h"

#include <algorithm>
#include <limits>

namespace skyloom {

// Wind is widened to 64 bits, so callers can do arithmetic on it without meeting its 16-bit
// limits.
std::int64_t Value(const Weather_Triple& triple, Quantity q)
{
    switch (q) {
    case Quantity::Temp: return triple.Temp;
    case Quantity::Precip: return triple.Precip;
    case Quantity::Wind: return triple.Wind;
    }
    return 0;
}

void Set_Value(Weather_Triple& triple, Quantity q, std::int64_t value)
{
    switch (q) {
    case Quantity::Temp: triple.Temp = value; break;
    case Quantity::Precip: triple.Precip = value; break;
    case Quantity::Wind:
        // Clamping happens at 64 bits, before the narrowing cast: 40,000 is stored as 32,767,
        // where a bare cast would give -25,536.
        triple.Wind = static_cast<std::int16_t>(
            std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                     std::numeric_limits<std::int16_t>::max()));
        break;
    }
}

// The sum is formed at 64 bits and only then limited by Set_Value: Wind 32,760 plus 10 is 32,770,
// held at 32,767.
void Add_Value(Weather_Triple& triple, Quantity q, std::int64_t amount)
{
    Set_Value(triple, q, Value(triple, q) + amount);
}

// The order matches the rows of Default_Terrain_Table, which carry no names of their own; reorder
// both together.
const std::array<Row_Names, Terrain_Rows> Terrain_Names = {{
    {"High Mountains", "High_Mtn"},
    {"Mountains", "Mtn"},
    {"Hills", "Hill"},
    {"Forest", "Forest"},
    {"Plains", "Plain"},
    {"Swamp", "Swamp"},
    {"Desert", "Desert"},
    {"Dunes", "Dunes"},
    {"Shallow Water", "Sh_Water"},
    {"Deep Water", "Dp_Water"},
}};

const std::array<Row_Names, Season_Rows> Season_Names = {{
    {"Winter (1)", "Winter1"},
    {"Winter (2)", "Winter2"},
    {"Winter (3)", "Winter3"},
    {"Spring (1)", "Spring1"},
    {"Spring (2)", "Spring2"},
    {"Spring (3)", "Spring3"},
    {"Summer (1)", "Summer1"},
    {"Summer (2)", "Summer2"},
    {"Summer (3)", "Summer3"},
    {"Fall (1)", "Fall1"},
    {"Fall (2)", "Fall2"},
    {"Fall (3)", "Fall3"},
}};

// The table is built on the first call and shared by reference. Start_Up copies it into the state,
// so changes to the state's table leave these defaults alone. Each row reads Temp, Precip, Wind.
const Terrain_Table_Type& Default_Terrain_Table()
{
    static const Terrain_Table_Type table = {{
        {-10, 1, 6},   // High Mountains
        {-5, 1, 3},    // Mountains
        {0, 0, 0},     // Hills
        {0, 2, -3},    // Forest
        {0, 0, 0},     // Plains
        {0, 2, 0},     // Swamp
        {5, -1, 0},    // Desert
        {10, -2, 3},   // Dunes
        {-5, 0, 3},    // Shallow Water
        {-10, 0, 3},   // Deep Water
    }};
    return table;
}

// Rows follow Season_Names. Each column sums to zero over the twelve rows, so the default seasons
// swing the weather without shifting its average; changing a single cell upsets that balance.
const Season_Table_Type& Default_Season_Table()
{
    static const Season_Table_Type table = {{
        {-10, 0, -5},  // Winter (1)
        {-15, 0, 0},   // Winter (2)
        {-10, 0, 5},   // Winter (3)
        {-5, 0, 0},    // Spring (1)
        {0, 5, -5},    // Spring (2)
        {5, 10, 0},    // Spring (3)
        {10, 5, 5},    // Summer (1)
        {15, 0, 0},    // Summer (2)
        {10, -5, -5},  // Summer (3)
        {5, -10, 0},   // Fall (1)
        {0, -5, 5},    // Fall (2)
        {-5, 0, 0},    // Fall (3)
    }};
    return table;
}

} // namespace skyloom
