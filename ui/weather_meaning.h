// What the day's weather means, in the words the windows show and speak:
// the named conditions with their effects, the degrees of the temperature,
// and one forecast day as a line. The model decides which conditions hold
// and how many degrees a total is; this only words them.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "campaign/campaign.h"
#include "model/conditions.h"
#include "model/units.h"
#include "model/weather_log.h"

namespace skyloom {

// "Storm, Gale"; empty for none.
QString Condition_Names(const std::vector<const Condition*>& conditions);

// "Storm. Travel: Half pace … Sight: Short … Camping: Tents strain …"
QString Condition_Effects(const Condition& condition);

// "12 °C" for the day's temperature, or nothing: no unit chosen, or a day
// not yet described.
std::optional<QString> Degrees_Text(const Log_Entry& day, Temperature_Unit unit);

// One day of a forecast: "3 Frostmoon, Year 2: Day 13: Temperature Cool
// (4 °C), Precipitation Slight, Wind Breeze. Freezing Rain." The date
// when there is one, the degrees when a unit is chosen, the conditions
// when they are named.
QString Forecast_Line(const Log_Entry& day, const std::optional<std::string>& date, const Display_Choices& display);

} // namespace skyloom
