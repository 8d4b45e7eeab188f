// Tests of typed entries: Normalise_Entry over ordinary and hostile text,
// Apply on the main window's six entries, and Commit_Tables on the 66 cells.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "model/entries.h"
#include "model/numbers.h"
#include "model/state.h"
#include "test_support.h"

namespace skyloom {
namespace {

using namespace std::string_view_literals;
using testing::Changed_Parts;
using testing::Countdown_Texts;
using testing::Names;
using testing::Part;
using testing::Script_Faces;
using testing::Three_Texts;
using testing::Type_Entries;
using testing::Value_Texts;
using testing::Words;

// Two things are checked here: how one typed text becomes a whole number within a range, and how a
// state changes when such texts are committed. The Normalise_Entry tests feed texts through a
// range and let Well_Formed hold the result to the same rules whatever the input. The
// Applied_State tests begin from a started-up state, change entry or cell texts, call Apply or
// Commit_Tables, and often compare the state with a copy taken just before, so that an unwanted
// change shows as well as a missing one. Committed cells go into the tables first and reach the
// copied modifiers, and so the totals, only with a later Apply.
struct Range {
    const char* name;
    int low;
    int high;
};
constexpr Range current_value{"current value", Value_Low, Value_High};
constexpr Range countdown{"countdown", Countdown_Low, Countdown_High};
// Spelled out as numbers. The first test expects the same texts from this range as from
// current_value, so it fails if Value_Low or Value_High moves away from -100 or 100.
constexpr Range table_cell{"table cell", -100, 100};
constexpr Range all_ranges[] = {current_value, countdown, table_cell};

// What every normalised entry must satisfy, whatever the text was.
::testing::AssertionResult Well_Formed(const Normalised_Entry& entry, int low, int high)
{
    if (entry.value < low || entry.value > high) {
        return ::testing::AssertionFailure() << entry.value << " lies outside " << low << " to " << high;
    }
    // The text must be the one Format_Number gives for the value, so "12abc" has to come back as
    // "12" and a zero never as "-0".
    if (entry.text != Format_Number(entry.value)) {
        return ::testing::AssertionFailure() << '"' << entry.text << "\" does not show " << entry.value;
    }
    // The strict parser must accept the text whole. The lenient one would also pass a text with
    // something left over at its end.
    const std::optional<double> back = Parse_Strict(entry.text);
    if (!back || *back != entry.value) {
        return ::testing::AssertionFailure() << '"' << entry.text << "\" does not read back as " << entry.value;
    }
    return ::testing::AssertionSuccess();
}

// Each text goes through both kinds of range. The two expected columns differ only where the first
// is negative, because the countdown range ends at 0: "- 3 5" gives -35 as a value and 0 as a
// countdown.
TEST(Normalise_Entry, Turns_typed_text_into_a_value_in_range)
{
    struct Case {
        std::string_view text;
        std::string_view value_text;      // as a current value or a table cell
        std::string_view countdown_text;  // as a countdown
    };
    // Blanks go first, so " 1 2 " reads as 12. Then the longest number at the start counts and the
    // rest is dropped: "1,5" gives 1, "0x10" gives 0 and "1e2.5" gives 1e2, which is 100. A text
    // with no number gives 0. Halves go to the even neighbour, so 98.5 becomes 98 and 99.5 becomes
    // 100, while 99.50000000000001 is past the half and goes up in its own right.
    const Case cases[] = {
        {"", "0", "0"},            {"abc", "0", "0"},        {"-", "0", "0"},
        {"12abc", "12", "12"},     {" 1 2 ", "12", "12"},    {"4e1", "40", "40"},
        {"1e3", "100", "100"},     {"150", "100", "100"},    {"-150", "-100", "0"},
        {"-3", "-3", "0"},         {"2.5", "2", "2"},        {"3.5", "4", "4"},
        {"-2.5", "-2", "0"},       {"0.5", "0", "0"},        {"1.5", "2", "2"},
        {"99.5", "100", "100"},    {"-99.5", "-100", "0"},   {"100.5", "100", "100"},
        {"-100.5", "-100", "0"},   {"-0.5", "0", "0"},       {"-0.4", "0", "0"},
        {"0.6", "1", "1"},         {"1e400", "100", "100"},  {"-1e400", "-100", "0"},
        {"1e-400", "0", "0"},      {"1e-2147483649", "0", "0"},
        {"0.63571428571428568", "1", "1"},                   {"100.4999", "100", "100"},
        {"-100.0000001", "-100", "0"},                       {"+7", "7", "7"},
        {" \t\n42\n", "42", "42"}, {"0x10", "0", "0"},       {"inf", "0", "0"},
        {"nan", "0", "0"},         {"1,5", "1", "1"},        {"5e-1", "0", "0"},
        {"15e-1", "2", "2"},       {"-0", "0", "0"},         {"00012", "12", "12"},
        {"1e2.5", "100", "100"},   {".5e1", "5", "5"},       {"1.2.3", "1", "1"},
        {"- 3 5", "-35", "0"},     {"100", "100", "100"},    {"-100", "-100", "0"},
        {"99.50000000000001", "100", "100"},                 {"98.5", "98", "98"},
        {"1e99999999999999999999", "100", "100"},
    };
    for (const Case& c : cases) {
        // PrintToString puts quotes around the text and escapes tabs and line ends, so that empty
        // and blank cases can be told apart in a failure.
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        for (const Range& range : {current_value, table_cell}) {
            SCOPED_TRACE(range.name);
            const Normalised_Entry entry = Normalise_Entry(c.text, range.low, range.high);
            EXPECT_EQ(entry.text, c.value_text);
            EXPECT_TRUE(Well_Formed(entry, range.low, range.high));
        }
        const Normalised_Entry entry = Normalise_Entry(c.text, countdown.low, countdown.high);
        EXPECT_EQ(entry.text, c.countdown_text);
        EXPECT_TRUE(Well_Formed(entry, countdown.low, countdown.high));
    }
}

// The result must stay within the bounds even where rounding alone would leave them: 9.5 in 0 to 9
// would round to 10 but gives 9, and 0.5 in 1 to 9 would round to 0 but gives 1.
TEST(Normalise_Entry, Clamps_before_rounding_in_other_ranges)
{
    struct Case {
        std::string_view text;
        int low, high;
        std::string_view want;
    };
    // The last two rows lie inside their range, so there rounding decides: 32766.5 goes to the
    // even 32766 and -32767.5 to the even -32768.
    const Case cases[] = {
        {"10.5", 0, 10, "10"},   {"9.5", 0, 9, "9"},      {"0.5", 1, 9, "1"},
        {"-7.5", -7, 7, "-7"},   {"2.5", 3, 5, "3"},      {"5.5", 3, 5, "5"},
        {"40000", -32768, 32767, "32767"},                {"-40000", -32768, 32767, "-32768"},
        {"32766.5", -32768, 32767, "32766"},              {"-32767.5", -32768, 32767, "-32768"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Normalised_Entry entry = Normalise_Entry(c.text, c.low, c.high);
        EXPECT_EQ(entry.text, c.want);
        EXPECT_TRUE(Well_Formed(entry, c.low, c.high));
    }
}

// Normalising twice must equal normalising once. Apply writes its normalised texts back into the
// entries, so a text that changed on a second pass would make the entries wander with each press.
// The loop takes every whole number of each range, bounds included.
TEST(Normalise_Entry, Keeps_a_normalised_text_as_it_is)
{
    for (const Range& range : all_ranges) {
        for (int n = range.low; n <= range.high; ++n) {
            const Normalised_Entry entry = Normalise_Entry(Format_Number(n), range.low, range.high);
            ASSERT_EQ(entry.value, n);
            ASSERT_EQ(entry.text, Format_Number(n));
        }
    }
}

TEST(Normalise_Entry, Takes_hostile_bytes_without_failing)
{
    // Each text is built only when its turn comes, to keep memory low.
    struct Case {
        // A plain function pointer, to which a lambda converts only if it captures nothing.
        std::string (*make)();
        std::string_view want;
    };
    // Being constexpr, this can be used inside the lambdas below without a capture.
    constexpr std::size_t ten_mb = 10'000'000;
    // Texts with a zero byte inside are built with an explicit length, as the constructor would
    // otherwise stop at that byte. Some literals are split in two because an escape would swallow
    // the digit after it. A zero byte is no blank: it ends the number, so "12", a zero byte and "
    // 34" give 12. The long exponents must be weighed against the long mantissas: a 1 with ten
    // million zeros and e-10000000 is exactly 1.
    const Case cases[] = {
        {[] { return std::string("12\0 34", 6); }, "12"},
        {[] { return std::string(1, '\0'); }, "0"},
        {[] { return std::string("\0" "5", 2); }, "0"},
        {[] { return std::string(1000, '\0'); }, "0"},
        {[] { return std::string("\xff\xfe\xfd"); }, "0"},
        {[] { return std::string("7\xff"); }, "7"},
        {[] { return std::string("\xc3\x28" "5"); }, "0"},
        {[] { return std::string("\xed\xa0\x80" "1"); }, "0"},
        {[] { return std::string("\xef\xbc\x91\xef\xbc\x92"); }, "0"},  // full-width digits
        {[] { return std::string("\x7f\x01\x02" "3"); }, "0"},
        {[] { return std::string(ten_mb, ' '); }, "0"},
        {[] { return std::string(ten_mb, '\t') + "-42" + std::string(10, '\n'); }, "-42"},
        {[] { return std::string(ten_mb, '9'); }, "100"},
        {[] { return "-" + std::string(ten_mb, '9'); }, "-100"},
        {[] { return std::string(ten_mb, '0') + "5"; }, "5"},
        {[] { return "0." + std::string(ten_mb, '0') + "1"; }, "0"},
        {[] { return "1" + std::string(ten_mb, '0') + "e-10000000"; }, "1"},
        {[] { return std::string(ten_mb, '9') + "e-10000000"; }, "1"},
        {[] { return "1e" + std::string(ten_mb, '9'); }, "100"},
        {[] { return "1e-" + std::string(ten_mb, '9'); }, "0"},
        {[] { return std::string(ten_mb / 2, ' ') + std::string(ten_mb / 2, '1'); }, "100"},
        {[] {
             // Four characters a turn make ten million in all. Without the blanks they read 1212
             // and so on for five million digits, which clamps to 100.
             std::string mixed;
             for (std::size_t i = 0; i < ten_mb / 4; ++i) mixed += "1 2\t";
             return mixed;
         },
         "100"},
        {[] { return std::string(ten_mb, '.'); }, "0"},
        {[] { return std::string(ten_mb, '-'); }, "0"},
        {[] { return std::string(ten_mb, 'e'); }, "0"},
        {[] { return std::string(ten_mb, '\0') + "9"; }, "0"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The index stands for the text, which may be ten million characters long.
        SCOPED_TRACE(i);
        const std::string text = cases[i].make();
        const Normalised_Entry entry = Normalise_Entry(text, table_cell.low, table_cell.high);
        EXPECT_EQ(entry.text, cases[i].want);
        EXPECT_TRUE(Well_Formed(entry, table_cell.low, table_cell.high));
        // For a countdown only the form is checked, since the expected texts are those of a table
        // cell and some, such as "-42", are negative.
        EXPECT_TRUE(Well_Formed(Normalise_Entry(text, countdown.low, countdown.high), countdown.low,
                                countdown.high));
    }
}

class Applied_State : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The faces are scripted before Start_Up, so that draws made while starting up come from
        // them and each test begins from the same state.
        Script_Faces(state, {3, 1, 6});
        Start_Up(state);
    }

    Model_State state;
};

TEST_F(Applied_State, Apply_commits_the_six_entries)
{
    // The first three texts are the current values and the other three the countdowns, both in the
    // order Temp, Precip, Wind. 25.5 rounds to the even 26, 250 clamps to 100, and "7 days" keeps
    // its leading 7.
    Type_Entries(state, {"25.5", "abc", "250"}, {"-3", "0.6", "7 days"});
    Apply(state);
    EXPECT_EQ(state.Current_Value, (Weather_Triple{26, 0, 100}));
    EXPECT_EQ(state.Change_In, (Weather_Triple{0, 1, 7}));
    EXPECT_EQ(Value_Texts(state), (Three_Texts{"26", "0", "100"}));
    EXPECT_EQ(Countdown_Texts(state), (Three_Texts{"0", "1", "7"}));
    // The totals add the season and terrain modifiers, here -20, 1 and 1 together, and are not
    // clamped themselves: the wind shows 101 although its entry stops at 100. The words below go
    // by these totals.
    EXPECT_EQ(Modified(state), (Weather_Triple{6, 1, 101}));
    EXPECT_EQ(Words(state), (Three_Texts{"Moderate", "None", "Extreme"}));
}

TEST_F(Applied_State, Apply_clamps_before_rounding)
{
    // Only 99.5 lies inside the range and is rounded up to 100. 100.5 and -100.5 are stopped at
    // the bounds.
    Type_Entries(state, {"100.5", "99.5", "-100.5"}, {"100.5", "-0.4", "99.5"});
    Apply(state);
    EXPECT_EQ(state.Current_Value, (Weather_Triple{100, 100, -100}));
    EXPECT_EQ(state.Change_In, (Weather_Triple{100, 0, 100}));
}

TEST_F(Applied_State, Apply_replaces_the_start_up_dashes_with_words)
{
    // Starting up leaves dashes, even though the values are already set. The first Apply puts
    // words there without anything having been typed.
    EXPECT_EQ(state.Temperature_Val, "---");
    Apply(state);
    EXPECT_EQ(Words(state), (Three_Texts{"Cool", "None", "None"}));
}

TEST_F(Applied_State, Apply_twice_leaves_the_state_of_applying_once)
{
    // Texts that the first Apply has to rewrite, to "12", "0" and "100". With clean texts the
    // second Apply would have nothing to prove.
    state.Temp_SV = " 1 2x";
    state.Wind_SV = "-0.5";
    state.Precip_CV = "1e400";
    Apply(state);
    const Model_State once = state;
    Apply(state);
    EXPECT_TRUE(Changed_Parts(once, state).empty());
}

TEST_F(Applied_State, Apply_draws_nothing_and_leaves_day_tables_and_rows_alone)
{
    Next_Day(state);
    Select_Season(state, 4);
    Select_Terrain(state, 9);
    Table_Texts texts = Table_Cell_Texts(state);
    // Each row takes three cells, so row 9 starts at cell 27. The terrain table fills cells 0 to
    // 29, which puts the season cell below at 30 + 12 + 1 = 43.
    texts[3 * 9] = "-30";        // Deep Water, Temp
    texts[30 + 3 * 4 + 1] = "8";  // Spring (2), Precip
    Commit_Tables(state, texts);
    state.Temp_SV = "-50.2";
    state.Wind_CV = "0.4";
    const Model_State before = state;
    // With an empty script there are no faces to draw, and the count read after Apply must be 0.
    state.Random.Script({});

    Apply(state);

    EXPECT_EQ(state.Random.Draws_Taken(), 0u);
    // The 8 here and the -30 below are the cells committed above. They had to come after the two
    // Select calls, so that only Apply could have copied them into the modifiers.
    EXPECT_EQ(state.Season_Mod, (Weather_Triple{0, 8, -5}));
    EXPECT_EQ(state.Terrain_Mod, (Weather_Triple{-30, 0, 3}));
    // This is the complete list of changes, so a table, row or day that Apply touched would fail
    // the comparison too.
    EXPECT_EQ(Changed_Parts(before, state),
              Names({Part::Season_Mod, Part::Terrain_Mod, Part::Change_In, Part::Current_Value,
                     Part::Current_Value_Texts, Part::Change_In_Texts, Part::Descriptor_Words}));
}

TEST_F(Applied_State, Apply_brings_a_drifted_value_back_into_range)
{
    // Value and text agree on 103, so an Apply that acted only on a difference between the two
    // would miss it. Both must come back as 100.
    state.Current_Value.Temp = 103;
    state.Temp_SV = "103";
    Apply(state);
    EXPECT_EQ(state.Current_Value.Temp, 100);
    EXPECT_EQ(state.Temp_SV, "100");
}

TEST_F(Applied_State, Commit_Tables_fills_cells_in_table_order)
{
    Table_Texts texts;
    for (std::size_t cell = 0; cell < Table_Cells; ++cell) {
        // Every cell gets a different number, so two swapped cells cannot go unnoticed. Cell 0
        // reads "-33.25 typed" and must become -33.
        texts[cell] = Format_Number(static_cast<int>(cell) - 33) + ".25 typed";
    }
    const Table_Texts shown = Commit_Tables(state, texts);
    // Cell c holds c - 33: row r's quantity q is cell 3 r + q of its table,
    // and the season table starts at cell 30.
    const auto typed_in = [](std::size_t first_cell, std::size_t row, Quantity q) {
        // The index is cast to a signed type before 33 is taken off, as an unsigned one would wrap
        // for the first 33 cells. Season row 4, Precip, is cell 43 and holds 10.
        return static_cast<std::int64_t>(first_cell + 3 * row + static_cast<std::size_t>(q)) - 33;
    };
    for (std::size_t row = 0; row < Terrain_Rows; ++row) {
        for (const Quantity q : Quantities) {
            EXPECT_EQ(Value(state.Terrain_Table[row], q), typed_in(0, row, q))
                << Terrain_Names[row].Name;
        }
    }
    for (std::size_t row = 0; row < Season_Rows; ++row) {
        for (const Quantity q : Quantities) {
            EXPECT_EQ(Value(state.Season_Table[row], q), typed_in(30, row, q))
                << Season_Names[row].Name;
        }
    }
    for (std::size_t cell = 0; cell < Table_Cells; ++cell) {
        EXPECT_EQ(shown[cell], Format_Number(static_cast<int>(cell) - 33)) << cell;
    }
    EXPECT_EQ(shown, Table_Cell_Texts(state));
}

TEST_F(Applied_State, Commit_Tables_normalises_every_cell_to_the_same_range)
{
    Table_Texts texts;
    const std::string_view typed[] = {"150", "-150", "abc", "", "2.5", "-99.5", "1e400", "-0.5"};
    const std::string_view wants[] = {"100", "-100", "0", "0", "2", "-100", "100", "0"};
    // Eight texts against three cells a row: within 24 cells each text meets each quantity, and
    // both tables are longer than that.
    for (std::size_t cell = 0; cell < Table_Cells; ++cell) texts[cell] = typed[cell % 8];
    const Table_Texts shown = Commit_Tables(state, texts);
    for (std::size_t cell = 0; cell < Table_Cells; ++cell) {
        EXPECT_EQ(shown[cell], wants[cell % 8]) << cell;
    }
    EXPECT_EQ(shown, Table_Cell_Texts(state));
}

TEST_F(Applied_State, Commit_Tables_of_normalised_texts_changes_nothing)
{
    const Table_Texts texts = Table_Cell_Texts(state);
    // The first and last cells are pinned to known numbers, so that the comparison below is not
    // made between blank texts.
    EXPECT_EQ(texts[0], "-10");
    EXPECT_EQ(texts[65], "0");
    const Model_State before = state;
    EXPECT_EQ(Commit_Tables(state, texts), texts);
    EXPECT_TRUE(Changed_Parts(before, state).empty());
}

TEST_F(Applied_State, Commit_Tables_changes_only_the_tables)
{
    Next_Day(state);
    // This entry is typed but not applied, and committing tables must not normalise it.
    state.Temp_SV = "typed";
    Table_Texts texts;
    texts.fill("55");
    const Model_State before = state;
    Commit_Tables(state, texts);
    // The copied modifiers are absent from the list, though every cell now holds 55.
    EXPECT_EQ(Changed_Parts(before, state), Names({Part::Terrain_Table, Part::Season_Table}));
}

TEST_F(Applied_State, Committed_cells_reach_the_totals_only_at_the_next_Apply)
{
    // The cell goes from -10 to -20, so the Temp total must go from -10 to -20 too, but only at
    // the Apply. Neither a new day nor a Restart copies the table row again.
    Table_Texts texts = Table_Cell_Texts(state);
    texts[0] = "-20";  // High Mountains, Temp
    Commit_Tables(state, texts);
    EXPECT_EQ(Modified(state).Temp, -10);
    Next_Day(state);
    Restart(state);
    EXPECT_EQ(Modified(state).Temp, -10);
    Apply(state);
    EXPECT_EQ(Modified(state).Temp, -20);
}

TEST_F(Applied_State, Restart_keeps_committed_cells)
{
    Table_Texts texts = Table_Cell_Texts(state);
    // Cell 31 is the second cell of the first season row, which is its Precip.
    texts[31] = "7";
    Commit_Tables(state, texts);
    Restart(state);
    EXPECT_EQ(state.Season_Table[0].Precip, 7);
}

} // namespace
} // namespace skyloom
