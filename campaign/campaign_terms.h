// What the campaign reader and writer share: the names a file gives to
// things that the model holds as numbers or enums.
#pragma once

#include <QString>

#include <array>
#include <string_view>
#include <utility>

#include "model/weather_log.h"

namespace skyloom::campaign_terms {

inline constexpr std::array<std::pair<Log_Cause, std::string_view>, 6> Cause_Names = {{
    {Log_Cause::Start, "start"},
    {Log_Cause::Next_Day, "next-day"},
    {Log_Cause::Restart, "restart"},
    {Log_Cause::Apply, "apply"},
    {Log_Cause::Choice, "choice"},
    {Log_Cause::Tables, "tables"},
}};

inline constexpr char Generator_Name[] = "xoshiro256**";

// The model's UTF-8 text as Qt text.
inline QString Text_Of(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace skyloom::campaign_terms
