// Tests of the calendars: the ready-made ones, the checks a user-made one
// goes through, dates of day counts, and the season steps of a year.
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "model/calendar.h"
#include "model/tables.h"

namespace skyloom {
namespace {

// The tests check calendars from three sides: whether one is well formed, which date a day count
// falls on, and which of twelve season rows that date belongs to. Several run a table of cases in
// a loop, with a trace that names the failing case, while two walk through long runs of days and
// compare each day with the one before. Campaign_Calendar ties the parts together by pairing a
// calendar with the date of day zero, against which Date_On, Season_Row_On and Season_Changes_On
// read a day count. Text gives dates a plain form for comparisons and failure messages.
std::string Text(const Date& date)
{
    return std::to_string(date.Year) + "-" + std::to_string(date.Month) + "-" + std::to_string(date.Day);
}

// An unknown name throws, so the test that asked fails with the name in its message instead of
// dereferencing a null pointer. The result refers to the calendar that Find_Calendar points to, so
// no copy is made.
const Calendar& Ready_Made(std::string_view name)
{
    const Calendar* calendar = Find_Calendar(name);
    if (calendar == nullptr) throw std::runtime_error("no calendar " + std::string(name));
    return *calendar;
}

TEST(Calendars, Ship_thirty_day_months_a_common_year_and_a_fantasy_reckoning)
{
    std::set<std::string> names;
    for (const Calendar& calendar : Calendars()) {
        SCOPED_TRACE(calendar.Name);
        EXPECT_EQ(Check_Calendar(calendar), Calendar_Problem{}) << "a ready-made calendar passes its own checks";
        // A set refuses a duplicate and returns false in second, which is how a repeated name
        // shows up. Names must be unique because Find_Calendar looks calendars up by them.
        EXPECT_TRUE(names.insert(calendar.Name).second) << "name used twice";
        // This compares addresses, not contents: the lookup must lead to the very element of the
        // list, so a copy with equal months would fail.
        EXPECT_EQ(Find_Calendar(calendar.Name), &calendar);
    }
    EXPECT_EQ(Find_Calendar("Gregorian"), nullptr);

    const Calendar& thirty = Ready_Made("Twelve Months of 30 Days");
    EXPECT_EQ(thirty.Months.size(), 12u);
    EXPECT_EQ(Year_Length(thirty), 360);
    for (const Month& month : thirty.Months) EXPECT_EQ(month.Days, 30) << month.Name;

    const Calendar& common = Ready_Made("Common Year (365 Days)");
    const std::vector<Month> real = {{"January", 31}, {"February", 28}, {"March", 31},     {"April", 30},
                                     {"May", 31},     {"June", 30},     {"July", 31},      {"August", 31},
                                     {"September", 30}, {"October", 31}, {"November", 30}, {"December", 31}};
    // Comparing the whole list checks the names, lengths and order of the months together. The
    // total of 365 below would still hold if two months were swapped.
    EXPECT_EQ(common.Months, real);
    EXPECT_EQ(Year_Length(common), 365);

    const Calendar& loom = Ready_Made("Loom Reckoning");
    EXPECT_EQ(Year_Length(loom), 365);
    EXPECT_EQ(loom.Months.size(), 13u);
}

TEST(Check_Calendar, Names_the_first_fault_and_the_month_it_is_in)
{
    // Twelve days in two months pass the checks, so the cases that borrow these months can fail
    // only through the name they put on them.
    const Calendar good = {"Short Year", {{"Ice", 6}, {"Sun", 6}}};
    struct Case {
        std::string_view name;
        Calendar calendar;
        // A fault of one month carries its index from 0, while a fault of the calendar as a whole
        // carries -1. An empty problem means that the calendar passed.
        Calendar_Problem want;
    };
    // Each month is valid by itself, so the count, one over the limit, is what gets reported.
    const std::vector<Month> too_many(Max_Months + 1, Month{"Moon", 1});
    // The months are each as long as a month may be, so none is at fault alone and the sum of
    // eleven is what breaks the limit on the year.
    const std::vector<Month> long_year(11, Month{"Moon", Max_Month_Days});
    // Limits are tried at the last accepted value and one past it: the short year has 5 +
    // (Min_Year_Days - 6) days, one less than the minimum. The negative month is paired with one
    // of 30 days, so the sum of 25 looks harmless and the fault must be found in the month itself.
    // In "first fault wins" month 0 has neither a name nor days, and the missing name is reported
    // first.
    const Case cases[] = {
        {"good", good, {}},
        {"one month of the least year", {"One", {{"All", Min_Year_Days}}}, {}},
        {"most months of the longest year",
         {"Many", std::vector<Month>(Max_Months, Month{"Moon", Max_Year_Days / static_cast<int>(Max_Months)})},
         {}},
        {"longest name", {std::string(Max_Name_Bytes, 'n'), good.Months}, {}},
        {"unnamed calendar", {"", good.Months}, {Calendar_Fault::Unnamed_Calendar, -1}},
        {"blank calendar name", {"   ", good.Months}, {Calendar_Fault::Unnamed_Calendar, -1}},
        {"calendar name too long", {std::string(Max_Name_Bytes + 1, 'n'), good.Months},
         {Calendar_Fault::Name_Too_Long, -1}},
        {"tab in calendar name", {"Short\tYear", good.Months}, {Calendar_Fault::Control_Character, -1}},
        {"no months", {"Empty", {}}, {Calendar_Fault::No_Months, -1}},
        {"too many months", {"Busy", too_many}, {Calendar_Fault::Too_Many_Months, -1}},
        {"unnamed second month", {"Year", {{"Ice", 6}, {"", 6}}}, {Calendar_Fault::Unnamed_Month, 1}},
        {"blank first month", {"Year", {{" ", 6}, {"Sun", 6}}}, {Calendar_Fault::Unnamed_Month, 0}},
        {"newline in a month", {"Year", {{"Ice", 6}, {"Sun\n", 6}}}, {Calendar_Fault::Control_Character, 1}},
        {"month name too long", {"Year", {{std::string(Max_Name_Bytes + 1, 'm'), 12}}},
         {Calendar_Fault::Name_Too_Long, 0}},
        {"month of no days", {"Year", {{"Ice", 12}, {"Gap", 0}}}, {Calendar_Fault::Month_Too_Short, 1}},
        {"month of negative days", {"Year", {{"Ice", -5}, {"Sun", 30}}}, {Calendar_Fault::Month_Too_Short, 0}},
        {"month too long", {"Year", {{"Ice", Max_Month_Days + 1}}}, {Calendar_Fault::Month_Too_Long, 0}},
        {"first fault wins", {"Year", {{"", 0}, {"Sun", 0}}}, {Calendar_Fault::Unnamed_Month, 0}},
        {"year too short", {"Year", {{"Ice", 5}, {"Sun", Min_Year_Days - 6}}}, {Calendar_Fault::Year_Too_Short, -1}},
        {"year too long", {"Year", long_year}, {Calendar_Fault::Year_Too_Long, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const Calendar_Problem got = Check_Calendar(c.calendar);
        // Compared as numbers, so a failure prints the values of the two faults.
        EXPECT_EQ(static_cast<int>(got.Fault), static_cast<int>(c.want.Fault));
        EXPECT_EQ(got.Month, c.want.Month);
    }
}

TEST(Date_On, Gives_the_date_of_a_day_from_the_date_of_day_zero)
{
    const Calendar& loom = Ready_Made("Loom Reckoning");
    const Calendar& common = Ready_Made("Common Year (365 Days)");
    struct Case {
        std::string_view name;
        // A reference, so the calendar must outlive the table; both come from Ready_Made, not from
        // temporaries.
        const Calendar& calendar;
        Date day_zero;
        int day;
        Date want;
    };
    // Day counts start at 0, so day 29 is the 30th of the first month. In the Loom Reckoning month
    // 7 starts on day 180 and has five days, which puts day 185 in month 8. For day 32,767, 89
    // full years take 32,485 days and leave 282; the nine months to the end of September take 273
    // of those, and the remaining 9 lead to 10 October of Year 90. Day -1 must go back into Year
    // 0, which a division rounding toward zero would miss.
    const Case cases[] = {
        {"day zero itself", loom, {1, 1, 1}, 0, {1, 1, 1}},
        {"last day of the first month", loom, {1, 1, 1}, 29, {1, 1, 30}},
        {"first day of the second month", loom, {1, 1, 1}, 30, {1, 2, 1}},
        {"last festival day", loom, {1, 1, 1}, 184, {1, 7, 5}},
        {"day after the festival", loom, {1, 1, 1}, 185, {1, 8, 1}},
        {"last day of the year", loom, {1, 1, 1}, 364, {1, 13, 30}},
        {"new year", loom, {1, 1, 1}, 365, {2, 1, 1}},
        {"day zero late in a year", common, {5, 12, 25}, 6, {5, 12, 31}},
        {"over the new year from late day zero", common, {5, 12, 25}, 7, {6, 1, 1}},
        {"February has 28 days", common, {1, 2, 28}, 1, {1, 3, 1}},
        {"a day before day zero", common, {1, 1, 1}, -1, {0, 12, 31}},
        {"ninety years on", common, {1, 1, 1}, 32'767, {90, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        // Comparing the texts makes a failure show two readable dates.
        EXPECT_EQ(Text(Date_On({c.calendar, c.day_zero}, c.day)), Text(c.want));
    }
}

// Every day is the day after the one before: the next day of its month, the
// first of the next month, or the first of the next year.
TEST(Date_On, Counts_every_day_once_in_order_for_years_on_end)
{
    // A month of one day must be entered and left on consecutive days, which the even months of
    // the ready-made calendars never ask for.
    const Calendar odd = {"Odd", {{"One", 1}, {"Seven", 7}, {"Four", 4}, {"Ninety", 90}}};
    // A copy of the list, so that the odd calendar can join it.
    std::vector<Calendar> calendars(Calendars().begin(), Calendars().end());
    calendars.push_back(odd);
    for (const Calendar& calendar : calendars) {
        // The starts cover the first day of a year, a negative year whose four-year walk passes
        // through Year 0, and the first day of the last month, where the year soon turns.
        for (const Date& day_zero : {Date{1, 1, 1}, Date{-3, 2, 1}, Date{7, static_cast<int>(calendar.Months.size()), 1}}) {
            SCOPED_TRACE(calendar.Name + " from " + Text(day_zero));
            const Campaign_Calendar campaign{calendar, day_zero};
            Date before = Date_On(campaign, 0);
            ASSERT_EQ(before, day_zero);
            // Four year lengths bring the walk back to the month and day it began on, with four
            // new years crossed on the way.
            for (int day = 1; day <= 4 * Year_Length(calendar); ++day) {
                const Date date = Date_On(campaign, day);
                ASSERT_TRUE(Is_Valid_Date(calendar, date)) << Text(date);
                const bool next_in_month = date.Year == before.Year && date.Month == before.Month &&
                                           date.Day == before.Day + 1;
                const bool next_month = date.Year == before.Year && date.Month == before.Month + 1 &&
                                        date.Day == 1;
                const bool next_year = date.Year == before.Year + 1 && date.Month == 1 && date.Day == 1;
                ASSERT_TRUE(next_in_month || next_month || next_year) << Text(before) << " then " << Text(date);
                // The equality works in both directions: leaving a month early fails, and so does
                // staying in it past its last day. Months count from 1 in a date but from 0 in the
                // list, hence the - 1.
                ASSERT_EQ(next_year || next_month, before.Day == calendar.Months[static_cast<std::size_t>(before.Month - 1)].Days)
                    << "a month is left only after its last day";
                before = date;
            }
        }
    }
}

TEST(Is_Valid_Date, Takes_only_days_of_the_calendar)
{
    const Calendar& common = Ready_Made("Common Year (365 Days)");
    struct Case {
        Date date;
        bool valid;
    };
    // February has 28 days whatever the year, so the 29th is refused. Negative years are valid,
    // and the years just beyond Max_Year in either direction are not.
    const Case cases[] = {
        {{1, 1, 1}, true},      {{1, 2, 28}, true},       {{1, 2, 29}, false},
        {{1, 12, 31}, true},    {{1, 13, 1}, false},      {{1, 0, 1}, false},
        {{1, 1, 0}, false},     {{-40, 6, 30}, true},     {{Max_Year, 1, 1}, true},
        {{Max_Year + 1, 1, 1}, false}, {{-Max_Year - 1, 1, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Is_Valid_Date(common, c.date), c.valid) << Text(c.date);
}

TEST(Format_Date, Reads_day_month_and_year)
{
    const Campaign_Calendar loom{Ready_Made("Loom Reckoning"), {1, 1, 1}};
    // 365 days reach 1/1 of Year 2, 30 more pass the first month, and 2 more give the 3rd of the
    // second month.
    EXPECT_EQ(Format_Date(loom.Calendar, Date_On(loom, 365 + 30 + 2)), "3 Frostmoon, Year 2");
    EXPECT_EQ(Format_Date(Ready_Made("Common Year (365 Days)"), {-2, 12, 31}), "31 December, Year -2");
}

// The twelve steps share every possible year evenly, first step first.
TEST(Season_Row_Of_Year_Day, Shares_each_year_in_twelve_steps_that_differ_by_a_day_at_most)
{
    for (int length = Min_Year_Days; length <= Max_Year_Days; ++length) {
        SCOPED_TRACE("year of " + std::to_string(length) + " days");
        std::vector<int> step_days(Season_Rows, 0);
        // Starting from row 0 makes the two checks below hold from the first day: the row may stay
        // or rise by one, but never fall or skip a step.
        int before = 0;
        for (int day = 0; day < length; ++day) {
            const int row = Season_Row_Of_Year_Day(length, day);
            ASSERT_GE(row, before);
            ASSERT_LE(row, before + 1);
            ++step_days[static_cast<std::size_t>(row)];
            before = row;
        }
        EXPECT_EQ(Season_Row_Of_Year_Day(length, 0), 0);
        const auto [fewest, most] = std::minmax_element(step_days.begin(), step_days.end());
        // At least one day in the emptiest step means that even the shortest year reaches each of
        // the twelve rows.
        EXPECT_GE(*fewest, 1);
        EXPECT_LE(*most - *fewest, 1);
    }
    // 360 divides evenly by twelve, so the exact answer is known: day 29 is still row 0 and day 30
    // begins row 1.
    for (int day = 0; day < 360; ++day) ASSERT_EQ(Season_Row_Of_Year_Day(360, day), day / 30);
}

TEST(Season_Row_On, Follows_the_date_not_the_day_count)
{
    const Calendar& common = Ready_Made("Common Year (365 Days)");
    struct Case {
        std::string_view name;
        Date day_zero;
        int day;
        int row;
        bool changes;
    };
    // In a year of 365 days a step lasts 365 / 12, about 30.4 days, so row 1 begins on year day
    // 31, which is 1 February, and row 6 on year day 183, which is 3 July. With day zero on 1
    // July, year day 181, day 184 is year day 365, the next 1 January, and the row returns to 0.
    // Day 0 counts as no change even on 1 January, although the same date a year later does.
    const Case cases[] = {
        {"new year's day is Winter (1)", {1, 1, 1}, 0, 0, false},
        {"31 January is still Winter (1)", {1, 1, 1}, 30, 0, false},
        {"1 February begins Winter (2)", {1, 1, 1}, 31, 1, true},
        {"1 July is still Spring (3)", {1, 1, 1}, 181, 5, false},
        {"3 July begins Summer (1)", {1, 1, 1}, 183, 6, true},
        {"31 December is Fall (3)", {1, 1, 1}, 364, 11, false},
        {"1 January of Year 2 begins Winter (1)", {1, 1, 1}, 365, 0, true},
        {"day zero on 1 July", {1, 7, 1}, 0, 5, false},
        {"six months on from 1 July", {1, 7, 1}, 184, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const Campaign_Calendar campaign{common, c.day_zero};
        EXPECT_EQ(Season_Row_On(campaign, c.day), c.row);
        EXPECT_EQ(Season_Changes_On(campaign, c.day), c.changes);
    }
}

} // namespace
} // namespace skyloom
