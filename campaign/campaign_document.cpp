// The campaign's operations, and what each tells the windows.
#include "campaign/campaign_document.h"

#include "campaign/campaign_keeper.h"

#include <cstdint>
#include <limits>

#include "model/tables.h"

namespace skyloom {
namespace {

// One day played under the rules and recorded as `cause`, with the climate
// chosen last. A season step the calendar moves to is first selected and
// logged as a click on its option would be.
void Play_Recorded_Day(Model_State& state, Weather_Log& log, const Weather_Rules& rules, Log_Cause cause,
                       std::string_view climate_id)
{
    // Under such a calendar the date decides the season, so the step is settled before Play_Day
    // runs and the day is played in its new season.
    if (Follows_Calendar(rules)) {
        // The sum is an int, so it cannot overflow the 16-bit count: day 32,766 looks up 32,767,
        // and day 32,767 looks up itself again.
        const int next = state.Day_Count < std::numeric_limits<std::int16_t>::max() ? state.Day_Count + 1
                                                                                     : state.Day_Count;
        const int row = Season_Row_On(*rules.Calendar, next);
        // Only a real move adds the extra Choice record; a day within the same season leaves one
        // record.
        if (row != state.Season_Row) {
            Select_Season(state, row);
            Record_Day(log, state, Log_Cause::Choice, climate_id);
        }
    }
    Play_Day(state, rules);
    Record_Day(log, state, cause, climate_id);
}

// The row indexes the table unchecked, so callers must pass a valid one; a negative row would turn
// into a huge index.
std::string Season_Label(int row) { return std::string(Season_Names[static_cast<std::size_t>(row)].Name); }

} // namespace

Campaign_Document::Campaign_Document(QObject* parent) : QObject(parent)
{
    // The state must be filled before its day is recorded. No climate has been chosen yet, so this
    // first record carries an empty id.
    Start_Up(state_);
    Record_Day(log_, state_, Log_Cause::Start, Climate_Text());
}

// Defined here because the header only forward-declares Campaign_Keeper, and the unique_ptr needs
// the complete type to delete it.
Campaign_Document::~Campaign_Document() = default;

void Campaign_Document::Set_Window_Part(std::function<std::optional<Table_Texts>(Model_State&)> window_part)
{
    // The keeper's destructor may still take a snapshot, so whatever this function captures must
    // stay alive as long as the document, or an empty function must be set first.
    window_part_ = std::move(window_part);
}

Campaign Campaign_Document::Snapshot()
{
    // The boxes as typed are part of the campaign, as the next operation
    // would read them.
    std::optional<Table_Texts> edit_texts;
    // This call may write into state_, so it has to come before the copy below, or the file would
    // miss what was typed last.
    if (window_part_) edit_texts = window_part_(state_);
    // The values are matched to Campaign's fields by position, so a field added or moved there
    // must be added or moved here too.
    Campaign campaign{state_, log_, climate_, std::move(edit_texts), rules_.Calendar,
                      rules_.Season_Follows, rules_.Drift, display_};
    return campaign;
}

void Campaign_Document::After_Step(Change change, const Model_State& before, bool kept)
{
    emit State_Changed(change, before);
    if (kept) emit Steps_Changed();
    emit Log_Changed();
    // Changed only counts the change and starts a timer; the snapshot is taken later, so several
    // calls within one operation still make one write.
    if (keeper_) keeper_->Changed();
}

bool Campaign_Document::Advance(int days)
{
    if (days < 1 || days > Max_Advance_Days) return false;
    const Model_State before = state_;
    const std::string label = days == 1 ? std::string("Advance 1 Day") : "Advance " + std::to_string(days) + " Days";
    // Each day as one of an advance, under the same rules as Next Day: the
    // steady climate and the calendar included.
    const bool kept =
        Run_Step(history_, state_, log_, label, [this, days](Model_State& state, Weather_Log& log) {
            // All the days run inside one Run_Step: Advance(3) plays and records three days but
            // makes one undo step and one round of signals.
            for (int day = 0; day < days; ++day) {
                Play_Recorded_Day(state, log, rules_, Log_Cause::Advance, Climate_Text());
            }
        });
    After_Step(Change::Advanced, before, kept);
    return true;
}

void Campaign_Document::Next_Day()
{
    const Model_State before = state_;
    // Run is not used here because it records one day after its operation, while Play_Recorded_Day
    // does its own recording, twice when the season moves.
    const bool kept = Run_Step(history_, state_, log_, "Next Day", [this](Model_State& state, Weather_Log& log) {
        Play_Recorded_Day(state, log, rules_, Log_Cause::Next_Day, Climate_Text());
    });
    After_Step(Change::Rolled, before, kept);
}

std::optional<std::string> Campaign_Document::Date_Of(int day) const
{
    if (!rules_.Calendar || !Is_Usable(*rules_.Calendar)) return std::nullopt;
    return Format_Date(rules_.Calendar->Calendar, Date_On(*rules_.Calendar, day));
}

void Campaign_Document::Set_Calendar(std::optional<Campaign_Calendar> calendar)
{
    if (calendar == rules_.Calendar) return;
    rules_.Calendar = std::move(calendar);
    // Keeps the rule that the season never follows a calendar that is not there.
    if (!rules_.Calendar) rules_.Season_Follows = false;
    // Season_Due reads the rules, so they are set first. The history is handed only the state and
    // the log: undoing this step brings back the season, not the old calendar.
    if (const std::optional<int> row = Season_Due(state_, rules_)) {
        Run(Season_Label(*row), Log_Cause::Choice, Change::Chosen, [this] { Catch_Up_Season(state_, rules_); });
    }
    emit Rules_Changed(false);
    // Needed for when no season was due; otherwise Run has already told the keeper, and this call
    // finds its timer running.
    if (keeper_) keeper_->Changed();
}

bool Campaign_Document::Set_Season_Follows(bool follows)
{
    // The change is tried on a copy, so a refusal leaves the rules as they were and returns the
    // setting still in force.
    Weather_Rules wanted = rules_;
    wanted.Season_Follows = follows;
    if (follows && !Follows_Calendar(wanted)) return rules_.Season_Follows;
    if (wanted == rules_) return follows;
    rules_ = wanted;
    if (const std::optional<int> row = Season_Due(state_, rules_)) {
        Run(Season_Label(*row), Log_Cause::Choice, Change::Chosen, [this] { Catch_Up_Season(state_, rules_); });
    }
    emit Rules_Changed(false);
    if (keeper_) keeper_->Changed();
    return follows;
}

void Campaign_Document::Set_Drift(Drift_Mode drift)
{
    if (rules_.Drift == drift) return;
    rules_.Drift = drift;
    emit Rules_Changed(false);
    if (keeper_) keeper_->Changed();
}

void Campaign_Document::Set_Display(const Display_Choices& display)
{
    if (display_ == display) return;
    display_ = display;
    emit Display_Changed();
    if (keeper_) keeper_->Changed();
}

void Campaign_Document::Choose_Season(int row)
{
    Run(Season_Label(row), Log_Cause::Choice, Change::Chosen, [this, row] { Select_Season(state_, row); });
    // Run has already told the keeper of the season itself; the rest is only for a change of the
    // rules.
    if (!rules_.Season_Follows) return;
    rules_.Season_Follows = false;
    emit Rules_Changed(true);
    if (keeper_) keeper_->Changed();
}

Table_Texts Campaign_Document::Commit_Edit_Values(const Table_Texts& texts)
{
    Table_Texts normalised;
    // The operation fills the local by reference, which relies on Run having called it by the time
    // it returns.
    Run("Edit Values", Log_Cause::Tables, Change::Tables, [&] { normalised = Commit_Tables(state_, texts); });
    return normalised;
}

void Campaign_Document::Choose_Climate(const Climate& climate)
{
    const std::string name(climate.Name);
    Table_Texts texts;
    // Chosen before the step runs, so that a day it records is the new
    // climate's.
    climate_ = std::string(climate.Id);
    Run("Climate " + name, Log_Cause::Tables, Change::Tables, [&] { texts = Commit_Climate(state_, climate); });
    emit Tables_Replaced(texts);
    // The climate's id is written even when the tables were already its own.
    if (keeper_) keeper_->Changed();
}

bool Campaign_Document::Undo() { return Walk(&History::Undo); }

bool Campaign_Document::Redo() { return Walk(&History::Redo); }

// One step back or forward through the history.
bool Campaign_Document::Walk(bool (History::*walk)(Model_State&, Weather_Log&))
{
    const Model_State before = state_;
    const Table_Texts tables_before = Table_Cell_Texts(state_);
    // With no step to walk, this returns before any signal goes out or the keeper is told.
    if (!(history_.*walk)(state_, log_)) return false;
    emit State_Changed(Change::Restored, before);
    const Table_Texts tables_now = Table_Cell_Texts(state_);
    // A step that left the tables alone, such as a Next Day, also leaves the chosen climate alone.
    if (tables_now != tables_before) {
        emit Tables_Replaced(tables_now);
        // The climate chosen last is the one whose tables these are, if any.
        climate_.reset();
        if (const Climate* climate = Climate_Of(state_)) climate_ = std::string(climate->Id);
    }
    emit Steps_Changed();
    emit Log_Changed();
    if (keeper_) keeper_->Changed();
    return true;
}

void Campaign_Document::Replace(Campaign campaign)
{
    const Model_State before = state_;
    // Every part is put in place before the first signal, so that no slot sees a mix of two
    // campaigns. A change still waiting for the old file would be snapshotted from the new
    // campaign, so Finish_Writing has to come before this call.
    state_ = std::move(campaign.State);
    log_ = std::move(campaign.Log);
    climate_ = std::move(campaign.Climate);
    rules_.Calendar = std::move(campaign.Calendar);
    rules_.Season_Follows = campaign.Season_Follows;
    rules_.Drift = campaign.Drift;
    display_ = campaign.Display;
    history_.Clear();
    emit State_Changed(Change::Restored, before);
    // Boxes saved as typed win over texts made from the tables, so unfinished typing comes back.
    emit Tables_Replaced(campaign.Edit_Texts ? *campaign.Edit_Texts : Table_Cell_Texts(state_));
    emit Steps_Changed();
    emit Log_Replaced();
    emit Rules_Changed(false);
    emit Display_Changed();
}

Campaign_Keeper& Campaign_Document::Keeper()
{
    if (!keeper_) {
        // The keeper calls this from the document's side when it queues a job; its writer thread
        // works only on the finished copy.
        keeper_ = std::make_unique<Campaign_Keeper>([this] { return Snapshot(); });
        Campaign_Keeper* keeper = keeper_.get();
        connect(keeper, &Campaign_Keeper::Write_Failed, this, &Campaign_Document::Write_Failed);
        connect(keeper, &Campaign_Keeper::Write_Recovered, this,
                [this, keeper] { emit Write_Recovered(keeper->Path()); });
        connect(keeper, &Campaign_Keeper::Changed_Elsewhere, this, &Campaign_Document::Changed_Elsewhere);
        connect(keeper, &Campaign_Keeper::Saved, this, &Campaign_Document::Saved);
    }
    return *keeper_;
}

Campaign_Lock_Taking Campaign_Document::Lock_For(const QString& path) const
{
    // An empty result is enough here, as the keeper holds on to its present lock when it is given
    // none for the same file.
    if (keeper_ && keeper_->Keeps(path)) return {};
    return Take_Campaign_Lock(path);
}

QString Campaign_Document::Path() const { return keeper_ ? keeper_->Path() : QString(); }

void Campaign_Document::Finish_Writing()
{
    // This blocks until the writer thread has nothing waiting and nothing in hand.
    if (keeper_) keeper_->Finish();
}

} // namespace skyloom
