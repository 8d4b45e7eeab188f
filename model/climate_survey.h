// How often each descriptor word shows under a climate: seeded years of
// twelve season steps, run through the same operations the main window runs,
// counted per terrain and season step. Both the climate-shares program and
// the climate tests count with this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "model/climates.h"
#include "model/tables.h"

namespace skyloom {

// The words of one scale, from the lowest value up.
using Word_List = std::vector<std::string_view>;

struct Scale_Word_Lists {
    Word_List Temp, Precip, Wind;
};

// Read off the model's own scales, so they cannot drift apart from them.
const Scale_Word_Lists& Scale_Words();

// Days that showed each word, indexed like the lists of Scale_Words().
struct Word_Counts {
    std::vector<std::uint64_t> Temp, Precip, Wind;
    std::uint64_t Days = 0;

    Word_Counts();
    Word_Counts& operator+=(const Word_Counts& other);
};

// The share of counted days (0 to 1) on which one of `words` showed; each
// word must be on the scale.
double Share(const std::vector<std::uint64_t>& counts, const Word_List& scale, std::uint64_t days,
             std::initializer_list<std::string_view> words);

inline constexpr int Survey_Days_Per_Step = 30;
inline constexpr std::size_t Winter_Steps = 3;  // season rows 0 to 2

struct Climate_Survey {
    // Counts[terrain row][season row].
    std::array<std::array<Word_Counts, Season_Rows>, Terrain_Rows> Counts;

    // Every season step in one terrain.
    Word_Counts Terrain_Year(std::size_t terrain) const;
    // Every terrain and every season step.
    Word_Counts Year() const;
    // Every terrain in the three winter steps.
    Word_Counts Winter() const;
};

// Runs `years` years in every terrain. Year y (0 to years - 1) is a fresh
// campaign: Start_Up, the dice seeded with first_seed + y and the countdowns
// rolled again with Restart, the climate committed, the terrain selected;
// then for each season row 0 to 11 in turn the row is selected and 30 days
// of Next_Day are counted. The same seeds serve every terrain and climate,
// so differences between them come from the tables alone.
Climate_Survey Survey_Climate(const Climate& climate, int years, std::uint64_t first_seed);

// The figures by which a climate is judged readable at the table.
struct Climate_Figures {
    double Wet_Share;          // any precipitation but "None", whole year
    double Heavy_Share;        // "Heavy" or "Extreme", whole year
    double Winter_Cold_Share;  // "Cold" or colder, winter steps
    int Temp_Words;            // temperature words on at least 1% of the year's days
};

inline constexpr double Common_Word_Share = 0.01;

Climate_Figures Figures_Of(const Climate_Survey& survey);

} // namespace skyloom
