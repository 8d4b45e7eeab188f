// Temperature totals and words in degrees.
#include "model/units.h"

#include <algorithm>

#include "model/climate_survey.h"
#include "model/numbers.h"
#include "model/state.h"

namespace skyloom {
namespace {

int Fahrenheit_Of(int celsius)
{
    // 9C/5 has a fifth as its fraction, never a half: plain rounding, away
    // from zero on the negative side as on the positive.
    const int fifths = 9 * celsius + 160;
    return fifths >= 0 ? (fifths + 2) / 5 : -((-fifths + 2) / 5);
}

int Celsius_Of(std::int64_t total)
{
    // Past any total a table and the rolls reach, but held inside int.
    constexpr std::int64_t hottest = 1'000'000;
    return static_cast<int>(std::clamp<std::int64_t>(total, Absolute_Zero_Celsius, hottest));
}

std::optional<int> In_Unit(int celsius, Temperature_Unit unit)
{
    switch (unit) {
    case Temperature_Unit::None: return std::nullopt;
    case Temperature_Unit::Celsius: return celsius;
    case Temperature_Unit::Fahrenheit: return Fahrenheit_Of(celsius);
    }
    return std::nullopt;
}

} // namespace

std::optional<int> Degrees(std::int64_t temp_total, Temperature_Unit unit)
{
    return In_Unit(Celsius_Of(temp_total), unit);
}

std::optional<int> Degrees_On(const Log_Entry& day, Temperature_Unit unit)
{
    const Word_List& words = Scale_Words().Temp;
    if (std::find(words.begin(), words.end(), day.Temperature_Val) == words.end()) return std::nullopt;
    return Degrees(day.Modified.Temp, unit);
}

std::optional<Degree_Range> Word_Degrees(std::string_view temp_word, Temperature_Unit unit)
{
    if (unit == Temperature_Unit::None) return std::nullopt;
    // The scale's bounds all lie between absolute zero and this.
    constexpr int probe_top = 1000;
    std::optional<int> low, high;
    for (int total = Absolute_Zero_Celsius; total <= probe_top; ++total) {
        if (Temp_Word(total) != temp_word) continue;
        if (!low) low = total;
        high = total;
    }
    if (!low) return std::nullopt;
    Degree_Range range;
    if (*low > Absolute_Zero_Celsius) range.Low = In_Unit(*low, unit);
    if (*high < probe_top) range.High = In_Unit(*high, unit);
    return range;
}

std::string_view Unit_Symbol(Temperature_Unit unit)
{
    switch (unit) {
    case Temperature_Unit::None: return "";
    case Temperature_Unit::Celsius: return "\u00b0C";
    case Temperature_Unit::Fahrenheit: return "\u00b0F";
    }
    return "";
}

std::string Format_Degrees(int degrees, Temperature_Unit unit)
{
    if (unit == Temperature_Unit::None) return Format_Number(degrees);
    return Format_Number(degrees) + " " + std::string(Unit_Symbol(unit));
}

} // namespace skyloom
