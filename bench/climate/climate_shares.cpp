// Prints, per climate, how often each descriptor word shows in each terrain
// over seeded years of twelve 30-day season steps, as Markdown tables. Its
// output is docs/climate-shares.md; the run time goes to standard error so
// that the document stays the same from run to run.
//
// Usage: climate_shares [years]   (2000 years unless given)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "model/climate_survey.h"
#include "model/climates.h"
#include "model/tables.h"

namespace {

using namespace skyloom;

constexpr int Default_Years = 2000;
constexpr std::uint64_t First_Seed = 1;

struct Column {
    std::string header;  // padded to the widest share, "100.0"
    const std::vector<std::uint64_t> Word_Counts::*counts;
    std::size_t word;
};

std::string Padded(std::string header)
{
    constexpr std::size_t widest_share = 5;
    if (header.size() < widest_share) header.insert(0, widest_share - header.size(), ' ');
    return header;
}

std::vector<Column> Columns()
{
    const Scale_Word_Lists& scales = Scale_Words();
    std::vector<Column> columns;
    for (std::size_t i = 0; i < scales.Temp.size(); ++i) {
        columns.push_back({Padded(std::string(scales.Temp[i])), &Word_Counts::Temp, i});
    }
    for (std::size_t i = 0; i < scales.Precip.size(); ++i) {
        columns.push_back({"Precip " + std::string(scales.Precip[i]), &Word_Counts::Precip, i});
    }
    for (std::size_t i = 0; i < scales.Wind.size(); ++i) {
        columns.push_back({"Wind " + std::string(scales.Wind[i]), &Word_Counts::Wind, i});
    }
    return columns;
}

// A share (0 to 1) in percent with one decimal. A word never seen shows as
// 0, and one seen too seldom to round to 0.1 as "<0.1", so that rare is not
// read as never.
std::string Percent(double share)
{
    if (share <= 0.0) return "0";
    const double percent = 100.0 * share;
    if (percent < 0.05) return "<0.1";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", percent);
    return text;
}

std::string Percent(std::uint64_t days, std::uint64_t total)
{
    return Percent(total == 0 ? 0.0 : static_cast<double>(days) / static_cast<double>(total));
}

void Print_Cell(std::string_view text, std::size_t width)
{
    std::printf(" %*s |", static_cast<int>(width), std::string(text).c_str());
}

constexpr std::size_t Row_Label_Width = 22;

void Print_Row(std::string_view label, const Word_Counts& counts, const std::vector<Column>& columns)
{
    std::printf("| %-*s |", static_cast<int>(Row_Label_Width), std::string(label).c_str());
    for (const Column& column : columns) {
        Print_Cell(Percent((counts.*column.counts)[column.word], counts.Days), column.header.size());
    }
    std::printf("\n");
}

void Print_Climate(const Climate& climate, const Climate_Survey& survey, const std::vector<Column>& columns)
{
    std::printf("\n## %s (`%s`)\n\n", std::string(climate.Name).c_str(), std::string(climate.Id).c_str());
    std::printf("Share of days, in percent, on which each word shows.\n\n");
    std::printf("| %-*s |", static_cast<int>(Row_Label_Width), "Terrain");
    for (const Column& column : columns) std::printf(" %s |", column.header.c_str());
    std::printf("\n|%s|", std::string(Row_Label_Width + 2, '-').c_str());
    for (const Column& column : columns) {
        std::printf("%s:|", std::string(column.header.size() + 1, '-').c_str());
    }
    std::printf("\n");
    for (std::size_t terrain = 0; terrain < Terrain_Rows; ++terrain) {
        Print_Row(Terrain_Names[terrain].Name, survey.Terrain_Year(terrain), columns);
    }
    Print_Row("All terrains, year", survey.Year(), columns);
    Print_Row("All terrains, winter", survey.Winter(), columns);
}

void Print_Summary_Row(const Climate& climate, const Climate_Figures& figures)
{
    std::printf("| %-17s | %17s | %16s | %21s | %27d |\n", std::string(climate.Name).c_str(),
                Percent(figures.Wet_Share).c_str(), Percent(figures.Heavy_Share).c_str(),
                Percent(figures.Winter_Cold_Share).c_str(), figures.Temp_Words);
}

} // namespace

int main(int argc, char** argv)
{
    const int years = argc > 1 ? std::atoi(argv[1]) : Default_Years;
    if (years <= 0) {
        std::fprintf(stderr, "usage: climate_shares [years]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();

    std::vector<Climate_Survey> surveys;
    for (const Climate& climate : Climates()) surveys.push_back(Survey_Climate(climate, years, First_Seed));

    std::printf("# Climate word shares\n\n");
    std::printf("Generated; do not edit. Made by bench/climate/climate_shares.cpp with\n"
                "`cmake --build --preset default --target climate_shares && "
                "build/default/bin/climate_shares > docs/climate-shares.md`.\n\n");
    std::printf("Each climate ran %d seeded years in each terrain. A year is a fresh campaign: Start_Up,\n"
                "the dice seeded with the year's number (%llu to %llu) and the countdowns rolled again by\n"
                "Restart, the climate committed as OK in Edit Values would, the terrain selected; then\n"
                "each season step from Winter (1) to Fall (3) is selected in turn and %d days of Next Day\n"
                "are counted in it. Winter is the steps Winter (1) to Winter (3).\n",
                years, static_cast<unsigned long long>(First_Seed),
                static_cast<unsigned long long>(First_Seed + static_cast<std::uint64_t>(years) - 1),
                Survey_Days_Per_Step);

    std::printf("\n## Summary\n\n");
    std::printf("Percent of the days of all terrains: of the whole year, or of winter. Temperature words\n"
                "are counted when they show on at least %.0f%% of the year's days. Every climate but the\n"
                "built-in defaults is made to give precipitation on at least 25%% of days (Desert less),\n"
                "Heavy or Extreme on at least 5%% at the Rainy Coast and in the Tropical climate, Cold or\n"
                "colder on most Arctic winter days, and four temperature words or more.\n\n",
                100.0 * Common_Word_Share);
    std::printf("| Climate           | Any precipitation | Heavy or Extreme | Winter Cold or colder | "
                "Temperature words in a year |\n");
    std::printf("|-------------------|------------------:|-----------------:|----------------------:|"
                "----------------------------:|\n");
    for (std::size_t i = 0; i < surveys.size(); ++i) Print_Summary_Row(Climates()[i], Figures_Of(surveys[i]));

    const std::vector<Column> columns = Columns();
    for (std::size_t i = 0; i < surveys.size(); ++i) Print_Climate(Climates()[i], surveys[i], columns);

    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "%zu climates x %zu terrains x %d years of %zu days in %.2f s\n", surveys.size(),
                 Terrain_Rows, years, Season_Rows * Survey_Days_Per_Step, took.count());
    return 0;
}
