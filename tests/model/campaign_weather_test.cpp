// Tests of playing days under a campaign's weather rules: the default rules
// change nothing, the season follows the calendar exactly at its boundaries,
// and a forecast comes true.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/calendar.h"
#include "model/campaign_weather.h"
#include "model/climates.h"
#include "model/history.h"
#include "model/state.h"
#include "model/steady_climate.h"
#include "model/weather_log.h"

namespace skyloom {
namespace {

// Campaigns are played day by day under different weather rules and compared, state for state,
// with a twin played by simpler calls or with a forecast made beforehand. Seeded_Campaign sets up
// the starting point: the same seed and climate give the same campaign, and a copy of the state
// carries its random generator along, so two copies draw the same weather until they are treated
// differently. The climate goes in before the terrain and season are selected, because those
// selections copy their modifiers from the tables. Following builds rules whose season tracks the
// common-year calendar from a chosen day zero.
Model_State Seeded_Campaign(std::uint64_t seed, std::string_view climate = "temperate")
{
    Model_State state;
    Start_Up(state);
    state.Random.Seed(seed);
    Restart(state);
    // The identifier must be one that Find_Climate knows, since the result is dereferenced
    // unchecked.
    Commit_Climate(state, *Find_Climate(climate));
    Select_Terrain(state, 4);
    Select_Season(state, 0);
    return state;
}

const Calendar& Common_Year() { return *Find_Calendar("Common Year (365 Days)"); }

// By default day 0 is 20 December, close to the end of the year, so a campaign meets its first new
// year on day 12.
Weather_Rules Following(Drift_Mode drift, Date day_zero = {1, 12, 20})
{
    return {Campaign_Calendar{Common_Year(), day_zero}, true, drift};
}

const char* Drift_Name(Drift_Mode drift) { return drift == Drift_Mode::Steady ? "steady" : "free"; }

// A campaign that chooses nothing plays exactly as Next_Day and
// Advance_Days do; so does one with a calendar it does not follow, or
// cannot: none, one of no months, or a day zero not in it.
TEST(Play_Day, Without_choices_is_Next_Day)
{
    const Weather_Rules calendar_only{Campaign_Calendar{Common_Year(), {3, 6, 1}}, false, Drift_Mode::Free};
    const Weather_Rules following_without_calendar{std::nullopt, true, Drift_Mode::Free};
    const Weather_Rules following_no_months{Campaign_Calendar{Calendar{"Empty", {}}, {1, 1, 1}}, true,
                                            Drift_Mode::Free};
    // 30 February is not a date of the common year, so the season cannot be worked out from it.
    const Weather_Rules following_from_no_date{Campaign_Calendar{Common_Year(), {1, 2, 30}}, true,
                                               Drift_Mode::Free};
    for (const Weather_Rules& rules :
         {Weather_Rules{}, calendar_only, following_without_calendar, following_no_months, following_from_no_date}) {
        Model_State played = Seeded_Campaign(41);
        // Copied after seeding, so both campaigns have the same random numbers ahead of them.
        Model_State plain = played;
        // More than a full year, so a calendar followed by mistake would have to move the season
        // somewhere along the way.
        for (int day = 0; day < 400; ++day) {
            EXPECT_FALSE(Play_Day(played, rules));
            Next_Day(plain);
            // Stops at the first day that differs, since later days build on it and would differ
            // as well.
            ASSERT_TRUE(Same_State(played, plain)) << "day " << day + 1;
        }
        Weather_Log played_log;
        Weather_Log plain_log;
        // The runs go on from day 400, and the logs are compared as well as the states, so the
        // days must match one by one and not just at the end.
        EXPECT_EQ(Advance_Days(played, played_log, 500, rules), 500);
        EXPECT_EQ(Advance_Days(plain, plain_log, 500), 500);
        EXPECT_TRUE(Same_State(played, plain));
        EXPECT_TRUE(played_log == plain_log);
    }
}

TEST(Advance_Days, Under_rules_runs_nothing_for_a_count_out_of_range)
{
    // The nearest counts on either side of the accepted range of 1 to Max_Advance_Days.
    for (const int days : {0, -1, Max_Advance_Days + 1}) {
        Model_State state = Seeded_Campaign(5);
        const Model_State before = state;
        Weather_Log log;
        EXPECT_EQ(Advance_Days(state, log, days, Following(Drift_Mode::Steady)), 0) << days;
        // The campaign stands on season row 0 while 20 December calls for row 11, so a refused
        // call must not even catch up the season.
        EXPECT_TRUE(Same_State(before, state));
        EXPECT_TRUE(log.Empty());
    }
}

// The dates on which each season step begins in a common year: the twelfth
// parts of 365 days, rounded up, from 1 January.
struct Boundary {
    int month, day, row;
};
// Row 1 starts at 365 / 12 = 30.4, rounded up to year day 31, which is 1 February; row 2 at 60.8,
// rounded up to 61, which is 3 March.
constexpr Boundary Common_Year_Boundaries[] = {
    {1, 1, 0},  {2, 1, 1},  {3, 3, 2},  {4, 3, 3},  {5, 3, 4},   {6, 3, 5},
    {7, 3, 6},  {8, 2, 7},  {9, 2, 8},  {10, 2, 9}, {11, 2, 10}, {12, 2, 11},
};

TEST(Play_Day, Following_the_calendar_for_three_years_moves_the_season_on_each_boundary_only)
{
    for (const Drift_Mode drift : {Drift_Mode::Free, Drift_Mode::Steady}) {
        SCOPED_TRACE(Drift_Name(drift));
        const Weather_Rules rules = Following(drift);  // day 0 is 20 December, Year 1
        Model_State state = Seeded_Campaign(2027);
        // The season must be caught up before the loop, or the first day played would move it from
        // row 0 to 11 on a date that is no boundary.
        EXPECT_TRUE(Catch_Up_Season(state, rules));
        EXPECT_EQ(state.Season_Row, 11) << "20 December is in Fall (3)";

        // The same campaign played by hand: a click on the season step the
        // day begins, then Next Day.
        Model_State by_hand = state;

        std::vector<std::string> moves;
        for (int day = 1; day <= 3 * 365; ++day) {
            const int row_before = state.Season_Row;
            const bool moved = Play_Day(state, rules);
            // The return value is checked against the row itself and then against
            // Season_Changes_On, so the three must agree on each day.
            EXPECT_EQ(moved, state.Season_Row != row_before) << "day " << day;
            EXPECT_EQ(moved, Season_Changes_On(*rules.Calendar, day)) << "day " << day;
            if (moved) {
                const Date date = Date_On(*rules.Calendar, day);
                moves.push_back(Format_Date(Common_Year(), date) + " -> " + std::to_string(state.Season_Row));
                // The season is selected before the day is played, because that copies the new
                // modifiers and the weather of the boundary day must already use them.
                Select_Season(by_hand, state.Season_Row);
            }
            if (drift == Drift_Mode::Steady) {
                Steady_Next_Day(by_hand);
            } else {
                Next_Day(by_hand);
            }
            ASSERT_TRUE(Same_State(state, by_hand)) << "day " << day;
            // This ties the row to the date as well, which the comparison with by_hand cannot do
            // because its row is taken from the same state.
            ASSERT_EQ(state.Season_Row, Season_Row_On(*rules.Calendar, day)) << "day " << day;
        }

        std::vector<std::string> want;
        // Play starts after 2 December, the last boundary of Year 1, and day 1,095 is 20 December
        // of Year 4. The moves expected are therefore the twelve boundaries of Years 2 to 4, 36 in
        // all.
        for (int year = 2; year <= 4; ++year) {
            for (const Boundary& b : Common_Year_Boundaries) {
                if (year == 4 && b.month == 12 && b.day > 20) continue;
                want.push_back(Format_Date(Common_Year(), {year, b.month, b.day}) + " -> " + std::to_string(b.row));
            }
        }
        EXPECT_EQ(moves, want);
    }
}

TEST(Catch_Up_Season, Selects_the_calendar_s_step_only_when_following_and_behind)
{
    Model_State state = Seeded_Campaign(9);
    // Next_Day knows nothing of the calendar, so the season stays on row 0 while the date moves
    // into row 1.
    for (int day = 0; day < 40; ++day) Next_Day(state);  // day 40 from 1 January: 10 February
    const Weather_Rules rules = Following(Drift_Mode::Free, {1, 1, 1});

    Model_State not_following = state;
    Weather_Rules off = rules;
    off.Season_Follows = false;
    EXPECT_FALSE(Catch_Up_Season(not_following, off));
    EXPECT_TRUE(Same_State(not_following, state));

    // Copied before the catch-up changes the state, to serve as the expected result.
    Model_State clicked = state;
    Select_Season(clicked, 1);
    EXPECT_EQ(Season_Due(state, rules), std::optional<int>(1));
    EXPECT_TRUE(Catch_Up_Season(state, rules));
    EXPECT_TRUE(Same_State(state, clicked)) << "as a click on Winter (2)";
    // Once the row matches the date nothing is due, and a second catch-up returns false.
    EXPECT_EQ(Season_Due(state, rules), std::nullopt);
    EXPECT_FALSE(Catch_Up_Season(state, rules));
}

// ---- The forecast --------------------------------------------------------

struct Forecast_Case {
    std::string name;
    Weather_Rules rules;
    std::string_view climate;
    int days_before;  // played before the forecast
};

std::vector<Forecast_Case> Forecast_Cases()
{
    // A case that should cross a boundary plays no days beforehand, so that 1 February falls
    // inside the forecast. In the last case day 100 after 20 December is 30 March, and the three
    // forecast days end on 2 April, one day before the next step begins.
    return {
        {"free drift, no calendar", {}, "defaults", 10},
        {"steady, no calendar", {std::nullopt, false, Drift_Mode::Steady}, "tropical", 10},
        // Day 0 on 30 January: day 2 begins Winter (2).
        {"free drift across a season boundary", Following(Drift_Mode::Free, {1, 1, 30}), "arctic", 0},
        {"steady across a season boundary", Following(Drift_Mode::Steady, {1, 1, 30}), "rainy-coast", 0},
        {"steady, following, mid-season", Following(Drift_Mode::Steady), "desert", 100},
    };
}

TEST(Forecast, Comes_true_when_the_days_are_played)
{
    for (const Forecast_Case& c : Forecast_Cases()) {
        SCOPED_TRACE(c.name);
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            Model_State state = Seeded_Campaign(seed, c.climate);
            // The result is ignored on purpose: with no calendar, or with 30 January already in
            // row 0, nothing is due.
            Catch_Up_Season(state, c.rules);
            for (int day = 0; day < c.days_before; ++day) Play_Day(state, c.rules);
            state.Temp_SV = "7.5";  // typed and not applied: Next Day moves it too
            const Model_State before = state;

            const std::vector<Log_Entry> forecast = Forecast(state, c.rules);
            ASSERT_EQ(forecast.size(), static_cast<std::size_t>(Forecast_Days));
            EXPECT_TRUE(Same_State(state, before)) << "a forecast changes nothing";

            Weather_Log log;
            // The days are played from the state that the forecast was made from. Had the forecast
            // used up random numbers of that state, the entries below would not match.
            Advance_Days(state, log, Forecast_Days, c.rules);
            // Equal sizes are required first, since the loop indexes both lists.
            ASSERT_EQ(log.Size(), forecast.size());
            for (std::size_t i = 0; i < forecast.size(); ++i) EXPECT_EQ(log[i], forecast[i]) << "day " << i + 1;
        }
    }
}

TEST(Forecast, Foresees_the_season_step_that_the_calendar_begins)
{
    Model_State state = Seeded_Campaign(3, "arctic");
    const Weather_Rules rules = Following(Drift_Mode::Steady, {1, 1, 30});
    const std::vector<Log_Entry> forecast = Forecast(state, rules);
    // The entries are read by index below, so a wrong size must end the test here.
    ASSERT_EQ(forecast.size(), 3u);
    EXPECT_EQ(forecast[0].Season_Row, 0) << "31 January";
    EXPECT_EQ(forecast[1].Season_Row, 1) << "1 February";
    EXPECT_EQ(forecast[2].Season_Row, 1) << "2 February";
    for (std::size_t i = 0; i < forecast.size(); ++i) {
        // Entry 0 is the day after the current one. Day_Count can still be read here because the
        // forecast leaves the state as it was.
        EXPECT_EQ(forecast[i].Day, state.Day_Count + static_cast<int>(i) + 1);
    }
}

} // namespace
} // namespace skyloom
