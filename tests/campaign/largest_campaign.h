// The largest campaign the program can hold, in every part at once: the
// longest day count, totals and words, a full log, and every box text at
// its longest, made of a character that JSON escapes, and every log day
// under the longest climate id. The tests, the
// low-memory helper and the benchmark of opening all use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "campaign/campaign.h"
#include "campaign/campaign_file.h"
#include "model/entries.h"
#include "model/state.h"
#include "model/weather_log.h"

namespace skyloom::testing {

inline Campaign Largest_Campaign()
{
    Campaign big;
    Model_State& state = big.State;
    Start_Up(state);
    state.Day_Count = 32767;
    const std::int64_t low = -Current_Value_Bound(state.Day_Count);
    state.Current_Value = {low, low, -32768};
    state.Season_Mod = state.Terrain_Mod = {-100, -100, -100};
    state.Season_Row = 11;
    state.Terrain_Row = 9;
    const std::string longest(static_cast<std::size_t>(Max_Text_Length), '\x01');  // escaped as \u0001
    state.Temp_SV = state.Precip_SV = state.Wind_SV = longest;
    state.Temp_CV = state.Precip_CV = state.Wind_CV = longest;
    Describe(state);
    Table_Texts texts;
    texts.fill(longest);
    big.Edit_Texts = texts;
    big.Climate = std::string(64, 'z');
    const Log_Entry newest = Entry_Of(state, Log_Cause::Next_Day, *big.Climate);
    for (std::size_t i = 0; i < Weather_Log::Max_Entries; ++i) big.Log.Append(newest);
    return big;
}

} // namespace skyloom::testing
