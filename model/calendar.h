// Calendars: named months with their lengths, the date a day count falls
// on, and the season step that a calendar's year gives each day.
//
// The twelve season steps share the year evenly by day of year, and
// Winter (1) begins on the first day of the year: the calendars here count
// their year from midwinter, as a northern calendar does.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skyloom {

struct Month {
    std::string Name;
    int Days = 30;

    friend bool operator==(const Month&, const Month&) = default;
};

struct Calendar {
    std::string Name;
    std::vector<Month> Months;

    friend bool operator==(const Calendar&, const Calendar&) = default;
};

// Month and Day count from 1. Year is any whole number in the range below.
struct Date {
    int Year = 1;
    int Month = 1;
    int Day = 1;

    friend bool operator==(const Date&, const Date&) = default;
};

// Limits on a calendar that a user makes. A year needs a day for each of
// the twelve season steps.
inline constexpr std::size_t Max_Months = 24;
inline constexpr int Max_Month_Days = 100;
inline constexpr int Min_Year_Days = 12;
inline constexpr int Max_Year_Days = 1000;
inline constexpr std::size_t Max_Name_Bytes = 40;
inline constexpr int Max_Year = 999'999;

// The ready-made calendars, in menu order: twelve months of 30 days, the
// 365-day year of January to December, and the Loom Reckoning of thirteen
// months, one of them a five-day midsummer festival.
std::span<const Calendar> Calendars();
const Calendar* Find_Calendar(std::string_view name);

// Days in the calendar's year: the sum of its months.
int Year_Length(const Calendar& calendar);

// Why a calendar cannot be used, for a dialog to put in its own words.
enum class Calendar_Fault {
    None,
    Unnamed_Calendar,   // the calendar's name is empty or blank
    Name_Too_Long,      // a name (the calendar's, or Month's) past Max_Name_Bytes
    Control_Character,  // a name (the calendar's, or Month's) holds a tab, a newline ...
    No_Months,
    Too_Many_Months,    // more than Max_Months
    Unnamed_Month,      // Month's name is empty or blank
    Month_Too_Short,    // Month has fewer than 1 day
    Month_Too_Long,     // Month has more than Max_Month_Days
    Year_Too_Short,     // fewer than Min_Year_Days
    Year_Too_Long,      // more than Max_Year_Days
};

// Month is the 0-based index of the month at fault, or -1 for a fault of the
// calendar as a whole.
struct Calendar_Problem {
    Calendar_Fault Fault = Calendar_Fault::None;
    int Month = -1;

    friend bool operator==(const Calendar_Problem&, const Calendar_Problem&) = default;
};

// The first problem found, checking the calendar's name, then the number of
// months, then each month in order, then the year's length.
Calendar_Problem Check_Calendar(const Calendar& calendar);

// Whether the date names a day of the (valid) calendar, within ±Max_Year.
bool Is_Valid_Date(const Calendar& calendar, const Date& date);

// 0 for the first day of the year. Requires a valid date.
int Day_Of_Year(const Calendar& calendar, const Date& date);

// A campaign's calendar and the date its Day 0 falls on.
struct Campaign_Calendar {
    skyloom::Calendar Calendar;
    Date Day_Zero;

    friend bool operator==(const Campaign_Calendar&, const Campaign_Calendar&) = default;
};

// Whether the calendar passes Check_Calendar and Day_Zero is one of its
// dates: what the functions below require.
bool Is_Usable(const Campaign_Calendar& calendar);

// The date of day `day` of the campaign (0 is Day_Zero); negative days count
// back. Requires a valid calendar and Day_Zero.
Date Date_On(const Campaign_Calendar& calendar, int day);

// The month's name of a valid date.
std::string_view Month_Name(const Calendar& calendar, const Date& date);

// "3 Frostmoon, Year 2".
std::string Format_Date(const Calendar& calendar, const Date& date);

// The season step (a Season_Table row, 0 to 11) of a day of the year:
// step k covers the days from k/12 of the year on, so a 360-day year gives
// each step 30 days and a 365-day one steps of 30 and 31.
int Season_Row_Of_Year_Day(int year_length, int day_of_year);

// The season step of day `day` of the campaign.
int Season_Row_On(const Campaign_Calendar& calendar, int day);

// Whether day `day` begins a season step: its row differs from the day
// before's. Day 0 begins none, as there is no day before it.
bool Season_Changes_On(const Campaign_Calendar& calendar, int day);

} // namespace skyloom
