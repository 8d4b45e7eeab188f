// Undo and redo over whole operations: the state before each step, with a
// label saying what the step did ("Next Day", "Apply", "Winter (2)"), and
// the weather log following the state back and forth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/state.h"
#include "model/weather_log.h"

namespace skyloom {

// Every field equal, the random source's engine included. A script of
// draws, which only tests set, and its count of draws taken do not count.
bool Same_State(const Model_State& a, const Model_State& b);

// A step keeps a whole Model_State (about a kilobyte) but of the log only
// its length: operations only ever append to the log, so going back is
// cutting it, and the cut entries travel with the redo step. A step thus
// costs the same whether the log holds ten days or ten years.
class History {
public:
    static constexpr std::size_t Default_Limit = 100;

    explicit History(std::size_t limit = Default_Limit) : limit_(limit < 1 ? 1 : limit) {}

    // Keeps `before`, the state an operation started from, and the log's
    // end position then, as the newest undo step; drops every redo step and,
    // past the limit, the oldest undo step.
    void Push(std::string label, Model_State before, std::uint64_t log_position);

    bool Can_Undo() const { return !undo_.empty(); }
    bool Can_Redo() const { return !redo_.empty(); }
    // What Undo and Redo would take back or do again; empty when nothing.
    std::string_view Undo_Label() const;
    std::string_view Redo_Label() const;
    std::size_t Undo_Steps() const { return undo_.size(); }
    std::size_t Redo_Steps() const { return redo_.size(); }

    // Each gives false and changes nothing when there is no step.
    bool Undo(Model_State& state, Weather_Log& log);
    bool Redo(Model_State& state, Weather_Log& log);

    void Clear();

private:
    struct Undo_Step {
        std::string label;
        Model_State before;
        std::uint64_t log_position;
    };
    struct Redo_Step {
        std::string label;
        Model_State after;
        std::vector<Log_Entry> log_entries;
    };

    void Keep(Undo_Step step);

    std::size_t limit_;
    std::deque<Undo_Step> undo_;   // oldest first
    std::vector<Redo_Step> redo_;  // the next to redo last
};

// Runs `operation(state, log)` as one step that Undo takes back. The
// operation itself records in the log what it showed. A step that changed
// neither the state nor the log is not kept. Gives whether it was kept.
template <typename Operation>
bool Run_Step(History& history, Model_State& state, Weather_Log& log, std::string label,
              Operation&& operation)
{
    Model_State before = state;
    const std::uint64_t log_position = log.End_Position();
    std::forward<Operation>(operation)(state, log);
    if (log.End_Position() == log_position && Same_State(before, state)) return false;
    history.Push(std::move(label), std::move(before), log_position);
    return true;
}

} // namespace skyloom
