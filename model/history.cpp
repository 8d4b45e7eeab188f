// Undo and redo steps over the state and the weather log.
#include "model/history.h"

namespace skyloom {

// Run_Step drops a step when this gives true, so a field added to Model_State must be compared
// here too, or changes to it alone could not be undone.
bool Same_State(const Model_State& a, const Model_State& b)
{
    return a.Day_Count == b.Day_Count && a.Season_Mod == b.Season_Mod &&
           a.Terrain_Mod == b.Terrain_Mod && a.Change_In == b.Change_In &&
           a.Current_Value == b.Current_Value && a.Terrain_Table == b.Terrain_Table &&
           a.Season_Table == b.Season_Table && a.Season_Row == b.Season_Row &&
           a.Terrain_Row == b.Terrain_Row && a.Temp_SV == b.Temp_SV &&
           a.Precip_SV == b.Precip_SV && a.Wind_SV == b.Wind_SV && a.Temp_CV == b.Temp_CV &&
           a.Precip_CV == b.Precip_CV && a.Wind_CV == b.Wind_CV &&
           a.Temperature_Val == b.Temperature_Val &&
           a.Precipitation_Val == b.Precipitation_Val && a.Wind_Val == b.Wind_Val &&
           a.Random.Engine_State() == b.Random.Engine_State();
}

void History::Keep(Undo_Step step)
{
    // The limit is at least 1, so trimming from the front never removes the step just added.
    undo_.push_back(std::move(step));
    while (undo_.size() > limit_) undo_.pop_front();
}

void History::Push(std::string label, Model_State before, std::uint64_t log_position)
{
    // The redo steps followed from a state that the new operation has now replaced.
    redo_.clear();
    Keep({std::move(label), std::move(before), log_position});
}

std::string_view History::Undo_Label() const
{
    // The view points into the step's own label, so it must not be used after the step is removed.
    return undo_.empty() ? std::string_view{} : std::string_view{undo_.back().label};
}

std::string_view History::Redo_Label() const
{
    return redo_.empty() ? std::string_view{} : std::string_view{redo_.back().label};
}

bool History::Undo(Model_State& state, Weather_Log& log)
{
    if (undo_.empty()) return false;
    Undo_Step step = std::move(undo_.back());
    undo_.pop_back();
    // The current state moves into the redo step before it is overwritten. If the log ended at 10
    // before the operation and at 11 after it, the cut from 10 hands over that one entry.
    redo_.push_back({std::move(step.label), std::move(state), log.Cut_From(step.log_position)});
    state = std::move(step.before);
    return true;
}

bool History::Redo(Model_State& state, Weather_Log& log)
{
    if (redo_.empty()) return false;
    Redo_Step step = std::move(redo_.back());
    redo_.pop_back();
    // Uses Keep because Push would clear the remaining redo steps. The end position is read before
    // the entries go back, so that a later Undo cuts them again.
    Keep({std::move(step.label), std::move(state), log.End_Position()});
    log.Put_Back(std::move(step.log_entries));
    state = std::move(step.after);
    return true;
}

void History::Clear()
{
    undo_.clear();
    redo_.clear();
}

} // namespace skyloom
