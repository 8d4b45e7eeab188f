// Tests of the number conversions: the shapes Format_Number writes, what the
// two parsers accept, correct rounding against the C library's strtod in the
// "C" locale, exact round trips, and rounding halves to even.
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "model/numbers.h"
#include "test_support.h"

namespace skyloom {
namespace {

using namespace std::string_view_literals;

// Number texts are checked in both directions, against fixed tables and against the C library.
// Expect_Parsers_Match_Reference sends one text through both parsers and compares them with strtod
// in an explicit "C" locale. The hardest of its texts are built by Near_Midpoint from the exact
// decimals of Exact_Decimal, around the values of Hard_Doubles. The round trip tests need no
// reference: they format a number, parse the text and compare the result with the start. The
// process locale may have a decimal comma throughout, so a helper that needs "C" numbers must
// choose them for itself and put the old setting back.
constexpr double max_double = std::numeric_limits<double>::max();

// Copying the bytes is the defined way to see a double's representation. Unlike ==, comparing the
// bits tells 0.0 from -0.0.
std::uint64_t Bits(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The inverse of Bits. An arbitrary pattern may be an infinity or a NaN, so callers either skip
// those or draw only from finite patterns.
double From_Bits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The correctly rounded value of a decimal text by the C library, read in
// the "C" locale whatever the process locale is. Beyond the double range
// the model saturates where strtod gives infinity. The Windows C runtime
// spells the locale functions its own way.
#ifdef _WIN32
_locale_t C_Locale()
{
    // Created on the first call and kept until the process ends, so that thousands of conversions
    // share one locale object.
    static const _locale_t c_locale = _create_locale(LC_ALL, "C");
    return c_locale;
}

double Strtod_In_C(const char* text, char** end) { return _strtod_l(text, end, C_Locale()); }
#else
locale_t C_Locale()
{
    // Created once and never freed. The null base asks newlocale for a fresh object instead of a
    // change to an existing one.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c_locale;
}

double Strtod_In_C(const char* text, char** end) { return strtod_l(text, end, C_Locale()); }
#endif

// printf follows the thread's locale; while one of these lives, the
// thread's numbers are those of "C".
class C_Numbers_In_This_Thread {
public:
#ifdef _WIN32
    // The members below are initialised before this body runs, so the thread already has its own
    // locale and the old name is saved by the time "C" is set.
    C_Numbers_In_This_Thread() { std::setlocale(LC_NUMERIC, "C"); }
    ~C_Numbers_In_This_Thread()
    {
        // The name goes back while the thread still has a locale of its own. With the mode
        // restored first, this call could change the locale of the whole process.
        std::setlocale(LC_NUMERIC, previous_.c_str());
        _configthreadlocale(mode_);
    }
#else
    C_Numbers_In_This_Thread() = default;
    // The saved value may be the special handle for the global locale, which uselocale accepts
    // just as it does any other.
    ~C_Numbers_In_This_Thread() { uselocale(previous_); }
#endif
    // A copy would restore the old locale a second time, perhaps in the middle of another object's
    // life.
    C_Numbers_In_This_Thread(const C_Numbers_In_This_Thread&) = delete;
    C_Numbers_In_This_Thread& operator=(const C_Numbers_In_This_Thread&) = delete;

private:
#ifdef _WIN32
    // Declared before previous_ because members are initialised in this order: the thread needs
    // its own locale before that locale's name is read.
    const int mode_ = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    // Kept as a string of its own, because a later setlocale call may overwrite the buffer it
    // returned.
    const std::string previous_ = std::setlocale(LC_NUMERIC, nullptr);
#else
    // One call both installs the "C" locale and returns the one to go back to.
    const locale_t previous_ = uselocale(C_Locale());
#endif
};

double Reference(const std::string& text)
{
    char* end = nullptr;
    const double value = Strtod_In_C(text.c_str(), &end);
    // strtod must have used the whole text. If it stopped early, its value would be no reference
    // for the text under test.
    EXPECT_EQ(static_cast<std::size_t>(end - text.c_str()), text.size()) << text;
    // Turns an infinity into the largest double of the same sign, so "-1e400" is expected to give
    // -max_double.
    if (std::isinf(value)) return std::copysign(max_double, value);
    return value;
}

// Compares doubles bit for bit, but lets a zero match a zero of either sign.
::testing::AssertionResult Same_Double(double got, double want)
{
    if (Bits(got) == Bits(want) || (got == 0.0 && want == 0.0)) {
        return ::testing::AssertionSuccess();
    }
    char buffer[96];
    // Hexadecimal form shows every bit, where two neighbouring doubles could look the same in a
    // short decimal.
    std::snprintf(buffer, sizeof buffer, "got %a, want %a", got, want);
    return ::testing::AssertionFailure() << buffer;
}

// Both parsers must give the correctly rounded value of a number text.
void Expect_Parsers_Match_Reference(const std::string& text)
{
    // Texts can run to well over a thousand characters, so a long one is shown by its first and
    // last 60, which keeps the exponent in view.
    SCOPED_TRACE(text.size() > 120 ? text.substr(0, 60) + "..." + text.substr(text.size() - 60)
                                   : text);
    const double want = Reference(text);
    const std::optional<double> strict = Parse_Strict(text);
    // A failure here leaves only this helper, before the empty result is read. The caller goes on
    // with its next text.
    ASSERT_TRUE(strict.has_value());
    EXPECT_TRUE(Same_Double(*strict, want));
    EXPECT_TRUE(Same_Double(Parse_Prefix(text), want));
}

TEST(Format_Number, Writes_whole_numbers_as_plain_digits)
{
    struct Case {
        double value;
        std::string_view want;
    };
    // Negative zero loses its sign. The literal 9007199254740993 is 2^53 + 1, which no double
    // holds, so it has already become the even neighbour ending in 992 before it is formatted.
    const Case cases[] = {
        {-100, "-100"}, {-1, "-1"}, {0, "0"}, {10, "10"}, {100, "100"},
        {-4, "-4"}, {32767, "32767"}, {-32768, "-32768"}, {-0.0, "0"},
        {1e15, "1000000000000000"}, {9007199254740993.0, "9007199254740992"},
        {-123456789012.0, "-123456789012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(Format_Number(c.value), c.want);
    }
}

TEST(Format_Number, Writes_every_16_bit_value_alike_from_each_type)
{
    for (int n = -32768; n <= 32767; ++n) {
        const std::string text = Format_Number(static_cast<std::int16_t>(n));
        ASSERT_EQ(Format_Number(n), text);
        ASSERT_EQ(Format_Number(static_cast<std::int64_t>(n)), text);
        ASSERT_EQ(Format_Number(static_cast<double>(n)), text);
        // The checks above only show that the types agree with each other; std::to_string is the
        // independent answer.
        ASSERT_EQ(Format_Number(static_cast<double>(n)), std::to_string(n));
    }
}

TEST(Format_Number, Writes_wide_whole_numbers_in_full)
{
    // These limits need all 63 bits. On a detour through double the first would come out as
    // 9223372036854775808.
    EXPECT_EQ(Format_Number(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
    EXPECT_EQ(Format_Number(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(Format_Number(std::int64_t{40000}), "40000");
}

TEST(Format_Number, Writes_fractions_with_a_point_and_no_trailing_zeros)
{
    struct Case {
        double value;
        std::string_view want;
    };
    // The digits are the fewest that read back as the same double: 0.63571428571428568 is written
    // as 0.6357142857142857, and a third stops after sixteen threes.
    const Case cases[] = {
        {2.5, "2.5"},          {-1.5, "-1.5"},       {0.5, "0.5"},
        {-0.5, "-0.5"},        {0.1, "0.1"},         {99.5, "99.5"},
        {100.25, "100.25"},    {1.0 / 3.0, "0.3333333333333333"},
        {0.0001, "0.0001"},    {0.63571428571428568, "0.6357142857142857"},
        {123456.789, "123456.789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(Format_Number(c.value), c.want);
    }
}

TEST(Format_Number, Never_writes_a_leading_sign_blank_or_comma)
{
    // Random bit patterns spread over all exponents, tiny and huge alike, where random decimals
    // would cluster. The fixed seed gives the same patterns on each run.
    std::mt19937_64 engine(7);
    for (int i = 0; i < 20000; ++i) {
        const double value = From_Bits(engine());
        // Patterns with all exponent bits set are infinities or NaNs, about one in 2048.
        if (!std::isfinite(value)) continue;
        const std::string text = Format_Number(value);
        SCOPED_TRACE(text);
        ASSERT_FALSE(text.empty());
        EXPECT_TRUE(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'));
        EXPECT_EQ(text.find_first_of(" ,\t"), std::string::npos);
        EXPECT_EQ(text.find("inf"), std::string::npos);
        // Between these bounds a number must be written without an exponent. Outside them either
        // form is allowed here.
        if (std::fabs(value) >= 1e-5 && std::fabs(value) < 1e15) {
            EXPECT_EQ(text.find_first_of("eE"), std::string::npos);
        }
    }
}

TEST(Parse_Strict, Reads_texts_that_are_numbers)
{
    struct Case {
        std::string_view text;
        double want;
    };
    // Spaces, tabs and line feeds may surround the number. Digits may be missing on one side of
    // the point, as in ".5" and "5.", and zeros may lead the exponent in any number: the long one
    // here still means 1e2.
    const Case cases[] = {
        {"12", 12},       {" -3 ", -3},      {"+7", 7},          {"2.5", 2.5},
        {".5", 0.5},      {"1E+20", 1e20},   {"1e20", 1e20},     {"5.", 5},
        {"-.5", -0.5},    {"007", 7},        {"1e-3", 0.001},    {"2E3", 2000},
        {"\t42\n", 42},   {"\n \t-0.25", -0.25}, {"1.e2", 100},  {"+.5e+1", 5},
        {"0", 0},         {"-0", 0},         {"1e0000000000000000000000002", 100},
        {"0.63571428571428568", 0.63571428571428568},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> got = Parse_Strict(c.text);
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(Same_Double(*got, c.want));
    }
}

TEST(Parse_Strict, Fails_on_anything_else)
{
    // Blanks inside a number are refused, although Parse_Prefix would remove them, and a carriage
    // return, vertical tab or form feed does not count as a blank even at the ends. The sv suffix
    // keeps the zero bytes as part of the text, where a plain literal would end at the first of
    // them.
    const std::string_view cases[] = {
        "",      "   ",    "-",      "+",     ".",     "-.",    "+.",    "abc",
        "12abc", "1.2.3",  "1 2",    "1e",    "1e+",   "1E-",   "e5",    ".e5",
        "+-1",   "--1",    "1,5",    "1'000", "1_000", "0x10",  "0X1p3", "inf",
        "-inf",  "nan",    "NaN",    "infinity", "\r12", "12\r", "1e5.5", "1.5e",
        "12\0"sv, "\0 12"sv, "\xef\xbc\x91", "1\xc2\xa0", "1e 5", "- 1", "$5",
        "\v1",   "\f1",    "1d5",    "1f",    "١",
    };
    for (const std::string_view text : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        EXPECT_FALSE(Parse_Strict(text).has_value());
    }
}

TEST(Parse_Prefix, Reads_the_number_at_the_start_after_removing_blanks)
{
    struct Case {
        std::string_view text;
        double want;
    };
    // An exponent counts only once it has a digit: "1e+x" is 1, while "2.5e-1x" is 0.25. As blanks
    // are gone before the number is read, "1e5 6" is 1e56 and "12x 3" still ends at the x with 12.
    // A carriage return stays and stops the number, so "3\r4" is 3.
    const Case cases[] = {
        {"12abc", 12},   {"abc", 0},       {"", 0},         {" 1 2 ", 12},
        {"-3.75x", -3.75}, {"1.2.3", 1.2}, {"4e1", 40},     {"-", 0},
        {".5", 0.5},     {"1e", 1},        {"1e+", 1},      {"1ex", 1},
        {"1e+x", 1},     {"1 e 5", 1e5},   {"- 3", -3},     {"\t4\n2", 42},
        {"+.5", 0.5},    {"-.e5", 0},      {"..5", 0},      {"0x1A", 0},
        {"inf", 0},      {"nan", 0},       {"1,5", 1},      {"5.e1", 50},
        {"2.5e-1x", 0.25}, {"e5", 0},      {"+-1", 0},      {"12\0 34"sv, 12},
        {"7\xff", 7},    {"\xff" "7", 0},  {"   ", 0},       {"1e5.5", 1e5},
        {"3\r4", 3},     {"1 000 000", 1e6},
        // Blanks where the scan is still deciding whether the number goes on.
        {"1e 5", 1e5},   {"1e+ 5", 1e5},   {"1e- 5", 1e-5}, {"1e5 6", 1e56},
        {"12x 3", 12},   {"-. 5", -0.5},   {"1 .5", 1.5},   {"1.5 e-1", 0.15},
        {"1.5e -1", 0.15}, {"1.5ex 1", 1.5}, {"7e+x 1", 7},  {"\t\t-\t4", -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        EXPECT_TRUE(Same_Double(Parse_Prefix(c.text), c.want));
    }
}

TEST(Parsers, Saturate_beyond_the_double_range_and_flush_below_it)
{
    struct Case {
        std::string text;
        double want;
    };
    // Mantissa and exponent must be weighed together: "0.01e310" is 1e308 and in range, while
    // "100e307" is 1e309 and saturates. A zero mantissa stays zero under any exponent. Half the
    // smallest subnormal lies between 2.4703282292062327e-324 and the same text ending in 8, so
    // the first goes to 0 and the second up to that subnormal. A 1 with 100000 zeros is 1e-400
    // under e-100400 and 1e400 under e-99600.
    const Case cases[] = {
        {"1e400", max_double},
        {"-1e400", -max_double},
        {"1.7976931348623159e308", max_double},
        {"1e2147483648", max_double},
        {"1e99999999999999999999999", max_double},
        {"-9e99999999999999999999999", -max_double},
        {"1" + std::string(400, '0'), max_double},
        {"100e307", max_double},
        {"0.01e310", 1e308},
        {"0." + std::string(400, '0') + "1e400", 0.1},
        {"1" + std::string(400, '0') + "e-400", 1},
        {"1e-400", 0},
        {"-1e-400", 0},
        {"1e-2147483649", 0},
        {"1e-99999999999999999999999", 0},
        {"0e2147483648", 0},
        {"0.000e99999999999", 0},
        {"2.4703282292062327e-324", 0},
        {"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min()},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"1000e-330", 0},
        // A long mantissa and a long exponent that almost cancel decide
        // together which way the value left the range.
        {"1" + std::string(100000, '0') + "e-100400", 0},
        {"1" + std::string(100000, '0') + "e-99600", max_double},
        {"0." + std::string(100000, '0') + "1e100400", max_double},
        {"0." + std::string(100000, '0') + "1e99600", 0},
        {"1" + std::string(100000, '0') + "e-100000", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const std::optional<double> strict = Parse_Strict(c.text);
        ASSERT_TRUE(strict.has_value());
        EXPECT_TRUE(Same_Double(*strict, c.want));
        EXPECT_TRUE(Same_Double(Parse_Prefix(c.text), c.want));
        // Trailing letters must not open another way to an infinity.
        EXPECT_TRUE(std::isfinite(Parse_Prefix(c.text + "xyz")));
    }
}

// The exact decimal expansion of a long double, which holds the midpoint of
// two neighbouring doubles exactly: "d.ddd…e±x" with no trailing zeros.
std::string Exact_Decimal(long double value)
{
    // A midpoint needs one bit more than a double has. Where long double is no wider, the build
    // stops here, as the texts would not be midpoints at all.
    static_assert(std::numeric_limits<long double>::digits > std::numeric_limits<double>::digits);
    // Room for the 1200 decimals below, with sign, first digit, point and exponent to spare.
    std::vector<char> buffer(1400);
    {
        const C_Numbers_In_This_Thread point;  // the point is wanted here
        // 1200 places are more than the midpoint of two doubles can fill, so the digits are exact
        // and end in zeros.
        std::snprintf(buffer.data(), buffer.size(), "%.1200Le", value);
    }
    std::string text(buffer.data());
    const std::size_t e = text.find('e');
    // `last` is one past the final character kept. The loop stops at the point at the latest, and
    // the point then goes too if nothing follows it: "2.500e+00" becomes "2.5e+00" and "1.000e+00"
    // becomes "1e+00".
    std::size_t last = e;
    while (text[last - 1] == '0') --last;
    if (text[last - 1] == '.') --last;
    return text.substr(0, last) + text.substr(e);
}

// Texts just at, just above and just below the midpoint between `value`
// and the next double up, which are where a parser is most likely to round
// the wrong way. `padding` digits push the deciding digit far out.
std::vector<std::string> Near_Midpoint(double value, std::size_t padding)
{
    // Both neighbours are widened before they are added. In double the sum would be rounded, or
    // would overflow near the top of the range. `value` must be below max_double, or there is no
    // next double to meet.
    const long double midpoint =
        (static_cast<long double>(value) +
         static_cast<long double>(std::nextafter(value, max_double))) / 2.0L;
    const std::string exact = Exact_Decimal(midpoint);
    const std::size_t e = exact.find('e');
    std::string mantissa = exact.substr(0, e);
    const std::string exponent = exact.substr(e);
    // Without a point the padding zeros would multiply the number instead of extending its
    // fraction: "1" with "00" and "1" after it would read 1001.
    if (mantissa.find('.') == std::string::npos) mantissa += '.';

    std::string below = mantissa;
    std::size_t last = below.size() - 1;
    while (below[last] == '0' || below[last] == '.') --last;
    // Lowering one digit and filling up with nines goes just below the midpoint. With a padding of
    // 2, a mantissa of 2.5 becomes 2.499.
    --below[last];  // the last non-zero digit, now one lower
    below += std::string(padding, '9');

    // In order: the tie itself, which must go to the even neighbour, a text above it, which must
    // go up, and one below it, which must go down.
    return {
        exact,
        mantissa + std::string(padding, '0') + "1" + exponent,
        below + exponent,
    };
}

std::vector<double> Hard_Doubles()
{
    // Every value is finite, not negative and below max_double, as Near_Midpoint requires. Several
    // sit where the spacing of doubles changes: around the smallest normal number, at powers of
    // two and at the top of the range.
    std::vector<double> values = {
        0.0,
        std::numeric_limits<double>::denorm_min(),
        2 * std::numeric_limits<double>::denorm_min(),
        3 * std::numeric_limits<double>::denorm_min(),
        std::nextafter(std::numeric_limits<double>::min(), 0.0),
        std::numeric_limits<double>::min(),
        1.0,
        std::nextafter(1.0, 0.0),
        0.1,
        0.63571428571428568,
        9007199254740992.0,
        4503599627370496.0,
        1e23,
        8.98846567431158e307,
        std::nextafter(max_double, 0.0),
        123456789.0,
        0.3,
        2.0 / 3.0,
        1e-300,
        5e-310,
    };
    std::mt19937_64 engine(2024);
    // 0x7fefffffffffffff is the pattern of max_double. Taking one off leaves it out, since it has
    // no finite neighbour above.
    std::uniform_int_distribution<std::uint64_t> finite_bits(0, 0x7fefffffffffffffULL - 1);
    for (int i = 0; i < 30; ++i) values.push_back(From_Bits(finite_bits(engine)));
    // Patterns with no exponent bit set are the subnormals. They are about one in two thousand of
    // the range above, so they get draws of their own.
    std::uniform_int_distribution<std::uint64_t> subnormal_bits(1, 0x000fffffffffffffULL);
    for (int i = 0; i < 10; ++i) values.push_back(From_Bits(subnormal_bits(engine)));
    return values;
}

TEST(Parsers, Round_correctly_at_and_around_midpoints)
{
    for (const double value : Hard_Doubles()) {
        for (const std::string& text : Near_Midpoint(value, 0)) {
            Expect_Parsers_Match_Reference(text);
            // The sign must not affect the rounding: a negative tie goes to the neighbour with the
            // even mantissa as well.
            Expect_Parsers_Match_Reference("-" + text);
        }
    }
}

TEST(Parsers, Round_correctly_when_the_deciding_digit_is_700_digits_out)
{
    for (const double value : Hard_Doubles()) {
        // Padding pushes the one digit that breaks the tie more than 700 places out. A parser that
        // kept a fixed number of digits and dropped the rest would see an exact tie and could
        // round the wrong way.
        for (const std::string& text : Near_Midpoint(value, 700)) {
            Expect_Parsers_Match_Reference(text);
        }
    }
}

TEST(Parsers, Read_the_exact_decimal_of_every_double_as_that_double)
{
    for (const double value : Hard_Doubles()) {
        const std::string text = Exact_Decimal(static_cast<long double>(value));
        Expect_Parsers_Match_Reference(text);
        // Compared with the starting value itself, so this check does not depend on strtod.
        EXPECT_TRUE(Same_Double(*Parse_Strict(text), value));
    }
}

TEST(Parsers, Round_known_hard_texts_correctly)
{
    // 9007199254740993 is a tie between the doubles ending in 992 and 994 and goes to the even
    // 992, but with a 1 far behind the point it must go to 994. The three long texts beginning
    // 0.1000 are the exact decimal of the double nearest 0.1 and its neighbours by one in the last
    // digit, and all three must give that double.
    const std::string cases[] = {
        "0.63571428571428568",
        "2.2250738585072011e-308",
        "2.2250738585072012e-308",
        "2.2250738585072014e-308",
        "9007199254740993",
        "9007199254740992.5",
        "9007199254740993.0000000000000000000000000001",
        "9007199254740994.9999999999999999999999999999",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "179769313486231570814527423731704356798070567525844996598917476803157260780028538760"
        "589558632766878171540458953514382464234321326889464182768467546703537516986049910576"
        "551282076245490090389328944075868508455133942304583236903222948165808559332123348274"
        "797826204144723168738177180919299881250404026184124858368",
        "7.3177701707893310e+15",
        "5e-324",
        "1e23",
        "8.589973e9",
        "0.1000000000000000055511151231257827021181583404541015625",
        "0.1000000000000000055511151231257827021181583404541015624",
        "0.1000000000000000055511151231257827021181583404541015626",
        "123456789012345678901234567890",
        "0.000000000000000000000000000000000000000000000000000000000000000000000001",
        "4.4501477170144022e-308",
        "4.4501477170144023e-308",
        "3.4028234664e38",
        "1." + std::string(700, '9'),
        "0." + std::string(700, '9') + "e1",
        std::string(700, '1'),
        "1" + std::string(300, '0') + "." + std::string(400, '0') + "1",
    };
    for (const std::string& text : cases) Expect_Parsers_Match_Reference(text);
    // The compiler's reading of the same literal serves as a second reference beside strtod.
    EXPECT_TRUE(Same_Double(*Parse_Strict("0.63571428571428568"), 0.63571428571428568));
}

// Decimal texts of random length, exponent and form (sign, point position,
// leading zeros, exponent letter), across the whole double range.
TEST(Parsers, Round_random_decimal_texts_like_the_C_library)
{
    std::mt19937_64 engine(99);
    // Gives 0 to n - 1, so n must not be zero. Taking the remainder instead of using a library
    // distribution gives the same texts with every standard library.
    const auto below = [&](std::uint64_t n) { return static_cast<int>(engine() % n); };
    for (int i = 0; i < 400; ++i) {
        std::string text;
        // Forms 0 and 3 write no sign, so about half the texts have none.
        const int form = below(4);
        if (form == 1) text += '-';
        if (form == 2) text += '+';
        if (below(3) == 0) text += std::string(static_cast<std::size_t>(below(4)), '0');
        // Every fourth text may have up to 60 digits, far more than the 17 that are enough to tell
        // any two doubles apart.
        const int digits = 1 + below(i % 4 == 0 ? 60 : 20);
        // The point may fall anywhere from before the first digit to after the last. In the latter
        // case the loop ends before reaching it, and the text has no point.
        const int point = below(static_cast<std::uint64_t>(digits) + 1);
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + below(10));
        }
        text += below(2) != 0 ? 'e' : 'E';
        // From -360 to 339, which passes both ends of the double range, so some texts must
        // saturate and some must become zero.
        const int exponent = below(700) - 360;
        // std::to_string writes the minus itself, and a plus in front of it would make the text no
        // number.
        if (exponent >= 0 && below(2) != 0) text += '+';
        text += std::to_string(exponent);
        Expect_Parsers_Match_Reference(text);
    }
}

TEST(Round_trip, Gives_back_every_16_bit_whole_number)
{
    for (int n = -32768; n <= 32767; ++n) {
        const std::string text = Format_Number(static_cast<std::int16_t>(n));
        const std::optional<double> back = Parse_Strict(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(*back, n);
        ASSERT_EQ(Parse_Prefix(text), n);
    }
}

TEST(Round_trip, Gives_back_random_finite_doubles_bit_for_bit)
{
    std::mt19937_64 engine(31337);
    int checked = 0;
    while (checked < 200000) {
        const double value = From_Bits(engine());
        if (!std::isfinite(value)) continue;
        // Only finite values count, so the test makes its full 200000 checks however many patterns
        // are skipped.
        ++checked;
        const std::string text = Format_Number(value);
        const std::optional<double> back = Parse_Strict(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Equal bits are a stricter demand than equal values: the shortest text has to lead back
        // to this very double and not to a neighbour.
        ASSERT_EQ(Bits(*back), Bits(value)) << text;
        ASSERT_EQ(Bits(Parse_Prefix(text)), Bits(value)) << text;
    }
}

TEST(Round_trip, Gives_back_doubles_at_the_edges_of_each_form)
{
    // The values lie on both sides of the places where the written form or the arithmetic may
    // change: 1e-5, 1e15, and 2^63, the first whole number above the 64-bit signed range.
    // 4503599627370495.5 is the largest double with a fraction. Zero is left out because its
    // negative comes back as plain zero and would fail the comparison of bits.
    std::vector<double> values = {
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
        max_double, 1e-5, std::nextafter(1e-5, 0.0), 1e15, std::nextafter(1e15, 0.0),
        std::nextafter(1e15, 2e15), 9e18, std::nextafter(9e18, 0.0), 9.2233720368547758e18,
        0.1, 1.0 / 3.0, 2.5, 99.5, 100.5, std::nextafter(100.0, 0.0), std::nextafter(100.0, 200.0),
        4503599627370495.5, 9007199254740991.0,
    };
    std::mt19937_64 engine(5);
    std::uniform_real_distribution<double> small(-1000.0, 1000.0);
    for (int i = 0; i < 5000; ++i) values.push_back(small(engine));
    // Loops over a copy, because push_back may move the vector's storage and would also keep
    // extending the loop.
    for (const double positive : std::vector<double>(values)) values.push_back(-positive);
    for (const double value : values) {
        const std::string text = Format_Number(value);
        SCOPED_TRACE(text);
        const std::optional<double> back = Parse_Strict(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(Bits(*back), Bits(value));
    }
}

TEST(Round_trip, Writes_negative_zero_as_zero)
{
    EXPECT_EQ(Format_Number(-0.0), "0");
    // Same_Double would let either zero pass, so the bits are compared to show that the sign is
    // really gone.
    EXPECT_EQ(Bits(*Parse_Strict(Format_Number(-0.0))), Bits(0.0));
}

TEST(Round_Half_Even, Rounds_to_nearest_and_halves_to_even)
{
    struct Case {
        double value;
        int want;
    };
    // 0.49999999999999994 is the largest double below a half. Adding 0.5 and cutting off the
    // fraction would give 1, as the sum itself rounds up to 1. The two nextafter cases lie just
    // past a half and must go away from zero, to 1 and -1.
    const Case cases[] = {
        {0.5, 0},      {1.5, 2},       {2.5, 2},      {-2.5, -2},    {-3.5, -4},
        {99.5, 100},   {100.5, 100},   {-0.5, 0},     {2.4999, 2},   {-1.5, -2},
        {-99.5, -100}, {-100.5, -100}, {0.6, 1},      {-0.4, 0},     {-0.0, 0},
        {3.5, 4},      {7, 7},         {-7, -7},      {0.49999999999999994, 0},
        {std::nextafter(0.5, 1.0), 1}, {std::nextafter(-0.5, -1.0), -1},
        {32767.4, 32767}, {-32768.4, -32768}, {32766.5, 32766}, {-32767.5, -32768},
        {1e-300, 0},   {-1e-300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Round_Half_Even(c.value), c.want);
    }
}

TEST(Locale, Conversions_ignore_the_process_locale)
{
    const std::string& pinned = testing::Pinned_Locale();
    // The name is set when the test environment starts, so an empty one means that step did not
    // run.
    ASSERT_FALSE(pinned.empty());
    // The pinned locale must still be in force at this point, or the checks below would say
    // nothing about it.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), pinned.c_str());
    // Printed so that the log tells whether a decimal comma was in force. Under "C" the same
    // checks pass but show less.
    std::printf("running under locale %s (decimal point '%s')\n", pinned.c_str(),
                std::localeconv()->decimal_point);

    EXPECT_EQ(Format_Number(2.5), "2.5");
    EXPECT_EQ(Format_Number(-1234567.25), "-1234567.25");
    EXPECT_EQ(Format_Number(1e20), "1e+20");
    EXPECT_EQ(Parse_Strict("2.5"), 2.5);
    EXPECT_FALSE(Parse_Strict("2,5").has_value());
    EXPECT_FALSE(Parse_Strict("1.234,5").has_value());
    // Even where the locale writes its decimals with a comma, the comma ends the number here and
    // the 5 is dropped.
    EXPECT_EQ(Parse_Prefix("2,5"), 2.0);
    EXPECT_EQ(Parse_Prefix("-0.75"), -0.75);
}

} // namespace
} // namespace skyloom
