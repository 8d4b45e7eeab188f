// A campaign as it is kept in a file: the whole model state, the weather
// log, and what the windows add to it.
#pragma once

#include <optional>
#include <string>

#include "model/calendar.h"
#include "model/campaign_weather.h"
#include "model/entries.h"
#include "model/history.h"
#include "model/state.h"
#include "model/units.h"
#include "model/weather_log.h"

namespace skyloom {

// How the weather is shown beside the described controls: none of it is on
// until the user chooses it.
struct Display_Choices {
    Temperature_Unit Unit = Temperature_Unit::None;  // degrees beside the temperature
    bool Name_Conditions = false;                    // storms, fog and the rest, with their effects
    bool Copy_Totals = false;                        // the copied line gives the totals after the words

    friend bool operator==(const Display_Choices&, const Display_Choices&) = default;
};

struct Campaign {
    Model_State State;
    Weather_Log Log;
    std::optional<std::string> Climate;     // the id of the climate last chosen
    std::optional<Table_Texts> Edit_Texts;  // the Edit Values boxes, if that window exists
    std::optional<Campaign_Calendar> Calendar;  // none: the days are only counted
    bool Season_Follows = false;                // the season step moves with the calendar
    Drift_Mode Drift = Drift_Mode::Free;        // how the current values move from day to day
    Display_Choices Display;
};

// The rules the days of a campaign are played under.
inline Weather_Rules Rules_Of(const Campaign& campaign)
{
    Weather_Rules rules;
    rules.Calendar = campaign.Calendar;
    rules.Season_Follows = campaign.Season_Follows;
    rules.Drift = campaign.Drift;
    return rules;
}

// Field for field; of the random source only the engine counts, since a
// script and its count of draws are a test's and are not kept.
inline bool Same_Campaign(const Campaign& a, const Campaign& b)
{
    return Same_State(a.State, b.State) && a.Log == b.Log && a.Climate == b.Climate &&
           a.Edit_Texts == b.Edit_Texts && a.Calendar == b.Calendar && a.Season_Follows == b.Season_Follows &&
           a.Drift == b.Drift && a.Display == b.Display;
}

} // namespace skyloom
