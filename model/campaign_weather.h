// The weather choices a campaign may make beside the tables: a calendar,
// the season following it, and the steady climate; and the day-by-day
// operations that honour them. With the default Weather_Rules every one of
// them does exactly what Next_Day and Advance_Days do.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/calendar.h"
#include "model/state.h"
#include "model/weather_log.h"

namespace skyloom {

enum class Drift_Mode : std::uint8_t {
    Free,    // Next_Day's drift, the default
    Steady,  // Steady_Next_Day
};

struct Weather_Rules {
    std::optional<Campaign_Calendar> Calendar;  // none: days are only counted
    bool Season_Follows = false;                // moves the season step by the calendar; needs one
    Drift_Mode Drift = Drift_Mode::Free;

    friend bool operator==(const Weather_Rules&, const Weather_Rules&) = default;
};

// Whether the rules move the season step: following is on and there is a
// usable calendar to follow (one read from a damaged file may not be).
bool Follows_Calendar(const Weather_Rules& rules);

// The season step the calendar gives the state's day, when the rules follow
// a calendar and the state stands on another step; else nothing.
std::optional<int> Season_Due(const Model_State& state, const Weather_Rules& rules);

// For turning following on: when the state's day belongs to another step,
// selects it with Select_Season, as a click on its option would. Gives
// whether it did.
bool Catch_Up_Season(Model_State& state, const Weather_Rules& rules);

// One day of play. When the rules follow a calendar and the coming day
// begins another season step, that step is selected first with
// Select_Season, as a click on its option would, so that the day's weather
// is drawn and described under its own season. Then the day runs:
// Next_Day, or Steady_Next_Day under the steady climate. Gives whether the
// season step moved.
bool Play_Day(Model_State& state, const Weather_Rules& rules);

// Advance_Days under the rules: Play_Day `days` times (1 to
// Max_Advance_Days), recording every day; any other count runs nothing.
// Gives the number of days run.
int Advance_Days(Model_State& state, Weather_Log& log, int days, const Weather_Rules& rules);

inline constexpr int Forecast_Days = 3;

// What the next `days` days (Forecast_Days unless given) will show if
// nothing else changes: Play_Day run on a copy of the state, its random
// source included, each day as the log would record it. Playing those days
// on the state itself gives the same entries.
std::vector<Log_Entry> Forecast(const Model_State& state, const Weather_Rules& rules,
                                int days = Forecast_Days);

} // namespace skyloom
