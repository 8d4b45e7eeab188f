// The ready-made calendars, their checks, and day counts turned into dates
// and season steps.
#include "model/calendar.h"

#include <algorithm>
#include <array>
#include <limits>

#include "model/numbers.h"
#include "model/tables.h"

namespace skyloom {
namespace {

// The date arithmetic here turns on the zero-based day of the year. Date_On adds a campaign day to
// Day_Zero's place in its year, takes off whole years and walks the months to a date;
// Season_Row_On turns that date back into a day of the year and scales it to a row. Is_Usable,
// which joins Check_Calendar and Is_Valid_Date, has to hold first, because the arithmetic divides
// by the year's length and indexes the months without checking either. The ready-made calendars
// are built once and shared by all callers.
Calendar Thirty_Day_Months()
{
    Calendar calendar{"Twelve Months of 30 Days", {}};
    for (int month = 1; month <= 12; ++month) {
        calendar.Months.push_back({"Month " + Format_Number(month), 30});
    }
    return calendar;
}

Calendar Common_Year()
{
    return {"Common Year (365 Days)",
            {{"January", 31},
             {"February", 28},
             {"March", 31},
             {"April", 30},
             {"May", 31},
             {"June", 30},
             {"July", 31},
             {"August", 31},
             {"September", 30},
             {"October", 31},
             {"November", 30},
             {"December", 31}}};
}

// Twelve months of 30 days round a festival of five days at midsummer, when
// the weavers' guilds hang the year's cloth: 365 days, the year counted from
// the depth of winter.
Calendar Loom_Reckoning()
{
    return {"Loom Reckoning",
            {{"Longnight", 30},
             {"Frostmoon", 30},
             {"Thawing", 30},
             {"Seedtide", 30},
             {"Rainsong", 30},
             {"Blossomtide", 30},
             {"Loomfast", 5},
             {"Highsun", 30},
             {"Emberfield", 30},
             {"Harvestmoon", 30},
             {"Leaffall", 30},
             {"Mistmoon", 30},
             {"Darkening", 30}}};
}

// An empty name counts as blank too, since all_of holds for an empty range. Only spaces are blank
// here; a name made of tabs is caught by Has_Control_Character.
bool Is_Blank(std::string_view name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
}

bool Has_Control_Character(std::string_view name)
{
    return std::any_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, the bytes of a UTF-8 letter such as é are negative and would pass
        // for control characters below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// Floor division and its remainder, for days counted back before Day 0.
int Floor_Div(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

} // namespace

std::span<const Calendar> Calendars()
{
    // Static, so the span given out and the pointers from Find_Calendar stay good after the call.
    static const std::array<Calendar, 3> calendars = {Thirty_Day_Months(), Common_Year(),
                                                      Loom_Reckoning()};
    return calendars;
}

const Calendar* Find_Calendar(std::string_view name)
{
    for (const Calendar& calendar : Calendars()) {
        if (calendar.Name == name) return &calendar;
    }
    return nullptr;
}

int Year_Length(const Calendar& calendar)
{
    // Summed wide and then clamped, so that a calendar not yet checked, with huge or negative
    // month lengths, still gives an int of 0 or more.
    long long days = 0;
    for (const Month& month : calendar.Months) days += month.Days;
    return static_cast<int>(std::clamp<long long>(days, 0, std::numeric_limits<int>::max()));
}

Calendar_Problem Check_Calendar(const Calendar& calendar)
{
    // The calendar and its months share these checks; the caller passes the fault that tells which
    // of them has no name.
    const auto name_fault = [](std::string_view name, Calendar_Fault unnamed) {
        if (Is_Blank(name)) return unnamed;
        if (name.size() > Max_Name_Bytes) return Calendar_Fault::Name_Too_Long;
        if (Has_Control_Character(name)) return Calendar_Fault::Control_Character;
        return Calendar_Fault::None;
    };
    if (const Calendar_Fault fault = name_fault(calendar.Name, Calendar_Fault::Unnamed_Calendar);
        fault != Calendar_Fault::None) {
        return {fault, -1};
    }
    if (calendar.Months.empty()) return {Calendar_Fault::No_Months, -1};
    if (calendar.Months.size() > Max_Months) return {Calendar_Fault::Too_Many_Months, -1};
    for (std::size_t i = 0; i < calendar.Months.size(); ++i) {
        const Month& month = calendar.Months[i];
        const int index = static_cast<int>(i);
        if (const Calendar_Fault fault = name_fault(month.Name, Calendar_Fault::Unnamed_Month);
            fault != Calendar_Fault::None) {
            return {fault, index};
        }
        if (month.Days < 1) return {Calendar_Fault::Month_Too_Short, index};
        if (month.Days > Max_Month_Days) return {Calendar_Fault::Month_Too_Long, index};
    }
    const int year = Year_Length(calendar);
    if (year < Min_Year_Days) return {Calendar_Fault::Year_Too_Short, -1};
    if (year > Max_Year_Days) return {Calendar_Fault::Year_Too_Long, -1};
    return {};
}

bool Is_Valid_Date(const Calendar& calendar, const Date& date)
{
    // The month is checked before it serves as an index, and the day against that month's own
    // length: 29 February fails in the common year.
    if (date.Year < -Max_Year || date.Year > Max_Year) return false;
    if (date.Month < 1 || date.Month > static_cast<int>(calendar.Months.size())) return false;
    return date.Day >= 1 && date.Day <= calendar.Months[static_cast<std::size_t>(date.Month - 1)].Days;
}

int Day_Of_Year(const Calendar& calendar, const Date& date)
{
    // In the common year 1 March gives 0 + 31 + 28 = 59.
    int day = date.Day - 1;
    for (int month = 1; month < date.Month; ++month) {
        day += calendar.Months[static_cast<std::size_t>(month - 1)].Days;
    }
    return day;
}

bool Is_Usable(const Campaign_Calendar& calendar)
{
    // A default Calendar_Problem, with no fault and month -1, is what Check_Calendar returns for a
    // calendar that passes.
    return Check_Calendar(calendar.Calendar) == Calendar_Problem{} &&
           Is_Valid_Date(calendar.Calendar, calendar.Day_Zero);
}

Date Date_On(const Campaign_Calendar& calendar, int day)
{
    const int length = Year_Length(calendar.Calendar);
    const int from_year_start = Day_Of_Year(calendar.Calendar, calendar.Day_Zero) + day;
    // Rounding down keeps left within 0 to length - 1 for days before Day 0 as well. With Day 0 on
    // 1 January, Year 1 of the common year, day -1 gives years = -1 and left = 364, which the loop
    // below turns into 31 December, Year 0.
    const int years = Floor_Div(from_year_start, length);
    int left = from_year_start - years * length;
    Date date{calendar.Day_Zero.Year + years, 1, 1};
    for (const Month& month : calendar.Calendar.Months) {
        // As left is less than the sum of the months, this break is reached before they run out,
        // and date.Month stays a valid month.
        if (left < month.Days) break;
        left -= month.Days;
        ++date.Month;
    }
    date.Day = left + 1;
    return date;
}

std::string_view Month_Name(const Calendar& calendar, const Date& date)
{
    return calendar.Months[static_cast<std::size_t>(date.Month - 1)].Name;
}

std::string Format_Date(const Calendar& calendar, const Date& date)
{
    return Format_Number(date.Day) + " " + std::string(Month_Name(calendar, date)) + ", Year " +
           Format_Number(date.Year);
}

int Season_Row_Of_Year_Day(int year_length, int day_of_year)
{
    const long long steps = static_cast<long long>(Season_Rows);
    // Multiplied before dividing, or every day would give row 0. In a 365-day year day 30 gives
    // 360 / 365 = 0 and day 31 gives 372 / 365 = 1. A day below year_length keeps the row under
    // 12.
    return static_cast<int>(steps * day_of_year / year_length);
}

int Season_Row_On(const Campaign_Calendar& calendar, int day)
{
    const Date date = Date_On(calendar, day);
    return Season_Row_Of_Year_Day(Year_Length(calendar.Calendar), Day_Of_Year(calendar.Calendar, date));
}

bool Season_Changes_On(const Campaign_Calendar& calendar, int day)
{
    // Compared for difference, not for a rise, because the row falls from 11 to 0 at the new year.
    return day > 0 && Season_Row_On(calendar, day) != Season_Row_On(calendar, day - 1);
}

} // namespace skyloom
