// Temperatures in degrees. One point of a Modified temperature total is one
// degree Celsius: the scale's bands then read as degrees do, with 0, the
// bottom of "Moderate", the freezing point, "Hot" at 36 to 45 °C and "Very
// Hot" from 46 °C. No temperature goes below absolute zero, -273 °C. °F is
// °C × 9/5 + 32 rounded to the nearest degree (a whole °C never falls on a
// half °F).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/weather_log.h"

namespace skyloom {

enum class Temperature_Unit : std::uint8_t { None, Celsius, Fahrenheit };

inline constexpr int Absolute_Zero_Celsius = -273;

// The degrees of a temperature total; nothing in Temperature_Unit::None.
std::optional<int> Degrees(std::int64_t temp_total, Temperature_Unit unit);

// The degrees of a day's temperature total; nothing for a day not yet
// described.
std::optional<int> Degrees_On(const Log_Entry& day, Temperature_Unit unit);

// The degrees a temperature word covers, both ends included; an end that
// the scale leaves open is nothing. Nothing at all for a word not on the
// scale or Temperature_Unit::None.
struct Degree_Range {
    std::optional<int> Low, High;

    friend bool operator==(const Degree_Range&, const Degree_Range&) = default;
};
std::optional<Degree_Range> Word_Degrees(std::string_view temp_word, Temperature_Unit unit);

// "°C", "°F", or "" for Temperature_Unit::None.
std::string_view Unit_Symbol(Temperature_Unit unit);

// "-4 °C", "25 °F"; the number alone in Temperature_Unit::None.
std::string Format_Degrees(int degrees, Temperature_Unit unit);

} // namespace skyloom
