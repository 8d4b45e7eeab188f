// Prints, per climate, how the steady climate behaves over seeded two-year
// campaigns with the season following a 360-day calendar, beside the free
// drift's shares that docs/climate-shares.md gives, as Markdown. Its output
// is docs/steady-climate.md; the run time goes to standard error.
//
// Usage: steady_climate [campaigns] [free-drift years]
//        (400 campaigns per terrain and 2000 years unless given; 2000 years
//        from seed 1 are exactly the years of docs/climate-shares.md)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "model/climate_survey.h"
#include "model/climates.h"
#include "model/conditions.h"
#include "model/steady_climate.h"
#include "model/steady_survey.h"

namespace {

using namespace skyloom;

constexpr int Default_Campaigns = 400;
constexpr int Default_Free_Years = 2000;
constexpr std::uint64_t First_Seed = 1;

// A share never seen shows as 0, and one too seldom to round to 0.1 as
// "<0.1", as in docs/climate-shares.md.
std::string Percent(double share)
{
    if (share <= 0.0) return "0";
    if (share < 0.0005) return "<0.1";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 100.0 * share);
    return text;
}

std::string Days(double days)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", days);
    return text;
}

struct Shares {
    double wet, heavy, winter_cold;
};

Shares Shares_Of(const Word_Counts& all, const Word_Counts& winter)
{
    const Scale_Word_Lists& scales = Scale_Words();
    return {1.0 - Share(all.Precip, scales.Precip, all.Days, {"None"}),
            Share(all.Precip, scales.Precip, all.Days, {"Heavy", "Extreme"}),
            Share(winter.Temp, scales.Temp, winter.Days, {"Cold", "Very Cold", "Extremely Cold"})};
}

