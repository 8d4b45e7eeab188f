// Counting seeded campaigns for the steady climate's figures.
#include "model/steady_survey.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/calendar.h"
#include "model/conditions.h"
#include "model/state.h"

namespace skyloom {
namespace {

// The place of the word's first match. A word that is not in the list gives words.size(), one past
// the last valid index.
std::size_t Index_Of(const Word_List& words, std::string_view word)
{
    return static_cast<std::size_t>(std::find(words.begin(), words.end(), word) - words.begin());
}

void Count_Day(const Model_State& state, Word_Counts& counts)
{
    const Scale_Word_Lists& scales = Scale_Words();
    ++counts.Temp[Index_Of(scales.Temp, state.Temperature_Val)];
    ++counts.Precip[Index_Of(scales.Precip, state.Precipitation_Val)];
    ++counts.Wind[Index_Of(scales.Wind, state.Wind_Val)];
    ++counts.Days;
}

// Takes its list by value because sorting reorders it. An even count averages the middle two: 1,
// 2, 3, 10 gives 2.5.
double Median(std::vector<int> values)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    return (values[middle - 1] + values[middle]) / 2.0;
}

double Share_Of(std::uint64_t part, std::uint64_t whole)
{
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

// Compares shares, not counts, so surveys of different lengths can be set side by side. Entries
// are matched by position, so both lists must follow the same word order and b must be at least as
// long as a.
double Widest_Gap(const std::vector<std::uint64_t>& a, std::uint64_t a_days,
                  const std::vector<std::uint64_t>& b, std::uint64_t b_days)
{
    double widest = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        widest = std::max(widest, std::abs(Share_Of(a[i], a_days) - Share_Of(b[i], b_days)));
    }
    return widest;
}

} // namespace

Weather_Rules Survey_Rules(Drift_Mode drift)
{
    Weather_Rules rules;
    // The lookup is dereferenced directly, so this name must stay one that Find_Calendar knows.
    rules.Calendar = Campaign_Calendar{*Find_Calendar("Twelve Months of 30 Days"), Date{0, 12, 30}};
    rules.Season_Follows = true;
    rules.Drift = drift;
    return rules;
}

Word_Counts Campaign_Survey::Terrain_All(std::size_t terrain) const
{
    Word_Counts total;
    for (const Word_Counts& step : Counts[terrain]) total += step;
    return total;
}

Word_Counts Campaign_Survey::All() const
{
    Word_Counts total;
    for (std::size_t terrain = 0; terrain < Terrain_Rows; ++terrain) total += Terrain_All(terrain);
    return total;
}

// Relies on the winter steps being the first Winter_Steps season rows, since Counts is indexed by
// Season_Row.
Word_Counts Campaign_Survey::Winter() const
{
    Word_Counts total;
    for (const auto& terrain : Counts) {
        for (std::size_t step = 0; step < Winter_Steps; ++step) total += terrain[step];
    }
    return total;
}

