// Campaigns for the tests, the benchmark and the fuzzer's seeds: played as a
// user plays, day by day with a new season step every 30 days, so that the
// log holds every kind of day.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "campaign/campaign.h"
#include "model/entries.h"
#include "model/state.h"
#include "model/weather_log.h"

namespace skyloom::testing {

inline Campaign Sample_Campaign(std::uint64_t seed, int days)
{
    Campaign campaign;
    Model_State& state = campaign.State;
    Weather_Log& log = campaign.Log;
    Start_Up(state);
    state.Random.Seed(seed);
    Restart(state);  // countdowns from the seed, not from the clock
    Record_Day(log, state, Log_Cause::Start);
    state.Temp_SV = "25";
    Apply(state);
    Record_Day(log, state, Log_Cause::Apply);
    for (int day = 0, block = 0; day < days; day += 30, ++block) {
        Select_Season(state, block % 12);
        Record_Day(log, state, Log_Cause::Choice);
        if (block % 3 == 0) {
            Select_Terrain(state, (block / 3) % 10);
            Record_Day(log, state, Log_Cause::Choice);
        }
        Advance_Days(state, log, std::min(30, days - day));
    }
    // A typed text that was never applied, as a box may hold at any time.
    state.Wind_SV = "12abc";
    Table_Texts texts = Table_Cell_Texts(state);
    texts[5] = " 7.5x";
    campaign.Edit_Texts = texts;
    campaign.Climate = "temperate";
    return campaign;
}

} // namespace skyloom::testing
