// Locale-free number conversions. std::from_chars gives the correctly rounded
// double for any decimal text; the scanners here decide which characters form
// the number, since from_chars alone would also accept "inf", "nan" and
// hexadecimal forms.
#include "model/numbers.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>

namespace skyloom {
namespace {

constexpr bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// Where a number's parts lie within a text.
struct Number_Span {
    std::size_t end = 0;           // one past the last character of the number
    std::size_t mantissa_end = 0;  // one past the last digit or point of the mantissa
    bool has_digit = false;        // the mantissa holds at least one digit
};

// Scans the longest run at the start of `text` that has the form of a
// number: an optional sign, digits with at most one point, then an exponent
// only where at least one digit follows its letter and optional sign.
Number_Span Scan_Number(std::string_view text)
{
    Number_Span span;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool seen_point = false;
    while (i < text.size()) {
        if (Is_Digit(text[i])) {
            span.has_digit = true;
        } else if (text[i] == '.' && !seen_point) {
            seen_point = true;
        } else {
            break;
        }
        ++i;
    }
    span.mantissa_end = i;
    span.end = i;
    if (span.has_digit && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && Is_Digit(text[j])) {
            while (j < text.size() && Is_Digit(text[j])) ++j;
            span.end = j;
        }
    }
    return span;
}

// Whether an out-of-range number overflowed (rather than underflowed): its
// decimal order of magnitude, the position of its first non-zero digit plus
// its exponent, is positive.
bool Overflows(std::string_view number, std::size_t mantissa_end)
{
    constexpr long long cap = 1'000'000'000;
    long long order = 0;
    bool found = false;
    bool after_point = false;
    long long digits_before_point = 0;
    long long zeros_after_point = 0;
    for (std::size_t i = 0; i < mantissa_end; ++i) {
        const char c = number[i];
        if (c == '.') {
            after_point = true;
        } else if (Is_Digit(c)) {
            if (c != '0' && !found) {
                found = true;
                if (after_point) {
                    order = -zeros_after_point;
                } else {
                    // Count the integer digits from here to the point.
                    std::size_t k = i;
                    while (k < mantissa_end && Is_Digit(number[k])) {
                        ++k;
                        if (digits_before_point < cap) ++digits_before_point;
                    }
                    order = digits_before_point;
                }
                break;
            }
            if (after_point && zeros_after_point < cap) ++zeros_after_point;
        }
    }
    long long exponent = 0;
    bool negative_exponent = false;
    std::size_t i = mantissa_end;
    if (i < number.size()) {
        ++i;  // the exponent letter
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
            negative_exponent = number[i] == '-';
            ++i;
        }
        for (; i < number.size(); ++i) {
            if (exponent < cap) exponent = exponent * 10 + (number[i] - '0');
        }
    }
    return order + (negative_exponent ? -exponent : exponent) > 0;
}

// The value of a text that Scan_Number has accepted as a number.
double Value_Of(std::string_view number, std::size_t mantissa_end)
{
    bool negative = false;
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
        negative = number.front() == '-';
        // from_chars takes "-" but not "+"; drop either and apply the sign.
        number.remove_prefix(1);
        --mantissa_end;
    }
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        value = Overflows(number, mantissa_end) ? std::numeric_limits<double>::max() : 0.0;
    } else if (result.ec != std::errc() || std::isinf(value)) {
        value = std::isinf(value) ? std::numeric_limits<double>::max() : 0.0;
    }
    return negative ? -value : value;
}

} // namespace

std::string Format_Number(double value)
{
    if (value == 0.0 || std::isnan(value)) return "0";
    if (std::fabs(value) < 9.0e18) {
        const auto whole = static_cast<long long>(value);
        if (static_cast<double>(whole) == value) return Format_Number(whole);
    }
    char buffer[400];
    const double magnitude = std::fabs(value);
    const auto format = (magnitude >= 1e-5 && magnitude < 1e15) ? std::chars_format::fixed
                                                                 : std::chars_format::general;
    const auto result = format == std::chars_format::fixed
                            ? std::to_chars(buffer, buffer + sizeof buffer, value, format)
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<double> Parse_Strict(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size() && Is_Blank(text[begin])) ++begin;
    std::size_t end = text.size();
    while (end > begin && Is_Blank(text[end - 1])) --end;
    const std::string_view number = text.substr(begin, end - begin);

    const Number_Span span = Scan_Number(number);
    if (!span.has_digit || span.end != number.size()) return std::nullopt;
    return Value_Of(number, span.mantissa_end);
}

double Parse_Prefix(std::string_view text)
{
    std::string packed;
    packed.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(packed),
                 [](char c) { return !Is_Blank(c); });

    const Number_Span span = Scan_Number(packed);
    if (!span.has_digit) return 0.0;
    return Value_Of(std::string_view(packed).substr(0, span.end), span.mantissa_end);
}

std::int16_t Round_Half_Even(double value)
{
    if (std::isnan(value)) return 0;
    const double clamped = std::clamp(value, -32768.0, 32767.0);
    const double floor = std::floor(clamped);
    const double fraction = clamped - floor;
    double rounded = floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) rounded = floor + 1.0;
    return static_cast<std::int16_t>(rounded);
}

} // namespace skyloom