void Print_Word_Row(const char* label, const Word_Counts& counts)
{
    std::printf("| %-8s |", label);
    for (const auto* list : {&counts.Temp, &counts.Precip, &counts.Wind}) {
        for (std::uint64_t days : *list) {
            std::printf(" %5s |", Percent(counts.Days == 0 ? 0.0 : static_cast<double>(days) /
                                                                     static_cast<double>(counts.Days))
                                      .c_str());
        }
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    const int campaigns = argc > 1 ? std::atoi(argv[1]) : Default_Campaigns;
    const int free_years = argc > 2 ? std::atoi(argv[2]) : Default_Free_Years;
    if (campaigns <= 0 || free_years <= 0) {
        std::fprintf(stderr, "usage: steady_climate [campaigns] [free-drift years]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();

    struct Result {
        Campaign_Survey steady;
        Climate_Survey free;
        Campaign_Survey free_campaigns;  // the free drift over the same campaigns
    };
    std::vector<Result> results;
    for (const Climate& climate : Climates()) {
        results.push_back({Survey_Campaigns(climate, Drift_Mode::Steady, campaigns, First_Seed),
                           Survey_Climate(climate, free_years, First_Seed),
                           Survey_Campaigns(climate, Drift_Mode::Free, campaigns, First_Seed)});
    }

    std::printf("# The steady climate\n\n");
    std::printf("Generated; do not edit. Made by bench/climate/steady_climate.cpp with\n"
                "`cmake --build --preset default --target steady_climate && "
                "build/default/bin/steady_climate > docs/steady-climate.md`.\n\n");
    std::printf(
        "A campaign may choose the steady climate instead of the free drift. A steady roll reads\n"
        "three dice through the drift table as the free drift does, but moves the current value\n"
        "%d times as far and adds %d%% of the distance back to %lld, the value Restart gives, so that\n"
        "the totals centre on what the season's and the terrain's rows add to it. A roll leaves a\n"
        "countdown of 0 or 1 (a die of 1 to 3, or 4 to 6), so the next one comes the next day or\n"
        "the day after.\n\n",
        Steady_Swing, Steady_Pull_Percent, static_cast<long long>(Steady_Normal));
    std::printf(
        "Each climate ran %d seeded two-year campaigns in each terrain (seeds %llu to %llu): Start_Up,\n"
        "the dice seeded and the countdowns rolled again by Restart, the climate committed, the\n"
        "terrain selected, and the season following a calendar of twelve 30-day months whose day 1\n"
        "is New Year's day, so that every year runs from Winter (1) to Fall (3). The free drift's\n"
        "shares are those of docs/climate-shares.md: %d seeded years of twelve 30-day steps.\n\n",
        campaigns, static_cast<unsigned long long>(First_Seed),
        static_cast<unsigned long long>(First_Seed + static_cast<std::uint64_t>(campaigns) - 1),
        free_years);

    std::printf("## Summary\n\n");
    std::printf(
        "- *Wet*, *Heavy*: the share of all days with any precipitation, and with Heavy or Extreme.\n"
        "  *Winter cold*: the share of winter days (Winter (1) to (3)) Cold or colder. Steady, then\n"
        "  the free drift's figure.\n"
        "- *Widest word gap*: the largest difference, over every word of the three scales, between\n"
        "  the share of days the steady climate and the free drift show it.\n"
        "- *Years within 15*: the share of campaign years (one terrain, one year) whose share of wet\n"
        "  days lies within 15 points of that terrain's long-run share; *widest year*, the farthest.\n"
        "- *Runs*: days in a row with the same three words. The median run, the median day's run\n"
        "  (half of all days lie in runs no longer), the mean run and the longest.\n\n");
    std::printf("| Climate | Wet | Heavy | Winter cold | Widest word gap | Years within 15 | Widest year | "
                "Median run | Median day's run | Mean run | Longest run |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (std::size_t i = 0; i < results.size(); ++i) {
        const Result& result = results[i];
        const Shares steady = Shares_Of(result.steady.All(), result.steady.Winter());
        const Shares free = Shares_Of(result.free.Year(), result.free.Winter());
        const Campaign_Figures figures = Figures_Of(result.steady);
        std::printf("| %s | %s / %s | %s / %s | %s / %s | %s | %s | %s | %s | %s | %s | %d |\n",
                    std::string(Climates()[i].Name).c_str(), Percent(steady.wet).c_str(),
                    Percent(free.wet).c_str(), Percent(steady.heavy).c_str(), Percent(free.heavy).c_str(),
                    Percent(steady.winter_cold).c_str(), Percent(free.winter_cold).c_str(),
                    Percent(Widest_Word_Gap(result.steady.All(), result.free.Year())).c_str(),
                    Percent(figures.Years_Within).c_str(), Percent(figures.Widest_Year).c_str(),
                    Days(figures.Median_Run).c_str(), Days(figures.Median_Day_Run).c_str(),
                    Days(figures.Mean_Run).c_str(), figures.Longest_Run);
    }

    std::printf("\n## The free drift over the same campaigns\n\n");
    std::printf("The same figures for the free drift over the same seeded two-year campaigns. Its winter\n"
                "share above comes from the first winter of fresh years, when the values have not yet\n"
                "spread; over two-year campaigns its winters spread as the steady climate's do.\n\n");
    std::printf("| Climate | Wet | Heavy | Winter cold | Years within 15 | Widest year | Median run | "
                "Median day's run | Mean run | Longest run |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (std::size_t i = 0; i < results.size(); ++i) {
        const Campaign_Survey& survey = results[i].free_campaigns;
        const Shares free = Shares_Of(survey.All(), survey.Winter());
        const Campaign_Figures figures = Figures_Of(survey);
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %d |\n",
                    std::string(Climates()[i].Name).c_str(), Percent(free.wet).c_str(),
                    Percent(free.heavy).c_str(), Percent(free.winter_cold).c_str(),
                    Percent(figures.Years_Within).c_str(), Percent(figures.Widest_Year).c_str(),
                    Days(figures.Median_Run).c_str(), Days(figures.Median_Day_Run).c_str(),
                    Days(figures.Mean_Run).c_str(), figures.Longest_Run);
    }

    std::printf("\n## Conditions\n\n");
    std::printf("Share of all days, in percent, that name each condition under the steady climate.\n\n");
    std::printf("| Climate |");
    for (const Condition& condition : Conditions()) {
        std::printf(" %.*s |", static_cast<int>(condition.Name.size()), condition.Name.data());
    }
    std::printf("\n|---|");
    for (std::size_t i = 0; i < Conditions().size(); ++i) std::printf("---:|");
    std::printf("\n");
    for (std::size_t i = 0; i < results.size(); ++i) {
        const Campaign_Survey& survey = results[i].steady;
        const std::uint64_t days = survey.All().Days;
        std::printf("| %s |", std::string(Climates()[i].Name).c_str());
        for (std::uint64_t named : survey.Condition_Days) {
            std::printf(" %s |", Percent(static_cast<double>(named) / static_cast<double>(days)).c_str());
        }
        std::printf("\n");
    }

    std::printf("\n## Words\n\n");
    std::printf("Share of all days, in percent, on which each word shows: steady, then the free drift.\n\n");
    const Scale_Word_Lists& scales = Scale_Words();
    std::printf("| Climate  |");
    const std::pair<const char*, const Word_List*> scale_columns[] = {
        {"", &scales.Temp}, {"Precip ", &scales.Precip}, {"Wind ", &scales.Wind}};
    for (const auto& [prefix, list] : scale_columns) {
        for (std::string_view word : *list) {
            std::printf(" %s%.*s |", prefix, static_cast<int>(word.size()), word.data());
        }
    }
    std::printf("\n|---|");
    for (std::size_t i = 0; i < scales.Temp.size() + scales.Precip.size() + scales.Wind.size(); ++i) {
        std::printf("---:|");
    }
    std::printf("\n");
    for (std::size_t i = 0; i < results.size(); ++i) {
        std::printf("| **%s** |%s\n", std::string(Climates()[i].Name).c_str(),
                    std::string(scales.Temp.size() + scales.Precip.size() + scales.Wind.size(), '|').c_str());
        Print_Word_Row("steady", results[i].steady.All());
        Print_Word_Row("free", results[i].free.Year());
    }

    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "%zu climates: %d campaigns and %d free years per terrain in %.2f s\n",
                 results.size(), campaigns, free_years, took.count());
    return 0;
}
