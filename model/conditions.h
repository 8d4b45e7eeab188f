// Named conditions: what a day's weather means at the table. Each condition
// is a row of data, not code: the words and the ranges of totals a day must
// show, the conditions that stand in for it when they hold too, and a short
// effect on travel, sight and camping written for any game system.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "model/state.h"
#include "model/weather_log.h"

namespace skyloom {

// Both ends included.
struct Total_Range {
    std::int64_t Low = std::numeric_limits<std::int64_t>::min();
    std::int64_t High = std::numeric_limits<std::int64_t>::max();
};

// What one quantity of the day must show: one of Words (any word when
// empty) and a total within Totals.
struct Quantity_Rule {
    std::span<const std::string_view> Words;
    Total_Range Totals;
};

struct Condition {
    std::string_view Id;    // stable across versions: what a file or a CSV stores
    std::string_view Name;  // what the log and the line show
    Quantity_Rule Temp, Precip, Wind;
    // Conditions that, when they hold as well, say this one and more: a
    // blizzard is a snowfall, so Snowfall is Unless Blizzard.
    std::span<const std::string_view> Unless;
    std::string_view Travel, Sight, Camping;
};

// Every condition, in the order a day lists them.
std::span<const Condition> Conditions();

// The condition with this identifier, or nullptr.
const Condition* Find_Condition(std::string_view id);

// Whether the day shows the words and totals of the condition's rules. A
// day not yet described (a word "---") shows none.
bool Shows(const Condition& condition, const Log_Entry& day);

// The conditions of a day, in table order: those it shows, less those for
// which another it shows stands in.
std::vector<const Condition*> Conditions_On(const Log_Entry& day);

// The conditions of the day the state shows now.
std::vector<const Condition*> Conditions_On(const Model_State& state);

} // namespace skyloom
