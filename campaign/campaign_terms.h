// What the campaign reader and writer share: the names a file gives to
// things that the model holds as numbers or enums.
#pragma once

#include <QString>

#include <array>
#include <string_view>
#include <utility>

#include "model/campaign_weather.h"
#include "model/units.h"
#include "model/weather_log.h"

namespace skyloom::campaign_terms {

// "advance" is of format version 2; the others are version 1's.
inline constexpr std::array<std::pair<Log_Cause, std::string_view>, 7> Cause_Names = {{
    {Log_Cause::Start, "start"},
    {Log_Cause::Next_Day, "next-day"},
    {Log_Cause::Restart, "restart"},
    {Log_Cause::Apply, "apply"},
    {Log_Cause::Choice, "choice"},
    {Log_Cause::Tables, "tables"},
    {Log_Cause::Advance, "advance"},
}};

// Whether a log day holds what only format version 2 can: the cause
// "advance", or the climate it was recorded under.
inline bool Needs_Version_2(const Log_Entry& entry)
{
    return entry.Cause == Log_Cause::Advance || !entry.Climate_Id.empty();
}

inline constexpr std::array<std::pair<Drift_Mode, std::string_view>, 2> Drift_Names = {{
    {Drift_Mode::Free, "free"},
    {Drift_Mode::Steady, "steady"},
}};

inline constexpr std::array<std::pair<Temperature_Unit, std::string_view>, 3> Unit_Names = {{
    {Temperature_Unit::None, "none"},
    {Temperature_Unit::Celsius, "celsius"},
    {Temperature_Unit::Fahrenheit, "fahrenheit"},
}};

// The name a file gives a value of one of these lists.
template <typename Value, std::size_t N>
constexpr std::string_view Name_In(const std::array<std::pair<Value, std::string_view>, N>& names, Value value)
{
    for (const auto& [each, name] : names) {
        if (each == value) return name;
    }
    return {};
}

inline std::string_view Drift_Name(Drift_Mode drift) { return Name_In(Drift_Names, drift); }
inline std::string_view Unit_Name(Temperature_Unit unit) { return Name_In(Unit_Names, unit); }

inline constexpr char Generator_Name[] = "xoshiro256**";

// The model's UTF-8 text as Qt text.
inline QString Text_Of(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace skyloom::campaign_terms
