// Tests of the named conditions and of temperatures in degrees: the table's
// own consistency, a table of days and the conditions they make, and the
// degrees of totals and words.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "model/climate_survey.h"
#include "model/conditions.h"
#include "model/state.h"
#include "model/units.h"
#include "model/weather_log.h"

namespace skyloom {
namespace {

// A day as Next_Day leaves it: the words of its totals.
Log_Entry Day(std::int64_t temp, std::int64_t precip, std::int16_t wind)
{
    // The words come from the same totals as Modified, so the two agree; a test that wants an
    // undescribed day must overwrite the words afterwards.
    Log_Entry day;
    day.Cause = Log_Cause::Next_Day;
    day.Modified = {temp, precip, wind};
    day.Temperature_Val = Temp_Word(temp);
    day.Precipitation_Val = Precip_Word(precip);
    day.Wind_Val = Wind_Word(wind);
    return day;
}

// Keeps the order of the list, so comparing the result with an expected list checks the order of
// the conditions as well as which ones hold.
std::vector<std::string_view> Ids(const std::vector<const Condition*>& conditions)
{
    std::vector<std::string_view> ids;
    for (const Condition* condition : conditions) ids.push_back(condition->Id);
    return ids;
}

// The match is exact, letter case included.
bool On_Scale(const Word_List& scale, std::string_view word)
{
    return std::find(scale.begin(), scale.end(), word) != scale.end();
}

// A misspelt word in a rule would never match; a misspelt Unless would
// never stand in.
TEST(Conditions, Name_words_of_the_scales_and_conditions_of_the_table)
{
    const Scale_Word_Lists& scales = Scale_Words();
    std::set<std::string_view> ids;
    std::set<std::string_view> names;
    for (const Condition& condition : Conditions()) {
        SCOPED_TRACE(std::string(condition.Id));
        EXPECT_TRUE(ids.insert(condition.Id).second) << "identifier used twice";
        EXPECT_TRUE(names.insert(condition.Name).second) << "name used twice";
        // Compares addresses, not contents: the lookup must hand back the table's own entry, not a
        // copy or another entry with the same text.
        EXPECT_EQ(Find_Condition(condition.Id), &condition);
        // A rule that lists no words for a scale passes these loops unchecked.
        for (std::string_view word : condition.Temp.Words) EXPECT_TRUE(On_Scale(scales.Temp, word)) << word;
        for (std::string_view word : condition.Precip.Words) EXPECT_TRUE(On_Scale(scales.Precip, word)) << word;
        for (std::string_view word : condition.Wind.Words) EXPECT_TRUE(On_Scale(scales.Wind, word)) << word;
        // Unless holds identifiers, not names, so each one must be found by Find_Condition; a
        // condition may not list itself.
        for (std::string_view other : condition.Unless) {
            EXPECT_NE(Find_Condition(other), nullptr) << other;
            EXPECT_NE(other, condition.Id);
        }
        EXPECT_FALSE(condition.Travel.empty());
        EXPECT_FALSE(condition.Sight.empty());
        EXPECT_FALSE(condition.Camping.empty());
    }
    // These identifiers must stay in the table: renaming one fails here even when the table is
    // still consistent in itself.
    for (std::string_view wanted :
         {"storm", "blizzard", "gale", "heat-wave", "fog", "freezing-rain", "calm"}) {
        EXPECT_NE(Find_Condition(wanted), nullptr) << wanted;
    }
    EXPECT_EQ(Find_Condition("Storm"), nullptr) << "the name is not the identifier";
}

TEST(Conditions_On, Name_what_each_day_makes)
{
    struct Case {
        std::string_view name;
        Log_Entry day;
        std::vector<std::string_view> want;
    };
    // Many rows differ from a neighbour around one edge. With precipitation 25 and wind 25, -4
    // makes freezing-rain and -5 makes snowfall, though both are Cool in the bands tested under
    // Word_Degrees, so the word alone cannot decide. One condition may also silence another: wind
    // 48 is a gale on a dry day, but with snow at -20 only the blizzard is named.
    const Case cases[] = {
        {"a plain day of light rain and a breeze", Day(10, 25, 25), {}},
        {"snow in a gale", Day(-20, 30, 48), {"blizzard"}},
        {"the warmest blizzard", Day(-5, 25, 46), {"blizzard"}},
        {"heavy snow in a gale and deep cold", Day(-35, 55, 60), {"blizzard", "bitter-cold"}},
        {"heavy snow in a fair wind", Day(-20, 48, 40), {"snowfall"}},
        {"freezing rain in a gale", Day(-2, 30, 50), {"gale", "freezing-rain"}},
        {"heavy wet snow in a gale", Day(-2, 47, 50), {"gale", "snowfall"}},
        {"a cold dry gale", Day(-10, 10, 50), {"gale"}},
        {"heavy snow without wind", Day(-2, 47, 5), {"snowfall"}},
        {"light snow", Day(-5, 25, 25), {"snowfall"}},
        {"heavy rain in a wind", Day(15, 47, 36), {"storm"}},
        {"heavy rain in a gale", Day(15, 47, 50), {"storm"}},
        {"heavy rain, little wind", Day(15, 47, 20), {"downpour"}},
        {"a dry gale", Day(10, 10, 48), {"gale"}},
        {"a gale with light rain", Day(10, 30, 52), {"gale"}},
        {"light rain just below freezing", Day(-2, 30, 15), {"freezing-rain"}},
        {"the coldest freezing rain", Day(-4, 25, 25), {"freezing-rain"}},
        {"a degree colder is snow", Day(-5, 30, 15), {"snowfall"}},
        {"at the freezing point it rains", Day(0, 30, 25), {}},
        {"still, damp and cool", Day(5, 18, 8), {"fog"}},
        {"still and damp, but warm", Day(16, 18, 8), {"calm"}},
        {"still and cool, but dry", Day(5, 15, 8), {"calm"}},
        {"damp and cool, but a breath of wind", Day(5, 18, 11), {}},
        {"still and dry", Day(10, 5, 0), {"calm"}},
        {"hot with a breeze", Day(40, 5, 25), {"heat-wave"}},
        {"very hot and still", Day(47, 0, 0), {"heat-wave", "calm"}},
        {"very cold and still", Day(-28, 0, 0), {"bitter-cold", "calm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(Ids(Conditions_On(c.day)), c.want);
    }
}

TEST(Conditions_On, Name_nothing_for_a_day_not_yet_described)
{
    // These totals make a snowfall in the table above, so an empty result here can come only from
    // the words.
    Log_Entry day = Day(-20, 48, 40);
    day.Temperature_Val = day.Precipitation_Val = day.Wind_Val = "---";
    EXPECT_TRUE(Conditions_On(day).empty());

    Model_State state;
    Start_Up(state);
    // Writing Current_Value by hand leaves the descriptor words as Start_Up set them, so no
    // condition holds until Describe works the words out.
    state.Current_Value = {60, 10, 10};  // would be a heat wave once described
    EXPECT_TRUE(Conditions_On(state).empty());
    Describe(state);
    EXPECT_EQ(Ids(Conditions_On(state)), (std::vector<std::string_view>{"heat-wave"}));
}

TEST(Degrees, Read_a_total_as_Celsius_and_convert_it)
{
    struct Case {
        std::int64_t total;
        int celsius, fahrenheit;
    };
    // Fahrenheit is Celsius times 9/5 plus 32, rounded to the nearest whole degree: 37 gives 66.6
    // + 32 = 98.6, so 99. A total of -500 gives the same pair as -273, not the -868 of a plain
    // conversion.
    const Case cases[] = {
        {0, 0, 32},       {-40, -40, -40},  {20, 20, 68},     {37, 37, 99},     // 98.6
        {-17, -17, 1},    // 1.4
        {-18, -18, 0},    // -0.4
        {-1, -1, 30},     // 30.2
        {46, 46, 115},    // 114.8
        {-273, -273, -459},  {-500, -273, -459},  // below absolute zero is held there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(Degrees(c.total, Temperature_Unit::Celsius), std::optional<int>(c.celsius));
        EXPECT_EQ(Degrees(c.total, Temperature_Unit::Fahrenheit), std::optional<int>(c.fahrenheit));
        EXPECT_EQ(Degrees(c.total, Temperature_Unit::None), std::nullopt);
    }
    // The number is taken as already in the unit: 77 in Fahrenheit prints as 77, with no
    // conversion.
    EXPECT_EQ(Format_Degrees(-4, Temperature_Unit::Celsius), "-4 \u00b0C");
    EXPECT_EQ(Format_Degrees(77, Temperature_Unit::Fahrenheit), "77 \u00b0F");
    EXPECT_EQ(Format_Degrees(0, Temperature_Unit::None), "0");
}

TEST(Degrees_On, Gives_a_described_day_s_degrees_only)
{
    EXPECT_EQ(Degrees_On(Day(-12, 0, 0), Temperature_Unit::Celsius), std::optional<int>(-12));
    // Only the word is undone and the total stays at -12, so it is the word that decides whether a
    // day has degrees.
    Log_Entry undescribed = Day(-12, 0, 0);
    undescribed.Temperature_Val = "---";
    EXPECT_EQ(Degrees_On(undescribed, Temperature_Unit::Celsius), std::nullopt);
    EXPECT_EQ(Degrees_On(Day(-12, 0, 0), Temperature_Unit::None), std::nullopt);
}

TEST(Word_Degrees, Give_each_temperature_word_its_band)
{
    using Range = Degree_Range;
    struct Case {
        std::string_view word;
        Temperature_Unit unit;
        std::optional<Range> want;
    };
    // A missing bound is not a missing range: the two outer words have a band open on one side,
    // while a text that is no temperature word, or the unit None, has no band. Bands meet without
    // a gap in whole Celsius degrees, Cool ending at -1 and Moderate starting at 0. Fahrenheit
    // bounds are converted and rounded: 36 and 45 give 96.8 and 113, hence 97 to 113 for Hot.
    const Case cases[] = {
        {"Extremely Cold", Temperature_Unit::Celsius, Range{std::nullopt, -31}},
        {"Very Cold", Temperature_Unit::Celsius, Range{-30, -26}},
        {"Cool", Temperature_Unit::Celsius, Range{-15, -1}},
        {"Moderate", Temperature_Unit::Celsius, Range{0, 20}},
        {"Moderate", Temperature_Unit::Fahrenheit, Range{32, 68}},
        {"Hot", Temperature_Unit::Fahrenheit, Range{97, 113}},
        {"Very Hot", Temperature_Unit::Celsius, Range{46, std::nullopt}},
        {"Moderate", Temperature_Unit::None, std::nullopt},
        {"---", Temperature_Unit::Celsius, std::nullopt},
        {"Breeze", Temperature_Unit::Celsius, std::nullopt},
    };
    for (const Case& c : cases) {
        // The word alone would not tell the rows apart: Moderate appears with three units.
        SCOPED_TRACE(std::string(c.word) + " in unit " + std::to_string(static_cast<int>(c.unit)));
        EXPECT_EQ(Word_Degrees(c.word, c.unit), c.want);
    }
}

} // namespace
} // namespace skyloom
