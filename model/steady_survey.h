// How a climate behaves over whole campaigns under the steady step: seeded
// two-year campaigns in every terrain, the season following a 360-day
// calendar, counted for the three figures that say whether the weather
// keeps its character and changes often enough to read. The steady-climate
// program and its tests both count with this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/campaign_weather.h"
#include "model/climate_survey.h"
#include "model/climates.h"
#include "model/tables.h"

namespace skyloom {

inline constexpr int Campaign_Years = 2;
inline constexpr int Survey_Year_Days = 360;

// The rules every surveyed campaign plays under: twelve months of 30 days,
// day 0 the last day of Year 0 so that day 1 is New Year's day, the season
// following, and the given drift.
Weather_Rules Survey_Rules(Drift_Mode drift);

struct Campaign_Survey {
    // Every played day, per terrain and season step, as Climate_Survey counts.
    std::array<std::array<Word_Counts, Season_Rows>, Terrain_Rows> Counts;
    // Wet days (precipitation other than "None") of each campaign year, per
    // terrain: Year_Wet_Days[terrain][campaign * Campaign_Years + year].
    std::array<std::vector<int>, Terrain_Rows> Year_Wet_Days;
    // The length of every run of days that showed the same three words, in
    // every campaign; a run still going on the last day ends there.
    std::vector<int> Runs;
    // Days that named each condition, in the order of Conditions().
    std::vector<std::uint64_t> Condition_Days;

    Word_Counts Terrain_All(std::size_t terrain) const;
    Word_Counts All() const;
    Word_Counts Winter() const;
};

// Campaign c (0 to campaigns - 1) in each terrain: Start_Up, the dice seeded
// with first_seed + c and the countdowns rolled again by Restart, the
// climate committed, the terrain selected, the season caught up with the
// calendar, then Campaign_Years * Survey_Year_Days days of Play_Day, each
// counted.
Campaign_Survey Survey_Campaigns(const Climate& climate, Drift_Mode drift, int campaigns,
                                 std::uint64_t first_seed);

struct Campaign_Figures {
    // The share of campaign years whose wet-day share lies within
    // Year_Tolerance of their terrain's long-run share over the survey.
    double Years_Within;
    // The largest distance of any campaign year's wet share from its
    // terrain's long-run share.
    double Widest_Year;
    // Runs of the same three words: the median run, the median day's run
    // (half the days lie in runs at most this long), the mean and the longest.
    double Median_Run;
    double Median_Day_Run;
    double Mean_Run;
    int Longest_Run;
};

inline constexpr double Year_Tolerance = 0.15;

Campaign_Figures Figures_Of(const Campaign_Survey& survey);

// The greatest distance between the share of any one word in `a` and in `b`,
// over the three scales.
double Widest_Word_Gap(const Word_Counts& a, const Word_Counts& b);

} // namespace skyloom
