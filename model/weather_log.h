// The weather log: every day the campaign has seen, as the main window
// showed it, oldest first; and advancing several days at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "model/state.h"
#include "model/tables.h"

namespace skyloom {

// Which operation left the day that an entry records.
enum class Log_Cause : std::uint8_t {
    Start,     // Start_Up, or a campaign begun afresh
    Next_Day,  // Next_Day, alone or as one day of Advance_Days
    Restart,
    Apply,
    Choice,    // a season or terrain choice
    Tables,    // OK in Edit Values, or a climate
    Advance,   // one day of several played as one operation
};

struct Log_Entry {
    std::int16_t Day = 0;
    int Season_Row = 0;
    int Terrain_Row = 0;
    Log_Cause Cause = Log_Cause::Start;
    Weather_Triple Modified;
    std::string Temperature_Val;
    std::string Precipitation_Val;
    std::string Wind_Val;
    // The id of the climate chosen last when the day was recorded; empty
    // when none had been chosen, or the day was recorded before entries
    // kept one.
    std::string Climate_Id;

    friend bool operator==(const Log_Entry&, const Log_Entry&) = default;
};

// The entry that records the day the state shows now.
Log_Entry Entry_Of(const Model_State& state, Log_Cause cause, std::string_view climate_id = {});

// Why an entry is in the log, as the log says it: the cause, with a choice
// told apart by what it changed from the entry before it.
enum class Log_Reason : std::uint8_t {
    Start,
    Next_Day,
    Advance,
    Restart,
    Apply,
    Season,       // a choice that moved the season step
    Terrain,      // a choice that moved the terrain
    Choice,       // a choice of the row already selected, or one with no entry to compare
    Edit_Values,  // OK in Edit Values
    Climate,      // a climate chosen: the entry's climate is not the one before it
};

// `previous` is the entry just before `entry` in the log, or null.
Log_Reason Reason_Of(const Log_Entry& entry, const Log_Entry* previous);

// The log keeps the newest Max_Entries entries and drops older ones. Ninety
// years of days (the day counter's whole range, 32,768 days) fit twice over.
//
// Positions number every entry ever appended, dropped ones included, so that
// an undo step can say where the log stood before it even after the front
// has been dropped.
class Weather_Log {
public:
    static constexpr std::size_t Max_Entries = 65'536;

    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const Log_Entry& operator[](std::size_t index) const { return entries_[index]; }
    const Log_Entry& Back() const { return entries_.back(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    void Append(Log_Entry entry);
    void Clear();

    // The position just past the newest entry.
    std::uint64_t End_Position() const { return dropped_ + entries_.size(); }
    // Removes the entries from `position` on and gives them back, oldest first.
    std::vector<Log_Entry> Cut_From(std::uint64_t position);
    // Appends entries that Cut_From gave back.
    void Put_Back(std::vector<Log_Entry> entries);

    // Equal entries; how many were dropped before does not count.
    friend bool operator==(const Weather_Log& a, const Weather_Log& b) { return a.entries_ == b.entries_; }

private:
    std::deque<Log_Entry> entries_;
    std::uint64_t dropped_ = 0;
};

// Records the day that the state shows after an operation. A new day is
// always recorded. Any other operation is recorded only when it changed what
// an entry shows (the day, the season or terrain, a total or a word) from the
// newest entry: choosing the row that is already selected, OK in Edit Values
// (whose values reach the totals only later) or a second Apply adds nothing.
// The entry keeps `climate_id`, which does not count as a change. Gives
// whether an entry was added.
bool Record_Day(Weather_Log& log, const Model_State& state, Log_Cause cause, std::string_view climate_id = {});

inline constexpr int Max_Advance_Days = 3'650;

// Runs Next_Day `days` times (1 to Max_Advance_Days), recording every day
// as Next Day records it. Any other count runs nothing. Gives the number of
// days run.
int Advance_Days(Model_State& state, Weather_Log& log, int days);

} // namespace skyloom
