// libFuzzer target over typed entries and both parsers. Any input is an
// entry text; every property below must hold for it, or the run aborts.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

#include "model/entries.h"
#include "model/numbers.h"

namespace {

using namespace skyloom;

void Require(bool holds, const char* what, std::string_view input)
{
    if (holds) return;
    std::fprintf(stderr, "property failed: %s\ninput (%zu bytes): %.*s\n", what, input.size(),
                 static_cast<int>(input.size() > 200 ? 200 : input.size()), input.data());
    std::abort();
}

bool Same_Bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A double is written back readably when Parse_Strict and Parse_Prefix both
// read Format_Number's text as the same double (zero of either sign as 0).
void Check_Written_Back(double value, std::string_view input)
{
    Require(std::isfinite(value), "parsers give finite numbers", input);
    const std::string text = Format_Number(value);
    const std::optional<double> back = Parse_Strict(text);
    Require(back.has_value(), "Parse_Strict reads Format_Number text", input);
    const double want = value == 0.0 ? 0.0 : value;
    Require(Same_Bits(*back, want), "Format_Number then Parse_Strict gives the same double", input);
    Require(Same_Bits(Parse_Prefix(text), want),
            "Format_Number then Parse_Prefix gives the same double", input);
}

void Check_Normalised(std::string_view input, int low, int high)
{
    const Normalised_Entry entry = Normalise_Entry(input, low, high);
    Require(entry.value >= low && entry.value <= high, "value lies in [low, high]", input);
    Require(entry.text == Format_Number(entry.value), "text is Format_Number(value)", input);
    const std::optional<double> back = Parse_Strict(entry.text);
    Require(back.has_value() && *back == entry.value, "Parse_Strict(text) is the value", input);
}

// The C library's correctly rounded reading in the "C" locale, saturated the
// way the model saturates.
double Reference(const std::string& text)
{
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const double value = strtod_l(text.c_str(), nullptr, c_locale);
    return std::isinf(value) ? std::copysign(std::numeric_limits<double>::max(), value) : value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    Check_Normalised(input, Value_Low, Value_High);
    Check_Normalised(input, Countdown_Low, Countdown_High);
    Check_Normalised(input, -32768, 32767);
    Check_Normalised(input, -1, 1);

    Check_Written_Back(Parse_Prefix(input), input);

    if (const std::optional<double> strict = Parse_Strict(input)) {
        Check_Written_Back(*strict, input);
        const double prefix = Parse_Prefix(input);
        Require(Same_Bits(prefix, *strict) || (*strict == 0.0 && prefix == 0.0),
                "Parse_Prefix agrees with Parse_Strict on a number text", input);
        // An accepted text holds no NUL, so the C library sees all of it.
        const double want = Reference(std::string(input));
        Require(Same_Bits(*strict, want) || (*strict == 0.0 && want == 0.0),
                "Parse_Strict rounds like strtod", input);
    }
    return 0;
}
