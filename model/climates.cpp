// The climates of the Climate menu. Each is one table of numbers, laid out
// as the Edit Values window shows them: terrain rows, then season rows, each
// Temp, Precip, Wind.
//
// A cell adds to a current value that starts every Restart at 10 and drifts
// a few points a week; a total reads as a word once it passes the scale's
// bounds (precipitation and wind show nothing below 21, temperature is
// "Moderate" from 0 to 20). So a season row's Precip of about 11 or more is
// what makes rain or snow common, and the terrain rows then make mountains
// colder and windier, water windier, forests calmer and deserts hotter and
// drier within each climate. docs/climate-shares.md lists the words each
// climate gives.
#include "model/climates.h"

#include <array>
#include <cstddef>

#include "model/numbers.h"

namespace skyloom {
namespace {

constexpr Climate Temperate = {
    "temperate",
    "Temperate",
    {{
        {-12, 6, 14},   // High Mountains
        {-7, 4, 8},     // Mountains
        {-2, 2, 4},     // Hills
        {0, 4, -6},     // Forest
        {0, 0, 3},      // Plains
        {1, 5, -3},     // Swamp
        {6, -12, 2},    // Desert
        {10, -16, 6},   // Dunes
        {-2, 3, 8},     // Shallow Water
        {-4, 3, 12},    // Deep Water
    }},
    {{
        {-20, 8, 5},    // Winter (1)
        {-25, 9, 8},    // Winter (2)
        {-18, 10, 10},  // Winter (3)
        {-10, 11, 8},   // Spring (1)
        {-3, 13, 4},    // Spring (2)
        {5, 12, 0},     // Spring (3)
        {12, 8, -2},    // Summer (1)
        {18, 4, -4},    // Summer (2)
        {14, 6, -2},    // Summer (3)
        {5, 9, 2},      // Fall (1)
        {-3, 12, 6},    // Fall (2)
        {-12, 11, 8},   // Fall (3)
    }},
};

constexpr Climate Rainy_Coast = {
    "rainy-coast",
    "Rainy Coast",
    {{
        {-14, 10, 16},  // High Mountains
        {-9, 8, 10},    // Mountains
        {-3, 5, 6},     // Hills
        {0, 6, -6},     // Forest
        {0, 2, 5},      // Plains
        {1, 7, -2},     // Swamp
        {5, -10, 4},    // Desert
        {8, -14, 8},    // Dunes
        {2, 6, 10},     // Shallow Water
        {3, 6, 14},     // Deep Water
    }},
    {{
        {-12, 26, 12},  // Winter (1)
        {-15, 24, 14},  // Winter (2)
        {-10, 22, 12},  // Winter (3)
        {-6, 20, 8},    // Spring (1)
        {-2, 18, 4},    // Spring (2)
        {3, 15, 2},     // Spring (3)
        {8, 11, 0},     // Summer (1)
        {12, 8, -2},    // Summer (2)
        {10, 12, 2},    // Summer (3)
        {4, 20, 8},     // Fall (1)
        {-2, 26, 12},   // Fall (2)
        {-8, 28, 14},   // Fall (3)
    }},
};

constexpr Climate Arctic = {
    "arctic",
    "Arctic",
    {{
        {-14, 4, 16},   // High Mountains
        {-9, 3, 10},    // Mountains
        {-4, 1, 6},     // Hills
        {-1, 3, -4},    // Forest
        {-3, 0, 8},     // Plains
        {-2, 2, 2},     // Swamp
        {-2, -8, 8},    // Desert
        {0, -10, 10},   // Dunes
        {4, 4, 10},     // Shallow Water
        {7, 5, 14},     // Deep Water
    }},
    {{
        {-34, 8, 12},   // Winter (1)
        {-38, 6, 16},   // Winter (2)
        {-35, 7, 14},   // Winter (3)
        {-26, 8, 10},   // Spring (1)
        {-16, 9, 6},    // Spring (2)
        {-8, 10, 4},    // Spring (3)
        {-1, 11, 0},    // Summer (1)
        {3, 12, -2},    // Summer (2)
        {-3, 12, 2},    // Summer (3)
        {-12, 11, 6},   // Fall (1)
        {-21, 10, 10},  // Fall (2)
        {-29, 9, 12},   // Fall (3)
    }},
};

constexpr Climate Desert = {
    "desert",
    "Desert",
    {{
        {-16, 6, 14},   // High Mountains
        {-10, 4, 8},    // Mountains
        {-4, 2, 4},     // Hills
        {-2, 6, -6},    // Forest (oasis groves)
        {0, 0, 4},      // Plains
        {-1, 8, -4},    // Swamp (salt marsh)
        {6, -6, 4},     // Desert
        {10, -10, 8},   // Dunes
        {-3, 4, 8},     // Shallow Water
        {-5, 5, 12},    // Deep Water
    }},
    {{
        {-2, 3, 2},     // Winter (1)
        {-6, 6, 4},     // Winter (2)
        {0, 3, 8},      // Winter (3)
        {6, 1, 12},     // Spring (1)
        {12, -2, 14},   // Spring (2)
        {18, -4, 10},   // Spring (3)
        {24, -6, 4},    // Summer (1)
        {28, -8, 2},    // Summer (2)
        {26, 2, 6},     // Summer (3)
        {18, -2, 8},    // Fall (1)
        {10, -4, 6},    // Fall (2)
        {2, 1, 4},      // Fall (3)
    }},
};

constexpr Climate Tropical = {
    "tropical",
    "Tropical",
    {{
        {-18, 10, 14},  // High Mountains
        {-11, 8, 8},    // Mountains
        {-4, 5, 4},     // Hills
        {-1, 9, -6},    // Forest
        {0, 2, 4},      // Plains
        {0, 9, -4},     // Swamp
        {6, -14, 4},    // Desert
        {9, -18, 8},    // Dunes
        {0, 5, 8},      // Shallow Water
        {-2, 6, 12},    // Deep Water
    }},
    {{
        {10, 2, 4},     // Winter (1)
        {9, 0, 2},      // Winter (2)
        {12, 4, 4},     // Winter (3)
        {15, 8, 2},     // Spring (1)
        {18, 14, 0},    // Spring (2)
        {20, 22, 2},    // Spring (3)
        {22, 30, 4},    // Summer (1)
        {22, 34, 8},    // Summer (2)
        {20, 32, 14},   // Summer (3)
        {18, 26, 16},   // Fall (1)
        {15, 16, 10},   // Fall (2)
        {12, 8, 6},     // Fall (3)
    }},
};

} // namespace

std::span<const Climate> Climates()
{
    static const std::array<Climate, 6> climates = {{
        {"defaults", "Built-in Defaults", Default_Terrain_Table(), Default_Season_Table()},
        Temperate,
        Rainy_Coast,
        Arctic,
        Desert,
        Tropical,
    }};
    return climates;
}

const Climate* Find_Climate(std::string_view id)
{
    for (const Climate& climate : Climates()) {
        if (climate.Id == id) return &climate;
    }
    return nullptr;
}

const Climate* Climate_Of(const Model_State& state)
{
    for (const Climate& climate : Climates()) {
        if (climate.Terrain_Table == state.Terrain_Table && climate.Season_Table == state.Season_Table) {
            return &climate;
        }
    }
    return nullptr;
}

Table_Texts Climate_Texts(const Climate& climate)
{
    Table_Texts texts;
    std::size_t cell = 0;
    const auto add_row = [&](const Weather_Triple& row) {
        texts[cell++] = Format_Number(row.Temp);
        texts[cell++] = Format_Number(row.Precip);
        texts[cell++] = Format_Number(row.Wind);
    };
    for (const Weather_Triple& row : climate.Terrain_Table) add_row(row);
    for (const Weather_Triple& row : climate.Season_Table) add_row(row);
    return texts;
}

Table_Texts Commit_Climate(Model_State& state, const Climate& climate)
{
    return Commit_Tables(state, Climate_Texts(climate));
}

} // namespace skyloom
