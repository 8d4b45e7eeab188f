// What the campaign reader and writer share: the names a file gives to
// things that the model holds as numbers or enums.
#pragma once

#include <QString>

#include <array>
#include <string_view>
#include <utility>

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

inline constexpr char Generator_Name[] = "xoshiro256**";

// The model's UTF-8 text as Qt text.
inline QString Text_Of(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace skyloom::campaign_terms
