// Tests of the ready-made climates: their cells, what committing one
// changes and when the totals follow, the survey that counts their words,
// and over a seeded sample of years the weather each climate must give.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "model/climate_survey.h"
#include "model/climates.h"
#include "model/entries.h"
#include "model/state.h"
#include "model/tables.h"
#include "test_support.h"

namespace skyloom {
namespace {

using testing::Changed_Parts;
using testing::Names;
using testing::Part;

// Terrain rows by name, for the checks that compare terrains.
enum Terrain : std::size_t {
    High_Mtn, Mtn, Hill, Forest, Plain, Swamp, Desert, Dunes, Sh_Water, Dp_Water,
};

// ---- The list ------------------------------------------------------------

TEST(Climates, Offer_the_defaults_first_then_five_named_climates)
{
    const auto climates = Climates();
    ASSERT_GE(climates.size(), 6u);
    EXPECT_EQ(climates[0].Terrain_Table, Default_Terrain_Table());
    EXPECT_EQ(climates[0].Season_Table, Default_Season_Table());

    std::set<std::string_view> names;
    for (const Climate& climate : climates) names.insert(climate.Name);
    for (std::string_view wanted : {"Temperate", "Rainy Coast", "Arctic", "Desert", "Tropical"}) {
        EXPECT_TRUE(names.contains(wanted)) << wanted;
    }
}

// Campaign files store the identifier, so it must be unique, plain and
// lead back to its climate.
TEST(Climates, Have_unique_plain_identifiers_that_find_them)
{
    std::set<std::string_view> ids;
    std::set<std::string_view> names;
    for (const Climate& climate : Climates()) {
        SCOPED_TRACE(std::string(climate.Name));
        EXPECT_TRUE(ids.insert(climate.Id).second) << "identifier used twice";
        EXPECT_TRUE(names.insert(climate.Name).second) << "name used twice";
        ASSERT_FALSE(climate.Id.empty());
        EXPECT_TRUE(std::all_of(climate.Id.begin(), climate.Id.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        })) << climate.Id;
        EXPECT_EQ(Find_Climate(climate.Id), &climate);
    }
    EXPECT_EQ(Find_Climate(""), nullptr);
    EXPECT_EQ(Find_Climate("Temperate"), nullptr);  // the name is not the identifier
    EXPECT_EQ(Find_Climate("atlantis"), nullptr);
}

// A cell outside the range, or a fraction, would come back altered from
// the commit: the climate would not be what its table says.
TEST(Climates, Every_cell_is_a_whole_number_in_the_committed_range)
{
    for (const Climate& climate : Climates()) {
        SCOPED_TRACE(std::string(climate.Name));
        const auto in_range = [](const Weather_Triple& row) {
            return row.Temp >= Value_Low && row.Temp <= Value_High && row.Precip >= Value_Low &&
                   row.Precip <= Value_High && row.Wind >= Value_Low && row.Wind <= Value_High;
        };
        EXPECT_TRUE(std::all_of(climate.Terrain_Table.begin(), climate.Terrain_Table.end(), in_range));
        EXPECT_TRUE(std::all_of(climate.Season_Table.begin(), climate.Season_Table.end(), in_range));

        Model_State state;
        Start_Up(state);
        EXPECT_EQ(Commit_Climate(state, climate), Climate_Texts(climate));
    }
}

// Each climate keeps the character of the terrains that the built-in tables
// give them, whatever its overall level.
TEST(Climates, Keep_each_terrain_in_character)
{
    for (const Climate& climate : Climates()) {
        SCOPED_TRACE(std::string(climate.Name));
        const Terrain_Table_Type& t = climate.Terrain_Table;
        EXPECT_LT(t[High_Mtn].Temp, t[Mtn].Temp) << "high mountains colder than mountains";
        EXPECT_LT(t[Mtn].Temp, t[Plain].Temp) << "mountains colder than plains";
        EXPECT_GT(t[High_Mtn].Wind, t[Plain].Wind) << "high mountains windier than plains";
        EXPECT_GT(t[Dp_Water].Wind, t[Plain].Wind) << "deep water windier than plains";
        EXPECT_GE(t[Dp_Water].Wind, t[Sh_Water].Wind) << "deep water at least as windy as shallow";
        EXPECT_LT(t[Forest].Wind, t[Plain].Wind) << "forest calmer than plains";
        EXPECT_GT(t[Desert].Temp, t[Plain].Temp) << "desert warmer than plains";
        EXPECT_GT(t[Dunes].Temp, t[Desert].Temp) << "dunes warmer than desert";
        EXPECT_LT(t[Desert].Precip, t[Plain].Precip) << "desert drier than plains";
        EXPECT_LT(t[Dunes].Precip, t[Desert].Precip) << "dunes drier than desert";
        EXPECT_GT(t[Swamp].Precip, t[Plain].Precip) << "swamp wetter than plains";

        std::int64_t winter = 0;
        std::int64_t summer = 0;
        for (std::size_t step = 0; step < 3; ++step) {
            winter += climate.Season_Table[step].Temp;
            summer += climate.Season_Table[step + 6].Temp;
        }
        EXPECT_LT(winter, summer) << "winter colder than summer";
    }
}

// ---- Committing a climate ------------------------------------------------

// A state some days into a campaign, in a season and terrain other than the
// first, so that any change to the copied modifiers shows.
Model_State Campaign_Under_Way(const Climate& tables)
{
    Model_State state;
    Start_Up(state);
    state.Random.Seed(20261220);
    Commit_Climate(state, tables);
    Select_Season(state, 7);
    Select_Terrain(state, 8);
    for (int day = 0; day < 12; ++day) Next_Day(state);
    return state;
}

TEST(Commit_Climate, Changes_the_tables_only_and_the_totals_follow_at_the_next_choice)
{
    const auto climates = Climates();
    for (std::size_t i = 0; i < climates.size(); ++i) {
        const Climate& climate = climates[i];
        SCOPED_TRACE(std::string(climate.Name));
        // Start from another climate, so that every commit changes the tables.
        const Model_State before = Campaign_Under_Way(climates[(i + 1) % climates.size()]);
        Model_State state = before;

        const Table_Texts texts = Commit_Climate(state, climate);

        EXPECT_EQ(Changed_Parts(before, state), Names({Part::Terrain_Table, Part::Season_Table}));
        EXPECT_EQ(state.Terrain_Table, climate.Terrain_Table);
        EXPECT_EQ(state.Season_Table, climate.Season_Table);
        EXPECT_EQ(texts, Table_Cell_Texts(state)) << "the texts Edit Values would show";
        EXPECT_EQ(Modified(state), Modified(before));

        // Days go on with the modifiers copied before the commit.
        Model_State later = state;
        Model_State later_without = before;
        for (int day = 0; day < 10; ++day) {
            Next_Day(later);
            Next_Day(later_without);
        }
        EXPECT_EQ(Modified(later), Modified(later_without));

        Model_State by_season = state;
        Select_Season(by_season, by_season.Season_Row);
        EXPECT_EQ(by_season.Season_Mod, climate.Season_Table[7]);
        EXPECT_EQ(by_season.Terrain_Mod, before.Terrain_Mod);

        Model_State by_terrain = state;
        Select_Terrain(by_terrain, by_terrain.Terrain_Row);
        EXPECT_EQ(by_terrain.Terrain_Mod, climate.Terrain_Table[8]);
        EXPECT_EQ(by_terrain.Season_Mod, before.Season_Mod);

        Model_State by_apply = state;
        Apply(by_apply);
        EXPECT_EQ(by_apply.Season_Mod, climate.Season_Table[7]);
        EXPECT_EQ(by_apply.Terrain_Mod, climate.Terrain_Table[8]);
    }
}

TEST(Commit_Climate, Equals_typing_its_cells_into_Edit_Values_and_pressing_OK)
{
    for (const Climate& climate : Climates()) {
        SCOPED_TRACE(std::string(climate.Name));
        Model_State chosen = Campaign_Under_Way(Climates()[0]);
        Model_State typed = chosen;
        Table_Texts cells;
        std::size_t cell = 0;
        for (const Weather_Triple& row : climate.Terrain_Table) {
            for (std::int64_t value : {row.Temp, row.Precip, std::int64_t{row.Wind}}) {
                cells[cell++] = " " + std::to_string(value) + ".0 ";  // as a user might type it
            }
        }
        for (const Weather_Triple& row : climate.Season_Table) {
            for (std::int64_t value : {row.Temp, row.Precip, std::int64_t{row.Wind}}) {
                cells[cell++] = std::to_string(value);
            }
        }
        EXPECT_EQ(Commit_Climate(chosen, climate), Commit_Tables(typed, cells));
        EXPECT_EQ(Changed_Parts(chosen, typed), Names({}));
    }
}

TEST(Climate_Of, Names_the_climate_whose_tables_the_state_holds)
{
    for (const Climate& climate : Climates()) {
        SCOPED_TRACE(std::string(climate.Name));
        const Model_State state = Campaign_Under_Way(climate);
        EXPECT_EQ(Climate_Of(state), &climate);
        // One cell off in either table, and the tables are the user's own.
        Model_State terrain_typed = state;
        terrain_typed.Terrain_Table[Terrain_Rows - 1].Wind ^= 1;
        EXPECT_EQ(Climate_Of(terrain_typed), nullptr);
        Model_State season_typed = state;
        season_typed.Season_Table[0].Temp -= 1;
        EXPECT_EQ(Climate_Of(season_typed), nullptr);
    }
}

// ---- The survey ----------------------------------------------------------

// A made-up climate whose totals sit far beyond the scales' bounds, so every
// day's words are known: extremely cold with heavy snow in the first six
// season steps, very hot and dry from then on, and the wind set by the
// terrain alone, gale in every other terrain and still in the rest.
constexpr Climate Extremes = [] {
    Climate climate{"extremes", "Extremes", {}, {}};
    for (std::size_t row = 0; row < Terrain_Rows; ++row) {
        climate.Terrain_Table[row] = {0, 0, static_cast<std::int16_t>(row % 2 == 0 ? 100 : -100)};
    }
    for (std::size_t step = 0; step < Season_Rows; ++step) {
        const bool early = step < 6;
        climate.Season_Table[step] = {early ? -100 : 100, early ? 100 : -100, 0};
    }
    return climate;
}();

TEST(Survey_Climate, Counts_every_day_of_every_step_under_the_committed_tables)
{
    constexpr int years = 3;
    constexpr std::uint64_t step_days = years * Survey_Days_Per_Step;
    const Climate_Survey survey = Survey_Climate(Extremes, years, 1);
    const Scale_Word_Lists& scales = Scale_Words();
    for (std::size_t terrain = 0; terrain < Terrain_Rows; ++terrain) {
        for (std::size_t step = 0; step < Season_Rows; ++step) {
            SCOPED_TRACE(std::string(Terrain_Names[terrain].Name) + ", " +
                         std::string(Season_Names[step].Name));
            const Word_Counts& counts = survey.Counts[terrain][step];
            ASSERT_EQ(counts.Days, step_days);
            const bool early = step < 6;
            EXPECT_EQ(Share(counts.Temp, scales.Temp, step_days, {early ? "Extremely Cold" : "Very Hot"}), 1.0);
            EXPECT_EQ(Share(counts.Precip, scales.Precip, step_days, {early ? "Extreme" : "None"}), 1.0);
            EXPECT_EQ(Share(counts.Wind, scales.Wind, step_days, {terrain % 2 == 0 ? "Extreme" : "None"}), 1.0);
        }
    }
    EXPECT_EQ(survey.Year().Days, Terrain_Rows * Season_Rows * step_days);
    EXPECT_EQ(survey.Winter().Days, Terrain_Rows * Winter_Steps * step_days);

    const Climate_Figures figures = Figures_Of(survey);
    EXPECT_EQ(figures.Wet_Share, 0.5);
    EXPECT_EQ(figures.Heavy_Share, 0.5);
    EXPECT_EQ(figures.Winter_Cold_Share, 1.0);
    EXPECT_EQ(figures.Temp_Words, 2);
}

TEST(Survey_Climate, Depends_on_the_seeds_alone)
{
    const Climate& temperate = *Find_Climate("temperate");
    const auto temp_counts = [](const Climate_Survey& survey) { return survey.Year().Temp; };
    const Climate_Survey first = Survey_Climate(temperate, 4, 77);
    EXPECT_EQ(temp_counts(Survey_Climate(temperate, 4, 77)), temp_counts(first));
    EXPECT_NE(temp_counts(Survey_Climate(temperate, 4, 78)), temp_counts(first));
}

// ---- Weather worth reading -----------------------------------------------

// A sample of its own, smaller than the shares document's and on other seeds.
constexpr int Sample_Years = 100;
constexpr std::uint64_t Sample_First_Seed = 900001;

// Every climate in the menu but the built-in defaults, which stay as they
// have always been.
std::vector<std::string_view> Designed_Climate_Ids()
{
    std::vector<std::string_view> ids;
    for (const Climate& climate : Climates().subspan(1)) ids.push_back(climate.Id);
    return ids;
}

class Designed_Climate : public ::testing::TestWithParam<std::string_view> {};

TEST_P(Designed_Climate, Gives_weather_worth_reading)
{
    const Climate& climate = *Find_Climate(GetParam());
    const Climate_Figures figures = Figures_Of(Survey_Climate(climate, Sample_Years, Sample_First_Seed));

    EXPECT_GE(figures.Temp_Words, 4) << "temperature words on at least 1% of days";
    if (climate.Id == "desert") {
        EXPECT_GT(figures.Wet_Share, 0.05) << "a desert still sees some rain";
        EXPECT_LT(figures.Wet_Share, 0.25) << "a desert is dry";
    } else {
        EXPECT_GE(figures.Wet_Share, 0.25) << "days with precipitation";
    }
    if (climate.Id == "rainy-coast" || climate.Id == "tropical") {
        EXPECT_GE(figures.Heavy_Share, 0.05) << "days of Heavy or Extreme precipitation";
    }
    if (climate.Id == "arctic") {
        EXPECT_GT(figures.Winter_Cold_Share, 0.5) << "winter days Cold or colder";
    }
}

INSTANTIATE_TEST_SUITE_P(Climates, Designed_Climate, ::testing::ValuesIn(Designed_Climate_Ids()),
                         [](const ::testing::TestParamInfo<std::string_view>& param) {
                             std::string name(param.param);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace skyloom
