// Tests of the weather log, advancing several days, and undo and redo over
// sequences of operations, checked against full copies of every step.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/entries.h"
#include "model/history.h"
#include "model/numbers.h"
#include "model/state.h"
#include "model/weather_log.h"

namespace skyloom {
namespace {

// The seed is set after Start_Up, so random draws from here on repeat from run to run, while
// whatever Start_Up set before stays as it is. Tests that compare two runs therefore copy one
// seeded state instead of calling this twice.
Model_State Seeded(std::uint64_t seed)
{
    Model_State state;
    Start_Up(state);
    state.Random.Seed(seed);
    return state;
}

// The operations a window runs, each as one undoable step that records the
// day it leaves, as the window does.
void Do_Operation(History& history, Model_State& state, Weather_Log& log, std::string_view op)
{
    // Binds history, state and log once, so that each branch gives only a label and the work. The
    // work gets state and log as parameters from Run_Step and captures neither.
    const auto step = [&](std::string label, auto operation) {
        Run_Step(history, state, log, std::move(label), operation);
    };
    if (op == "Next Day") {
        step("Next Day", [](Model_State& s, Weather_Log& l) {
            Next_Day(s);
            Record_Day(l, s, Log_Cause::Next_Day);
        });
    } else if (op == "Advance 7 Days") {
        // No Record_Day follows here, because Advance_Days writes its days into the log itself;
        // one more call would record the last day twice.
        step("Advance 7 Days", [](Model_State& s, Weather_Log& l) { Advance_Days(s, l, 7); });
    } else if (op == "Apply") {
        step("Apply", [](Model_State& s, Weather_Log& l) {
            Apply(s);
            Record_Day(l, s, Log_Cause::Apply);
        });
    } else if (op == "Restart") {
        step("Restart", [](Model_State& s, Weather_Log& l) {
            Restart(s);
            Record_Day(l, s, Log_Cause::Restart);
        });
    } else if (op.starts_with("Season ")) {
        // "Season " is seven characters long, so "Season 4" leaves "4". The row then indexes
        // Season_Names without a range check, so a case must name a row that exists.
        const int row = std::stoi(std::string(op.substr(7)));
        // The step is labelled with the name of the row, not with the text of the operation:
        // "Terrain 7" below shows up as "Dunes".
        step(std::string(Season_Names[static_cast<std::size_t>(row)].Name), [row](Model_State& s, Weather_Log& l) {
            Select_Season(s, row);
            Record_Day(l, s, Log_Cause::Choice);
        });
    } else if (op.starts_with("Terrain ")) {
        const int row = std::stoi(std::string(op.substr(8)));
        step(std::string(Terrain_Names[static_cast<std::size_t>(row)].Name), [row](Model_State& s, Weather_Log& l) {
            Select_Terrain(s, row);
            Record_Day(l, s, Log_Cause::Choice);
        });
    } else if (op == "OK in Edit Values") {
        step("OK in Edit Values", [](Model_State& s, Weather_Log& l) {
            Table_Texts texts = Table_Cell_Texts(s);
            // Every cell gets the same text, so the tables surely differ from those of Start_Up
            // and the commit counts as a step.
            for (std::string& text : texts) text = "7";
            Commit_Tables(s, texts);
            // Adds no entry when only the tables changed, since the totals shown stay until the
            // next Apply. The call is still made because the log decides that, not the caller.
            Record_Day(l, s, Log_Cause::Tables);
        });
    } else if (op == "type 25") {
        state.Temp_SV = "25";  // typing is no step: the next operation takes it along
    } else {
        // Not fatal: the sequence runs on, and a misspelt operation is reported under the trace of
        // its name.
        ADD_FAILURE() << "unknown operation " << op;
    }
}

// ---- Undo and redo over sequences ---------------------------------------

struct Sequence_Case {
    std::string_view name;
    std::vector<std::string_view> ops;  // "undo" and "redo" walk the history
    std::size_t log_size;               // entries after the last op, the start entry included
    std::string_view undo_label;
    std::string_view redo_label;
    std::size_t undo_steps;
    std::size_t redo_steps;
};

// Log sizes count the start entry. In the last case the log grows 1, 2, 3, 10, 11 over the first
// four operations; three undos lead back to 2, two redos to 10, one undo to 3 and two redos to 11.
// A step and a log entry are separate things: Restart straight after the start keeps a step but
// adds no entry, as the state changes and what is shown does not.
const Sequence_Case Sequences[] = {
    {"next_day_then_undo_leaves_the_start", {"Next Day", "undo"}, 1, "", "Next Day", 0, 1},
    {"undo_then_redo_gives_the_day_back", {"Next Day", "undo", "redo"}, 2, "Next Day", "", 1, 0},
    {"advance_is_one_step_of_seven_days", {"Advance 7 Days"}, 8, "Advance 7 Days", "", 1, 0},
    {"advance_undone_cuts_seven_days", {"Next Day", "Advance 7 Days", "undo"}, 2, "Next Day", "Advance 7 Days", 1, 1},
    {"a_new_operation_after_undo_drops_redo", {"Next Day", "Next Day", "undo", "undo", "Restart"}, 1, "Restart", "", 1, 0},
    {"redo_after_new_operation_does_nothing", {"Next Day", "undo", "Advance 7 Days", "redo"}, 8, "Advance 7 Days", "", 1, 0},
    {"a_choice_is_labelled_with_its_row", {"Season 4", "Terrain 7"}, 3, "Dunes", "", 2, 0},
    {"choosing_the_selected_row_keeps_no_step", {"Season 0", "Terrain 0"}, 1, "", "", 0, 0},
    {"ok_in_edit_values_is_a_step_without_a_log_day", {"OK in Edit Values"}, 1, "OK in Edit Values", "", 1, 0},
    {"apply_after_edit_values_shows_the_new_totals", {"OK in Edit Values", "Apply"}, 2, "Apply", "", 2, 0},
    {"apply_that_changes_nothing_keeps_no_step", {"Next Day", "Apply"}, 2, "Next Day", "", 1, 0},
    {"typed_text_is_taken_back_with_the_apply", {"type 25", "Apply", "undo"}, 1, "", "Apply", 0, 1},
    {"restart_after_a_day_is_a_step", {"Next Day", "Restart"}, 3, "Restart", "", 2, 0},
    {"walk_back_and_forth",
     {"Next Day", "Season 5", "Advance 7 Days", "Restart", "undo", "undo", "undo", "redo", "redo", "undo", "redo", "redo"},
     11, "Restart", "", 4, 0},
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the case.
void PrintTo(const Sequence_Case& c, std::ostream* out) { *out << c.name; }

class Sequence : public ::testing::TestWithParam<Sequence_Case> {};

TEST_P(Sequence, Follows_full_copies_of_every_step)
{
    const Sequence_Case& c = GetParam();
    Model_State state = Seeded(7);
    Weather_Log log;
    // Recorded outside the history, so no undo can remove it and the log never falls below one
    // entry here.
    Record_Day(log, state, Log_Cause::Start);
    History history;

    // The reference: a whole copy of state and log after every kept step.
    std::vector<std::pair<Model_State, Weather_Log>> timeline{{state, log}};
    // Index of the present in the timeline. Copies before it can be reached by undo, copies after
    // it by redo.
    std::size_t now = 0;
    for (std::string_view op : c.ops) {
        SCOPED_TRACE(std::string(op));
        if (op == "undo" || op == "redo") {
            const bool undo = op == "undo";
            const bool moved = undo ? history.Undo(state, log) : history.Redo(state, log);
            // Worked out from the reference alone: with three copies and now at 2, undo can move
            // and redo cannot.
            const bool can_move = undo ? now > 0 : now + 1 < timeline.size();
            ASSERT_EQ(moved, can_move);
            if (moved) now = undo ? now - 1 : now + 1;
        } else {
            // A kept step is noticed by the count going up. This holds only below the history's
            // limit, where a new step pushes out an old one and the count stands still; the
            // sequences must stay shorter than that.
            const std::size_t steps = history.Undo_Steps();
            Do_Operation(history, state, log, op);
            if (history.Undo_Steps() != steps) {
                // A new step ends the redo branch. With three copies and now at 0, the timeline
                // shrinks to one copy and the new one lands at index 1.
                timeline.resize(now + 1);
                timeline.emplace_back(state, log);
                ++now;
            }
            // Typing changes the state without a step, so the present copy is brought up to date
            // in place. Undoing a later Apply is then compared with the state that already holds
            // the typed text.
            if (op == "type 25") timeline[now].first = state;
        }
        // Compared after every operation, so a wrong state in the middle of a walk is caught even
        // if later steps would hide it.
        EXPECT_TRUE(Same_State(state, timeline[now].first));
        EXPECT_TRUE(log == timeline[now].second);
    }
    EXPECT_EQ(log.Size(), c.log_size);
    EXPECT_EQ(history.Undo_Label(), c.undo_label);
    EXPECT_EQ(history.Redo_Label(), c.redo_label);
    EXPECT_EQ(history.Undo_Steps(), c.undo_steps);
    EXPECT_EQ(history.Redo_Steps(), c.redo_steps);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Undo_redo, Sequence, ::testing::ValuesIn(Sequences),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(History, Keeps_the_last_hundred_steps)
{
    Model_State state = Seeded(11);
    Weather_Log log;
    History history;
    // before[n] is the state after n days, taken before day n + 1 runs.
    std::vector<Model_State> before;
    for (int day = 0; day < 150; ++day) {
        before.push_back(state);
        Do_Operation(history, state, log, "Next Day");
    }
    EXPECT_EQ(history.Undo_Steps(), History::Default_Limit);
    // Of 150 steps the oldest 50 are gone, so a hundred undos end at day 50 and the next one must
    // refuse.
    for (std::size_t step = 0; step < History::Default_Limit; ++step) ASSERT_TRUE(history.Undo(state, log));
    EXPECT_FALSE(history.Undo(state, log));
    EXPECT_TRUE(Same_State(state, before[50]));
    EXPECT_EQ(state.Day_Count, 50);
    // The entries of days 1 to 50 stay in the log although their steps have been dropped: undo
    // cuts only what its own steps added.
    EXPECT_EQ(log.Size(), 50u);
    for (std::size_t step = 0; step < History::Default_Limit; ++step) ASSERT_TRUE(history.Redo(state, log));
    EXPECT_EQ(state.Day_Count, 150);
    EXPECT_EQ(log.Size(), 150u);
    EXPECT_EQ(log.Back().Day, 150);
}

TEST(History, Undo_and_redo_with_nothing_to_do_change_nothing)
{
    Model_State state = Seeded(3);
    const Model_State start = state;
    Weather_Log log;
    History history;
    EXPECT_FALSE(history.Undo(state, log));
    EXPECT_FALSE(history.Redo(state, log));
    EXPECT_TRUE(Same_State(state, start));
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(history.Undo_Label(), "");
}

// ---- Why a day is there ---------------------------------------------------

// A choice is told by the row it moved from the entry before it; a tables
// entry by the climate it brought.
TEST(Reason_Of, Tells_each_cause_and_what_a_choice_moved)
{
    // Fills the cause, the two rows and the climate; the other fields keep their defaults.
    const auto day = [](Log_Cause cause, int season, int terrain, std::string climate) {
        Log_Entry entry;
        entry.Cause = cause;
        entry.Season_Row = season;
        entry.Terrain_Row = terrain;
        entry.Climate_Id = std::move(climate);
        return entry;
    };
    // The entry the cases are measured against. Season 3 with terrain 5 moved the season alone and
    // gives Season; season 3 with terrain 4 moved both, so neither can be named and the reason
    // stays Choice. Tables under "desert" give Climate, while an empty climate or a missing
    // previous entry gives Edit_Values.
    const Log_Entry before = day(Log_Cause::Next_Day, 2, 5, "temperate");
    const struct Case {
        const char* name;
        Log_Entry entry;
        const Log_Entry* previous;
        Log_Reason want;
    } cases[] = {
        {"start", day(Log_Cause::Start, 0, 0, ""), nullptr, Log_Reason::Start},
        {"next day", day(Log_Cause::Next_Day, 2, 5, "temperate"), &before, Log_Reason::Next_Day},
        {"advance", day(Log_Cause::Advance, 2, 5, "temperate"), &before, Log_Reason::Advance},
        {"restart", day(Log_Cause::Restart, 2, 5, ""), &before, Log_Reason::Restart},
        {"apply", day(Log_Cause::Apply, 2, 5, ""), &before, Log_Reason::Apply},
        {"a new season", day(Log_Cause::Choice, 3, 5, "temperate"), &before, Log_Reason::Season},
        {"a new terrain", day(Log_Cause::Choice, 2, 0, "temperate"), &before, Log_Reason::Terrain},
        {"the same rows under new tables", day(Log_Cause::Choice, 2, 5, "temperate"), &before, Log_Reason::Choice},
        {"both rows moved", day(Log_Cause::Choice, 3, 4, "temperate"), &before, Log_Reason::Choice},
        {"a choice with nothing before it", day(Log_Cause::Choice, 3, 5, ""), nullptr, Log_Reason::Choice},
        {"tables of the same climate", day(Log_Cause::Tables, 2, 5, "temperate"), &before, Log_Reason::Edit_Values},
        {"tables of another climate", day(Log_Cause::Tables, 2, 5, "desert"), &before, Log_Reason::Climate},
        {"tables of no climate", day(Log_Cause::Tables, 2, 5, ""), &before, Log_Reason::Edit_Values},
        {"tables with nothing before them", day(Log_Cause::Tables, 2, 5, "desert"), nullptr,
         Log_Reason::Edit_Values},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reason_Of(c.entry, c.previous), c.want);
    }
}

// The climate is kept with the day and counts for nothing else: a day the
// same but for its climate is not recorded again.
TEST(Weather_log, Keeps_the_climate_without_counting_it_as_a_change)
{
    Model_State state = Seeded(3);
    Weather_Log log;
    EXPECT_TRUE(Record_Day(log, state, Log_Cause::Start, "arctic"));
    EXPECT_EQ(log.Back().Climate_Id, "arctic");
    // Nothing shown has changed since the start entry, so a new climate alone does not add a day,
    // and "arctic" stays in the log.
    EXPECT_FALSE(Record_Day(log, state, Log_Cause::Apply, "desert"));
    Next_Day(state);
    // With the climate left out the entry holds an empty one; it is not carried over from the day
    // before.
    EXPECT_TRUE(Record_Day(log, state, Log_Cause::Advance));
    EXPECT_EQ(log.Back().Climate_Id, "");
    EXPECT_TRUE(Record_Day(log, state, Log_Cause::Advance)) << "a day of an advance is always recorded";
}

// ---- Advancing ----------------------------------------------------------

TEST(Advance, Days_are_the_same_as_as_many_next_days)
{
    // The longest run is still far shorter than the log's limit, so no day is dropped and the size
    // equals the number of days.
    for (int days : {1, 7, 365, Max_Advance_Days}) {
        SCOPED_TRACE(days);
        Model_State advanced = Seeded(99);
        // A copy, so both runs start from the same random generator and countdowns and draw the
        // same numbers.
        Model_State stepped = advanced;
        Weather_Log advanced_log, stepped_log;
        EXPECT_EQ(Advance_Days(advanced, advanced_log, days), days);
        for (int day = 0; day < days; ++day) {
            Next_Day(stepped);
            Record_Day(stepped_log, stepped, Log_Cause::Next_Day);
        }
        EXPECT_TRUE(Same_State(advanced, stepped));
        EXPECT_TRUE(advanced_log == stepped_log);
        EXPECT_EQ(advanced_log.Size(), static_cast<std::size_t>(days));
        EXPECT_EQ(advanced_log.Back().Day, days);
    }
}

TEST(Advance, A_count_outside_one_to_3650_runs_nothing)
{
    // A count out of range is refused as a whole, not cut down to the nearest allowed one: 3651
    // runs no day, not 3650.
    for (int days : {0, -1, Max_Advance_Days + 1}) {
        SCOPED_TRACE(days);
        Model_State state = Seeded(5);
        const Model_State start = state;
        Weather_Log log;
        EXPECT_EQ(Advance_Days(state, log, days), 0);
        EXPECT_TRUE(Same_State(state, start));
        EXPECT_TRUE(log.Empty());
    }
}

// ---- Recording ----------------------------------------------------------

struct Record_Case {
    std::string_view name;
    // Plain function pointers, so the lambdas in the table must not capture anything.
    void (*prepare)(Model_State&);  // run and recorded before `change`
    void (*change)(Model_State&);
    Log_Cause cause;
    // Whether recording after `change` adds an entry; the entry recorded after `prepare` does not
    // count.
    bool adds;
};

void Nothing(Model_State&) {}

const Record_Case Records[] = {
    {"next_day_always_adds", Nothing, [](Model_State& s) { Next_Day(s); }, Log_Cause::Next_Day, true},
    {"next_day_past_the_last_counted_day_still_adds",
     [](Model_State& s) {
         // The prepared day already runs from this count, so the day under test is a further one,
         // and the log must grow even then.
         s.Day_Count = 32767;
         s.Change_In = {50, 50, 50};
         Next_Day(s);
     },
     [](Model_State& s) { Next_Day(s); }, Log_Cause::Next_Day, true},
    {"a_choice_that_changes_the_totals_adds", Nothing, [](Model_State& s) { Select_Season(s, 7); },
     Log_Cause::Choice, true},
    {"the_selected_row_again_adds_nothing", Nothing, [](Model_State& s) { Select_Terrain(s, s.Terrain_Row); },
     Log_Cause::Choice, false},
    {"a_terrain_of_equal_modifiers_still_shows_a_new_terrain",
     [](Model_State& s) { Select_Terrain(s, 4); },  // Plains: all zeros, as Hills
     [](Model_State& s) { Select_Terrain(s, 2); }, Log_Cause::Choice, true},
    {"edit_values_ok_adds_nothing", Nothing,
     [](Model_State& s) {
         Table_Texts texts = Table_Cell_Texts(s);
         texts[0] = "50";
         // Commits the tables without an Apply, so the totals shown stay as they were and there is
         // nothing to record.
         Commit_Tables(s, texts);
     },
     Log_Cause::Tables, false},
    {"apply_that_changes_a_word_adds", Nothing, [](Model_State& s) { Apply(s); }, Log_Cause::Apply, true},
    {"a_second_apply_adds_nothing", [](Model_State& s) { Apply(s); }, [](Model_State& s) { Apply(s); },
     Log_Cause::Apply, false},
    {"restart_that_shows_the_same_adds_nothing", Nothing, [](Model_State& s) { Restart(s); },
     Log_Cause::Restart, false},
    {"restart_after_a_day_adds", [](Model_State& s) { Next_Day(s); }, [](Model_State& s) { Restart(s); },
     Log_Cause::Restart, true},
};

void PrintTo(const Record_Case& c, std::ostream* out) { *out << c.name; }

class Record : public ::testing::TestWithParam<Record_Case> {};

TEST_P(Record, Adds_a_day_only_when_what_is_shown_changed)
{
    const Record_Case& c = GetParam();
    Model_State state = Seeded(21);
    Weather_Log log;
    Record_Day(log, state, Log_Cause::Start);
    c.prepare(state);
    Record_Day(log, state, c.cause);
    // Taken after the second recording, which may itself add an entry even when `prepare` does
    // nothing, as with the cause Next_Day.
    const std::size_t size = log.Size();
    c.change(state);
    EXPECT_EQ(Record_Day(log, state, c.cause), c.adds);
    EXPECT_EQ(log.Size(), size + (c.adds ? 1 : 0));
    // Holds whether or not an entry was added: the last entry must match what the state shows now.
    // Its own cause is passed in because a refused recording leaves an older entry, with an older
    // cause, at the end.
    EXPECT_EQ(log.Back(), Entry_Of(state, log.Back().Cause));
    if (c.adds) {
        EXPECT_EQ(log.Back().Cause, c.cause);
    }
}

INSTANTIATE_TEST_SUITE_P(Weather_log, Record, ::testing::ValuesIn(Records),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(Weather_log, Entry_holds_what_the_main_window_shows)
{
    Model_State state = Seeded(4);
    // Start_Up selects row 0 in both lists, so row 1 tells a copied row from a field left at zero.
    Select_Season(state, 1);
    Select_Terrain(state, 1);
    Next_Day(state);
    const Log_Entry entry = Entry_Of(state, Log_Cause::Next_Day);
    EXPECT_EQ(entry.Day, 1);
    EXPECT_EQ(entry.Season_Row, 1);
    EXPECT_EQ(entry.Terrain_Row, 1);
    EXPECT_EQ(entry.Modified, Modified(state));
    EXPECT_EQ(entry.Temperature_Val, state.Temperature_Val);
    EXPECT_EQ(entry.Precipitation_Val, state.Precipitation_Val);
    EXPECT_EQ(entry.Wind_Val, state.Wind_Val);
    // Makes sure the texts compared above do not agree merely because both still hold the dashes.
    EXPECT_NE(entry.Temperature_Val, "---");
}

// A log past its limit drops its oldest days; undo across the drop still
// cuts exactly the days of the step, and redo puts them back.
TEST(Weather_log, Keeps_the_newest_days_past_its_limit)
{
    Model_State state = Seeded(8);
    Weather_Log log;
    History history;
    const std::size_t limit = Weather_Log::Max_Entries;
    // Filled without the history, which spares it thousands of steps, and two short of the limit,
    // so that the advance of seven overflows by five.
    for (std::size_t day = 0; day < limit - 2; ++day) {
        Next_Day(state);
        Record_Day(log, state, Log_Cause::Next_Day);
    }
    const Log_Entry newest_before = log.Back();
    Do_Operation(history, state, log, "Advance 7 Days");
    const Log_Entry newest_after = log.Back();
    EXPECT_EQ(log.Size(), limit);
    // The end position counts dropped entries too: limit - 2 + 7 = limit + 5, though only limit
    // entries are held. This lets a step find its own days after the front of the log has moved.
    EXPECT_EQ(log.End_Position(), limit + 5);
    EXPECT_EQ(log[0].Day, 6);  // days 1 to 5 were dropped
    ASSERT_TRUE(history.Undo(state, log));
    // Undo removes the seven new days but does not bring back the five dropped ones: days 6 to
    // limit - 2 remain, which is limit - 7 entries.
    EXPECT_EQ(log.Size(), limit - 7);
    EXPECT_EQ(log.Back(), newest_before);
    ASSERT_TRUE(history.Redo(state, log));
    // The seven days fit exactly into the room that undo left, so redo drops nothing further.
    EXPECT_EQ(log.Size(), limit);
    EXPECT_EQ(log.Back(), newest_after);
}

} // namespace
} // namespace skyloom
