// Tests of the steady climate: its roll under scripted dice, and over seeded
// campaigns on seeds of their own the figures its survey program prints.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "model/campaign_weather.h"
#include "model/climate_survey.h"
#include "model/climates.h"
#include "model/numbers.h"
#include "model/state.h"
#include "model/steady_climate.h"
#include "model/steady_survey.h"
#include "climate_shares_document.h"
#include "test_support.h"

namespace skyloom {
namespace {

using testing::Changed_Parts;
using testing::Countdown_Texts;
using testing::Names;
using testing::Part;
using testing::Script_Faces;
using testing::Three_Texts;
using testing::Value_Texts;

// ---- The roll ------------------------------------------------------------

static_assert(Steady_Pull_Percent == 35, "the pulls below are worked out for 35%");

TEST(Steady_Change, Swings_the_drift_and_pulls_toward_the_normal)
{
    struct Case {
        std::string_view name;
        int dice_sum;
        std::int64_t current;
        std::int64_t want;
    };
    // The normal is 10 and the pull is 35% of the way back to it: at 40 that is 35% of -30, or
    // -10.5, counted as -11. Sums of 9 to 12 swing nothing here, 17 swings three steps and 3 or 18
    // four. The swings are written with Steady_Swing and follow that constant, while the pulls are
    // plain numbers that must be worked out again if the percentage changes.
    const Case cases[] = {
        {"at the normal a quiet roll changes nothing", 10, 10, 0},
        {"at the normal only the swing counts", 18, 10, 4 * Steady_Swing},
        {"a low roll at the normal", 3, 10, -4 * Steady_Swing},
        {"far above, a quiet roll still comes down", 11, 30, -7},   // 35% of -20
        {"far below, a quiet roll still comes up", 12, -10, 7},
        {"halves round away from zero, up", 9, 0, 4},              // 3.5
        {"halves round away from zero, down", 9, 20, -4},          // -3.5
        {"a small distance may round to nothing", 10, 11, 0},       // -0.35
        {"swing and pull add", 17, 40, 3 * Steady_Swing - 11},       // -10.5
        {"a value beyond any table is still pulled", 10, 1'000'000, -349'997},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(Steady_Change(c.dice_sum, c.current), c.want);
    }
}

TEST(Steady_Countdown, Brings_the_next_roll_the_next_day_or_the_day_after)
{
    // A countdown of 0 means a roll on the next day, 1 a day's wait first. Faces 1 to 3 give 0 and
    // 4 to 6 give 1.
    const int want[] = {0, 0, 0, 1, 1, 1};
    for (int die = 1; die <= 6; ++die) EXPECT_EQ(Steady_Countdown(die), want[die - 1]) << die;
}

class Steady_Day : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dice are scripted before Start_Up, so that the start does not hang on chance.
        Script_Faces(state, {1, 1, 1});
        Start_Up(state);
        Select_Season(state, 4);
        // Set after Start_Up and Select_Season, so nothing those two left in these fields remains.
        // Temperature and wind are due to roll and precipitation has two days to go; each text
        // matches its number, so a later difference comes from the day itself.
        state.Change_In = {0, 2, 0};
        state.Temp_CV = "0";
        state.Precip_CV = "2";
        state.Wind_CV = "0";
        state.Current_Value = {30, 10, -10};
        state.Temp_SV = "30";
        state.Precip_SV = "10";
        state.Wind_SV = "-10";
    }
    Model_State state;
};

// Temp rolls 6+6+6 (+4 swung) at 30 (pulled by -7); Precip counts down;
// Wind rolls 1+1+1 (-4 swung) at -10 (pulled by +7); each new countdown
// takes one die more.
TEST_F(Steady_Day, Rolls_like_Next_Day_with_the_steady_change_and_countdown)
{
    const Model_State before = state;
    // Read in two groups of four: 6+6+6 for temperature and a 2 for its countdown, then 1+1+1 for
    // wind and a 5. Precipitation takes no die.
    Script_Faces(state, {6, 6, 6, 2, 1, 1, 1, 5});

    Steady_Next_Day(state);

    EXPECT_EQ(state.Random.Draws_Taken(), 8u) << "four draws per roll, none for a countdown";
    EXPECT_EQ(state.Day_Count, 1);
    EXPECT_EQ(state.Current_Value, (Weather_Triple{30 + 4 * Steady_Swing - 7, 10,
                                                   static_cast<std::int16_t>(-10 - 4 * Steady_Swing + 7)}));
    // The 2 brings temperature a countdown of 0, precipitation goes from 2 to 1, and the 5 brings
    // wind a 1.
    EXPECT_EQ(state.Change_In, (Weather_Triple{0, 1, 1}));
    EXPECT_EQ(Countdown_Texts(state), (Three_Texts{"0", "1", "1"}));
    EXPECT_EQ(Value_Texts(state), (Three_Texts{Format_Number(state.Current_Value.Temp), "10",
                                               Format_Number(state.Current_Value.Wind)}));
    // The words describe the Modified totals, not the bare current values.
    const Weather_Triple modified = Modified(state);
    for (const Quantity q : Quantities) {
        EXPECT_EQ(Descriptor_Word(state, q), Scale_Word(q, Value(modified, q)));
    }
    // An exact list, so it also shows that the season, the terrain and their tables stay as they
    // were. The dice are not among the compared parts.
    EXPECT_EQ(Changed_Parts(before, state),
              Names({Part::Day_Count, Part::Change_In, Part::Current_Value, Part::Current_Value_Texts,
                     Part::Change_In_Texts, Part::Descriptor_Words}));
}

TEST_F(Steady_Day, Moves_a_typed_value_from_its_own_text_and_leaves_it_when_nothing_changes)
{
    // The pull is worked out from the applied 30, giving -7, and not from the typed 12.5. The same
    // change is then added to both, so number and text keep their distance.
    state.Temp_SV = "12.5";  // typed, not applied
    state.Wind_SV = "abc";
    state.Current_Value.Wind = 10;  // at the normal: a quiet roll changes nothing
    // Wind rolls 3+3+4 = 10, a quiet sum, so at the normal its change is 0 and even a text that is
    // no number survives.
    Script_Faces(state, {1, 1, 1, 1, 3, 3, 4, 1});

    Steady_Next_Day(state);

    EXPECT_EQ(state.Current_Value.Temp, 30 - 4 * Steady_Swing - 7);
    EXPECT_EQ(state.Temp_SV, Format_Number(12.5 - 4 * Steady_Swing - 7));
    EXPECT_EQ(state.Current_Value.Wind, 10);
    EXPECT_EQ(state.Wind_SV, "abc");
}

// ---- Over whole campaigns ----------------------------------------------

// Seeds of the tests' own, far from the survey program's, and fewer
// campaigns: the figures must hold for any seeds, not for those alone.
constexpr int Test_Campaigns = 30;
// Fixed, so that a failing run can be repeated.
constexpr std::uint64_t Test_First_Seed = 700'001;

// The "All terrains, year" shares of a climate in the shares document, in
// the order of Scale_Words: temperature, precipitation, then wind words.
std::vector<double> Documented_Shares(std::string_view climate_id)
{
    const std::string_view document = testing::Climate_Shares_Document;
    // The brackets and backticks are part of the search, so a bare mention of the identifier in
    // the text does not match.
    const std::size_t section = document.find("(`" + std::string(climate_id) + "`)");
    if (section == std::string_view::npos) return {};
    const std::size_t row = document.find("| All terrains, year", section);
    if (row == std::string_view::npos) return {};
    // On a last line without a newline, find gives npos and substr simply stops at the end of the
    // document.
    std::istringstream cells(std::string(document.substr(row, document.find('\n', row) - row)));
    std::vector<double> shares;
    std::string cell;
    std::getline(cells, cell, '|');  // before the first bar
    std::getline(cells, cell, '|');  // the row's label
    // Cells hold percentages and the result fractions, so 12.5 becomes 0.125. Blank cells, such as
    // one after the closing bar, are skipped.
    while (std::getline(cells, cell, '|')) {
        cell.erase(std::remove(cell.begin(), cell.end(), ' '), cell.end());
        if (cell.empty()) continue;
        // "<0.1" is a share seen, but too seldom to round to 0.1.
        shares.push_back(cell == "<0.1" ? 0.0005 : Parse_Strict(cell).value_or(-1.0) / 100.0);
    }
    return shares;
}

// Flattens the counts in the same order as Documented_Shares, so equal indexes mean the same word.
// Days is the divisor for all three scales and must not be zero.
std::vector<double> Shares_Of(const Word_Counts& counts)
{
    std::vector<double> shares;
    for (const auto* list : {&counts.Temp, &counts.Precip, &counts.Wind}) {
        for (std::uint64_t days : *list) {
            shares.push_back(static_cast<double>(days) / static_cast<double>(counts.Days));
        }
    }
    return shares;
}

class Steady_Campaigns : public ::testing::TestWithParam<std::string_view> {};

TEST_P(Steady_Campaigns, Keep_the_climate_and_change_often_enough_to_read)
{
    // The result is used at once, so each identifier in the list of parameters must name a
    // climate.
    const Climate& climate = *Find_Climate(GetParam());
    const Campaign_Survey survey =
        Survey_Campaigns(climate, Drift_Mode::Steady, Test_Campaigns, Test_First_Seed);
    const Campaign_Figures figures = Figures_Of(survey);

    EXPECT_GE(figures.Years_Within, 0.9) << "years whose wet share lies within 15 points of the long run";
    EXPECT_LE(figures.Median_Run, 4.0) << "days in a row with the same three words";

    const std::vector<double> documented = Documented_Shares(climate.Id);
    const std::vector<double> steady = Shares_Of(survey.All());
    // Stops the test before the loop below could index past the shorter list; a missing section or
    // row arrives here as an empty list.
    ASSERT_EQ(documented.size(), steady.size()) << "a row of shares for every word in docs/climate-shares.md";
    const Scale_Word_Lists& scales = Scale_Words();
    std::vector<std::string> columns;
    for (std::string_view word : scales.Temp) columns.emplace_back(word);
    for (std::string_view word : scales.Precip) columns.push_back("Precip " + std::string(word));
    for (std::string_view word : scales.Wind) columns.push_back("Wind " + std::string(word));
    // The tolerance is five percentage points: a documented share of 0.20 accepts 0.15 to 0.25.
    for (std::size_t i = 0; i < steady.size(); ++i) {
        EXPECT_NEAR(steady[i], documented[i], 0.05) << columns[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Climates, Steady_Campaigns,
                         ::testing::Values("defaults", "temperate", "rainy-coast", "arctic", "desert",
                                           "tropical"),
                         [](const ::testing::TestParamInfo<std::string_view>& param) {
                             // Test names may hold only letters, digits and underscores, so
                             // rainy-coast becomes rainy_coast.
                             std::string name(param.param);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace skyloom
