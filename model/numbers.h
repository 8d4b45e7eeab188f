// Number-to-text and text-to-number conversions shared by every part of the
// weather model. They ignore the process locale: the point is always the
// decimal separator.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skyloom {

// Text shown for a number: "-4", "0", "100", "2.5". Whole numbers never carry
// a point, a "+" or a blank; fractions are written in the shortest form that
// reads back as the same double. Negative zero prints as "0".
std::string Format_Number(double value);

template <std::integral Int>
std::string Format_Number(Int value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Reads a text that is a number and nothing else (blanks around it allowed);
// gives nothing for any other text. Values beyond the double range saturate at
// the largest finite double of their sign; values below the smallest
// subnormal become 0.
std::optional<double> Parse_Strict(std::string_view text);

// Reads the number at the start of a text after removing every blank; 0 when
// there is none. Saturates like Parse_Strict.
double Parse_Prefix(std::string_view text);

// Nearest whole number, halves to the even neighbour, limited to 16 bits.
std::int16_t Round_Half_Even(double value);

// Space, tab and line feed.
constexpr bool Is_Blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

} // namespace skyloom
