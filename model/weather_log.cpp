// The weather log and advancing several days.
#include "model/weather_log.h"

#include <iterator>
#include <utility>

namespace skyloom {
namespace {

// Leaves out Cause and Climate_Id, which the defaulted operator== of Log_Entry compares. With that
// operator a Restart that lands on the same day and weather as the newest entry would count as a
// change.
bool Shows_The_Same(const Log_Entry& a, const Log_Entry& b)
{
    return a.Day == b.Day && a.Season_Row == b.Season_Row && a.Terrain_Row == b.Terrain_Row &&
           a.Modified == b.Modified && a.Temperature_Val == b.Temperature_Val &&
           a.Precipitation_Val == b.Precipitation_Val && a.Wind_Val == b.Wind_Val;
}

} // namespace

Log_Entry Entry_Of(const Model_State& state, Log_Cause cause, std::string_view climate_id)
{
    return {state.Day_Count,       state.Season_Row,          state.Terrain_Row,
            cause,                 Modified(state),           state.Temperature_Val,
            state.Precipitation_Val, state.Wind_Val,          std::string(climate_id)};
}

Log_Reason Reason_Of(const Log_Entry& entry, const Log_Entry* previous)
{
    switch (entry.Cause) {
    case Log_Cause::Start: return Log_Reason::Start;
    case Log_Cause::Next_Day: return Log_Reason::Next_Day;
    case Log_Cause::Advance: return Log_Reason::Advance;
    case Log_Cause::Restart: return Log_Reason::Restart;
    case Log_Cause::Apply: return Log_Reason::Apply;
    case Log_Cause::Choice: {
        if (!previous) return Log_Reason::Choice;
        const bool season = entry.Season_Row != previous->Season_Row;
        const bool terrain = entry.Terrain_Row != previous->Terrain_Row;
        // One choice moves one row; both moved means the entry between
        // them is gone, and which choice this was cannot be told.
        if (season != terrain) return season ? Log_Reason::Season : Log_Reason::Terrain;
        return Log_Reason::Choice;
    }
    case Log_Cause::Tables:
        // An empty climate id, one equal to the previous entry's, or no previous entry at all
        // reads as Edit_Values; "temperate" followed by "desert" reads as Climate.
        return previous && entry.Climate_Id != previous->Climate_Id && !entry.Climate_Id.empty()
                   ? Log_Reason::Climate
                   : Log_Reason::Edit_Values;
    }
    return Log_Reason::Choice;
}

void Weather_Log::Append(Log_Entry entry)
{
    entries_.push_back(std::move(entry));
    // Counting each dropped entry makes End_Position rise by exactly one per append: a full log of
    // 65,536 with none dropped becomes 65,536 with one dropped, so the position goes from 65,536
    // to 65,537.
    if (entries_.size() > Max_Entries) {
        entries_.pop_front();
        ++dropped_;
    }
}

void Weather_Log::Clear()
{
    entries_.clear();
    dropped_ = 0;
}

// With 10 entries dropped and 5 held, position 12 keeps two and returns the last three. Position 7
// lies among the dropped ones: all five are returned and dropped_ falls to 7, so End_Position
// gives 7 again.
std::vector<Log_Entry> Weather_Log::Cut_From(std::uint64_t position)
{
    // A position among the dropped entries cuts all that is left.
    const std::uint64_t keep = position > dropped_ ? position - dropped_ : 0;
    if (keep >= entries_.size()) return {};
    const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(keep);
    std::vector<Log_Entry> cut(std::make_move_iterator(first), std::make_move_iterator(entries_.end()));
    entries_.erase(first, entries_.end());
    if (position < dropped_) dropped_ = position;
    return cut;
}

void Weather_Log::Put_Back(std::vector<Log_Entry> entries)
{
    for (Log_Entry& entry : entries) Append(std::move(entry));
}

bool Record_Day(Weather_Log& log, const Model_State& state, Log_Cause cause, std::string_view climate_id)
{
    Log_Entry entry = Entry_Of(state, cause, climate_id);
    const bool new_day = cause == Log_Cause::Next_Day || cause == Log_Cause::Advance;
    // The Empty test has to come before Back(), which is undefined on an empty deque.
    if (!new_day && !log.Empty() && Shows_The_Same(log.Back(), entry)) {
        return false;
    }
    log.Append(std::move(entry));
    return true;
}

int Advance_Days(Model_State& state, Weather_Log& log, int days)
{
    if (days < 1 || days > Max_Advance_Days) return 0;
    for (int day = 0; day < days; ++day) {
        Next_Day(state);
        // The result can be ignored: a Next_Day cause skips the comparison, so the day is
        // recorded.
        Record_Day(log, state, Log_Cause::Next_Day);
    }
    return days;
}

} // namespace skyloom
