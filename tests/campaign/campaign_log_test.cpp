// The campaign's log as its operations leave it: why each day is there, the
// climate it was recorded under, and what undo leaves of it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "campaign/campaign_document.h"
#include "model/climates.h"
#include "model/state.h"
#include "model/tables.h"
#include "model/weather_log.h"

namespace skyloom {
namespace {

// A campaign whose dice are seeded, so that two of them play alike.
void Seed(Campaign_Document& document, std::uint64_t seed)
{
    document.State().Random.Seed(seed);
    Restart(document.State());
}

void Choose_Terrain(Campaign_Document& document, int row)
{
    document.Run(Terrain_Names[static_cast<std::size_t>(row)].Name, Log_Cause::Choice,
                 Campaign_Document::Change::Chosen, [&] { Select_Terrain(document.State(), row); });
}

std::vector<Log_Reason> Reasons_From(const Weather_Log& log, std::size_t from)
{
    std::vector<Log_Reason> reasons;
    for (std::size_t i = from; i < log.Size(); ++i) reasons.push_back(Reason_Of(log[i], i > 0 ? &log[i - 1] : nullptr));
    return reasons;
}

// Each operation the windows run, and what it leaves at the log's end.
TEST(Campaign_Log, Each_operation_says_why_its_days_are_there)
{
    using R = Log_Reason;
    const struct Case {
        const char* name;
        void (*operation)(Campaign_Document&);
        std::vector<Log_Reason> added;
    } cases[] = {
        {"Next Day", [](Campaign_Document& d) { d.Next_Day(); }, {R::Next_Day}},
        {"Advance 3 Days", [](Campaign_Document& d) { d.Advance(3); }, {R::Advance, R::Advance, R::Advance}},
        {"Advance 1 Day", [](Campaign_Document& d) { d.Advance(1); }, {R::Advance}},
        {"a season", [](Campaign_Document& d) { d.Choose_Season(4); }, {R::Season}},
        {"a terrain", [](Campaign_Document& d) { Choose_Terrain(d, 6); }, {R::Terrain}},
        {"Apply of a new value",
         [](Campaign_Document& d) {
             d.State().Temp_SV = "40";
             d.Run("Apply", Log_Cause::Apply, Campaign_Document::Change::Applied, [&] { Apply(d.State()); });
         },
         {R::Apply}},
        {"Restart after a day",
         [](Campaign_Document& d) {
             d.Next_Day();
             d.Run("Restart", Log_Cause::Restart, Campaign_Document::Change::Started, [&] { Restart(d.State()); });
         },
         {R::Next_Day, R::Restart}},
        // OK in Edit Values changes only the tables: nothing shows, so no day.
        {"OK in Edit Values", [](Campaign_Document& d) { d.Commit_Edit_Values(Climate_Texts(Climates()[2])); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Campaign_Document document;
        Seed(document, 17);
        const std::size_t before = document.Log().Size();
        ASSERT_EQ(Reasons_From(document.Log(), 0), std::vector<Log_Reason>{R::Start});
        c.operation(document);
        EXPECT_EQ(Reasons_From(document.Log(), before), c.added);
    }
}

// Undo takes the step's days out of the log rather than adding a day that
// says so; redo puts the same days back, their causes with them.
TEST(Campaign_Log, Undo_takes_the_days_back_and_redo_returns_them_as_they_were)
{
    Campaign_Document document;
    Seed(document, 23);
    document.Next_Day();
    const Weather_Log before = document.Log();
    document.Advance(5);
    const Weather_Log advanced = document.Log();
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(document.Log() == before);
    ASSERT_TRUE(document.Redo());
    EXPECT_TRUE(document.Log() == advanced);
    EXPECT_EQ(document.Log().Back().Cause, Log_Cause::Advance);
}

// Each day keeps the climate chosen last when it was recorded, and only
// that: days before a choice keep none, an undo of the choice brings back
// the climate whose tables are in force again.
TEST(Campaign_Log, Days_keep_the_climate_chosen_last)
{
    const Climate& desert = *Find_Climate("desert");
    const Climate& arctic = *Find_Climate("arctic");
    Campaign_Document document;
    Seed(document, 29);
    document.Next_Day();
    EXPECT_EQ(document.Log().Back().Climate_Id, "");
    document.Choose_Climate(desert);
    document.Next_Day();
    document.Advance(2);
    for (std::size_t i = document.Log().Size() - 3; i < document.Log().Size(); ++i) {
        EXPECT_EQ(document.Log()[i].Climate_Id, "desert") << "entry " << i;
    }
    document.Choose_Climate(arctic);
    // The totals take the climate's tables at the next choice: that day is
    // the climate's own, and reads as one.
    document.Choose_Season(3);
    EXPECT_EQ(document.Log().Back().Climate_Id, "arctic");
    EXPECT_EQ(Reason_Of(document.Log().Back(), &document.Log()[document.Log().Size() - 2]), Log_Reason::Season);
    ASSERT_TRUE(document.Undo());  // the season
    ASSERT_TRUE(document.Undo());  // the arctic tables
    document.Next_Day();
    EXPECT_EQ(document.Log().Back().Climate_Id, "desert");
}

// Advance plays each day as Next Day does under the campaign's rules, the
// steady climate too; only the cause differs.
TEST(Campaign_Log, Advance_plays_the_days_Next_Day_plays)
{
    for (const Drift_Mode drift : {Drift_Mode::Free, Drift_Mode::Steady}) {
        SCOPED_TRACE(drift == Drift_Mode::Steady ? "steady" : "free");
        Campaign_Document advanced;
        Seed(advanced, 31);
        advanced.Choose_Climate(*Find_Climate("temperate"));
        advanced.Set_Drift(drift);
        Campaign_Document stepped;
        stepped.Choose_Climate(*Find_Climate("temperate"));
        stepped.Set_Drift(drift);
        stepped.State() = advanced.State();
        const std::size_t start = advanced.Log().Size();
        const std::size_t stepped_start = stepped.Log().Size();

        ASSERT_TRUE(advanced.Advance(200));
        for (int day = 0; day < 200; ++day) stepped.Next_Day();

        EXPECT_TRUE(Same_State(advanced.State(), stepped.State()));
        ASSERT_EQ(advanced.Log().Size() - start, stepped.Log().Size() - stepped_start);
        for (std::size_t i = 0; i < 200; ++i) {
            Log_Entry day = advanced.Log()[start + i];
            EXPECT_EQ(day.Cause, Log_Cause::Advance);
            day.Cause = Log_Cause::Next_Day;
            ASSERT_EQ(day, stepped.Log()[stepped_start + i]) << "day " << i + 1;
        }
    }
}

} // namespace
} // namespace skyloom
