// The campaign being played: the model state, its undo history, the weather
// log, the climate chosen last, and the file that keeps them. The windows
// show it and run operations on it; it tells them what each one changed, so
// that they write their controls from its signals alone. Qt Core only, so
// that a program without windows can keep a campaign the same way.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "campaign/campaign.h"
#include "campaign/campaign_lock.h"
#include "model/calendar.h"
#include "model/campaign_weather.h"
#include "model/climates.h"
#include "model/entries.h"
#include "model/history.h"
#include "model/state.h"
#include "model/weather_log.h"

namespace skyloom {

class Campaign_Keeper;

class Campaign_Document final : public QObject {
    Q_OBJECT

public:
    // What an operation changed, as the main window shows it.
    enum class Change {
        Started,   // the start or Restart: the day and all it rolled
        Rolled,    // one Next Day
        Advanced,  // several days at once
        Applied,   // the typed values taken
        Chosen,    // a season or a terrain: the totals
        Tables,    // the tables only, which the totals follow later
        Restored,  // undo, redo or an opened campaign: everything, the options too
    };
    Q_ENUM(Change)

    // Runs Start_Up and records its day as the log's first.
    explicit Campaign_Document(QObject* parent = nullptr);
    ~Campaign_Document() override;

    Model_State& State() { return state_; }
    const Model_State& State() const { return state_; }
    const Weather_Log& Log() const { return log_; }
    const History& Steps() const { return history_; }
    const std::optional<std::string>& Climate_Id() const { return climate_; }
    // The calendar and whether the season follows it.
    const Weather_Rules& Rules() const { return rules_; }
    // Units, named conditions and the copied line's totals.
    const Display_Choices& Display() const { return display_; }
    // "3 Frostmoon, Year 2" for a day of the campaign, or nothing without a
    // usable calendar.
    std::optional<std::string> Date_Of(int day) const;

    // What the windows hold beyond the model: it brings the state's entry
    // texts up to what the boxes show, and gives the Edit Values texts if
    // that window exists.
    void Set_Window_Part(std::function<std::optional<Table_Texts>(Model_State&)> window_part);
    // The campaign as the windows show it now.
    Campaign Snapshot();

    // Runs `operation` (which changes State()) as an undo step called
    // `label`; the day it leaves goes into the log as `cause`.
    template <typename Operation>
    void Run(std::string_view label, Log_Cause cause, Change change, Operation&& operation)
    {
        Model_State before = state_;
        const bool kept = Run_Step(history_, state_, log_, std::string(label),
                                   [&](Model_State& state, Weather_Log& log) {
                                       std::forward<Operation>(operation)();
                                       Record_Day(log, state, cause, Climate_Text());
                                   });
        After_Step(change, before, kept);
    }
    // One Next Day: under a calendar the season follows, the season step
    // due moves first, logged as a choice of it would be, in the same step.
    void Next_Day();
    // Each day recorded; false when `days` is out of range.
    bool Advance(int days);
    // Sets or removes the calendar; removing it stops following. When the
    // season follows, the step of today's date is selected as one undo step.
    void Set_Calendar(std::optional<Campaign_Calendar> calendar);
    // Turns following on or off; on needs a usable calendar, and selects
    // today's step as one undo step. Gives whether following is now on.
    bool Set_Season_Follows(bool follows);
    // The free drift or the steady climate, from the next day on.
    void Set_Drift(Drift_Mode drift);
    void Set_Display(const Display_Choices& display);
    // A season picked by hand: the step as an undo step, and following off.
    void Choose_Season(int row);
    // OK in Edit Values: gives the normalised texts.
    Table_Texts Commit_Edit_Values(const Table_Texts& texts);
    void Choose_Climate(const Climate& climate);
    // Each gives false and changes nothing when there is no step.
    bool Undo();
    bool Redo();
    // Puts an opened campaign in place of this one, with no history.
    void Replace(Campaign campaign);

    // The file the campaign is kept in; made when first asked for.
    Campaign_Keeper& Keeper();
    // Null until a file was first saved or opened.
    Campaign_Keeper* Keeper_Made() const { return keeper_.get(); }
    // The file being kept up to date, or empty.
    QString Path() const;
    // Before a file is opened or saved to be kept: its lock, or who holds
    // it. Nothing to take for the file kept now, whose lock is held.
    Campaign_Lock_Taking Lock_For(const QString& path) const;
    // Writes a change still waiting for the file.
    void Finish_Writing();

signals:
    // After each change of the state, with the state before it.
    void State_Changed(Campaign_Document::Change change, const Model_State& before);
    // The Edit Values tables as they are now, after an undo, a redo or an
    // opening changed them, or a climate was chosen.
    void Tables_Replaced(const Table_Texts& texts);
    // What Undo and Redo would do has changed.
    void Steps_Changed();
    // Days came or went at the log's end; or, Log_Replaced, a whole other log.
    void Log_Changed();
    void Log_Replaced();
    // The calendar or its following changed; `by_hand` when a season
    // picked by hand turned following off.
    void Rules_Changed(bool by_hand);
    // Units, named conditions or the copied line's totals changed.
    void Display_Changed();
    // The kept file, as Campaign_Keeper tells of it.
    void Write_Failed(const QString& reason);
    void Write_Recovered(const QString& path);
    void Changed_Elsewhere(const QString& path);
    void Saved(const QString& path, const std::optional<QString>& failure);

private:
    void After_Step(Change change, const Model_State& before, bool kept);
    // The id a log day records: the climate chosen last, or empty.
    std::string_view Climate_Text() const { return climate_ ? std::string_view(*climate_) : std::string_view(); }
    bool Walk(bool (History::*walk)(Model_State&, Weather_Log&));

    Model_State state_;
    Weather_Log log_;
    History history_;
    std::optional<std::string> climate_;
    Weather_Rules rules_;
    Display_Choices display_;
    std::function<std::optional<Table_Texts>(Model_State&)> window_part_;
    // Last, so that it goes first: it may still take a snapshot as it ends.
    std::unique_ptr<Campaign_Keeper> keeper_;
};

} // namespace skyloom
