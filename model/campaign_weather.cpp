// Playing days under a campaign's weather rules.
#include "model/campaign_weather.h"

#include <limits>

#include "model/steady_climate.h"

namespace skyloom {
namespace {

// Each day is played in Play_Day, which Advance_Days runs on the real state and Forecast on a
// copy, so both follow the same rules. The season step comes from Season_Due_On, asked about the
// state's own day when catching up and about the coming day when playing. That coming day is the
// count plus one, held at 32767, the most a 16-bit count can reach.
int Next_Day_Count(const Model_State& state)
{
    return state.Day_Count < std::numeric_limits<std::int16_t>::max() ? state.Day_Count + 1
                                                                     : state.Day_Count;
}

// The step the calendar gives `day`, if the rules follow one and it is not
// the state's step.
std::optional<int> Season_Due_On(const Model_State& state, const Weather_Rules& rules, int day)
{
    if (!Follows_Calendar(rules)) return std::nullopt;
    // Calendar holds a value here, as Follows_Calendar has just checked.
    const int row = Season_Row_On(*rules.Calendar, day);
    if (row == state.Season_Row) return std::nullopt;
    return row;
}

} // namespace

bool Follows_Calendar(const Weather_Rules& rules)
{
    return rules.Season_Follows && rules.Calendar.has_value() && Is_Usable(*rules.Calendar);
}

std::optional<int> Season_Due(const Model_State& state, const Weather_Rules& rules)
{
    return Season_Due_On(state, rules, state.Day_Count);
}

bool Catch_Up_Season(Model_State& state, const Weather_Rules& rules)
{
    const std::optional<int> row = Season_Due(state, rules);
    if (row) Select_Season(state, *row);
    return row.has_value();
}

bool Play_Day(Model_State& state, const Weather_Rules& rules)
{
    // Worked out before the day runs, while the state still stands on the day before.
    const std::optional<int> row = Season_Due_On(state, rules, Next_Day_Count(state));
    if (row) Select_Season(state, *row);
    if (rules.Drift == Drift_Mode::Steady) {
        Steady_Next_Day(state);
    } else {
        Next_Day(state);
    }
    return row.has_value();
}

int Advance_Days(Model_State& state, Weather_Log& log, int days, const Weather_Rules& rules)
{
    // A count out of range leaves both the state and the log untouched.
    if (days < 1 || days > Max_Advance_Days) return 0;
    for (int day = 0; day < days; ++day) {
        Play_Day(state, rules);
        Record_Day(log, state, Log_Cause::Next_Day);
    }
    return days;
}

std::vector<Log_Entry> Forecast(const Model_State& state, const Weather_Rules& rules, int days)
{
    std::vector<Log_Entry> forecast;
    Model_State future = state;
    // A count of zero or less gives an empty forecast.
    for (int day = 0; day < days; ++day) {
        Play_Day(future, rules);
        forecast.push_back(Entry_Of(future, Log_Cause::Next_Day));
    }
    return forecast;
}

} // namespace skyloom