Campaign_Survey Survey_Campaigns(const Climate& climate, Drift_Mode drift, int campaigns,
                                 std::uint64_t first_seed)
{
    const Weather_Rules rules = Survey_Rules(drift);
    Campaign_Survey survey;
    const std::span<const Condition> conditions = Conditions();
    survey.Condition_Days.assign(conditions.size(), 0);
    for (std::size_t terrain = 0; terrain < Terrain_Rows; ++terrain) {
        for (int campaign = 0; campaign < campaigns; ++campaign) {
            Model_State state;
            Start_Up(state);
            // Seeding before Restart makes the countdown rolls come from this campaign's seed too.
            // Each terrain reuses the same seeds, so terrains are compared on the same dice
            // sequences.
            state.Random.Seed(first_seed + static_cast<std::uint64_t>(campaign));
            Restart(state);
            Commit_Climate(state, climate);
            Select_Terrain(state, static_cast<int>(terrain));
            Catch_Up_Season(state, rules);

            // Kept outside the year loop so that a run may cross New Year, but inside the campaign
            // loop so that it never joins two campaigns.
            std::string run_words;
            int run = 0;
            for (int year = 0; year < Campaign_Years; ++year) {
                int wet = 0;
                for (int day = 0; day < Survey_Year_Days; ++day) {
                    Play_Day(state, rules);
                    // Season_Row is read after Play_Day, so a day that changes the season counts
                    // under the new row.
                    Count_Day(state, survey.Counts[terrain][static_cast<std::size_t>(state.Season_Row)]);
                    if (state.Precipitation_Val != "None") ++wet;
                    for (const Condition* condition : Conditions_On(state)) {
                        // The pointer difference is an index only while Conditions_On points into
                        // the same array that Conditions() spans.
                        ++survey.Condition_Days[static_cast<std::size_t>(condition - conditions.data())];
                    }
                    std::string words =
                        state.Temperature_Val + '/' + state.Precipitation_Val + '/' + state.Wind_Val;
                    // A run of 0 marks the first day, which has no earlier run to close. Days A,
                    // A, B store 2 when B arrives, and B's own run of 1 is stored after the last
                    // year.
                    if (run > 0 && words == run_words) {
                        ++run;
                    } else {
                        if (run > 0) survey.Runs.push_back(run);
                        run_words = std::move(words);
                        run = 1;
                    }
                }
                survey.Year_Wet_Days[terrain].push_back(wet);
            }
            survey.Runs.push_back(run);
        }
    }
    return survey;
}

Campaign_Figures Figures_Of(const Campaign_Survey& survey)
{
    Campaign_Figures figures{};
    const Scale_Word_Lists& scales = Scale_Words();

    std::size_t years = 0;
    std::size_t within = 0;
    for (std::size_t terrain = 0; terrain < Terrain_Rows; ++terrain) {
        const Word_Counts all = survey.Terrain_All(terrain);
        const double long_run = 1.0 - Share(all.Precip, scales.Precip, all.Days, {"None"});
        for (int wet : survey.Year_Wet_Days[terrain]) {
            // For example, 144 wet days of 360 are 0.4; against a long-run share of 0.5 the gap is
            // 0.1, within Year_Tolerance.
            const double gap = std::abs(wet / static_cast<double>(Survey_Year_Days) - long_run);
            figures.Widest_Year = std::max(figures.Widest_Year, gap);
            ++years;
            if (gap <= Year_Tolerance) ++within;
        }
    }
    figures.Years_Within = years == 0 ? 0.0 : static_cast<double>(within) / static_cast<double>(years);

    figures.Median_Run = Median(survey.Runs);
    std::vector<int> day_runs;
    long long days = 0;
    for (int run : survey.Runs) {
        days += run;
        // Enters each run once per day it lasted, so the median is taken over days. Runs of 1, 1
        // and 4 have a median of 1, but their six days list 1, 1, 4, 4, 4, 4, with a median of 4.
        day_runs.insert(day_runs.end(), static_cast<std::size_t>(run), run);
    }
    figures.Median_Day_Run = Median(std::move(day_runs));
    figures.Mean_Run = survey.Runs.empty() ? 0.0 : static_cast<double>(days) / static_cast<double>(survey.Runs.size());
    // The empty check comes first because max_element would return end(), which must not be
    // dereferenced.
    figures.Longest_Run = survey.Runs.empty() ? 0 : *std::max_element(survey.Runs.begin(), survey.Runs.end());
    return figures;
}

// A side with no days counts as share 0 for each word, so the result is then the other side's
// largest share.
double Widest_Word_Gap(const Word_Counts& a, const Word_Counts& b)
{
    return std::max({Widest_Gap(a.Temp, a.Days, b.Temp, b.Days),
                     Widest_Gap(a.Precip, a.Days, b.Precip, b.Days),
                     Widest_Gap(a.Wind, a.Days, b.Wind, b.Days)});
}

} // namespace skyloom
