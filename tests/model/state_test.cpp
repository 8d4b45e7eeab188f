// Tests of the model state: start-up and restart, season and terrain
// choice, the daily drift under scripted dice, the descriptor scales, and
// which outputs each operation sets and which it leaves alone.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "model/entries.h"
#include "model/numbers.h"
#include "model/state.h"
#include "test_support.h"

namespace skyloom {
namespace {

using testing::Changed_Parts;
using testing::Countdown_Texts;
using testing::Face_Draw;
using testing::Names;
using testing::Part;
using testing::Script_Faces;
using testing::Three_Texts;
using testing::Value_Texts;
using testing::Words;

// A started state whose dice are scripted and whose every field is given a
// value of its own, so that a change anywhere shows.
class Started_State : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The script goes in before Start_Up, which seeds the source and then rolls; a script
        // outlasts seeding, so the countdowns become 4, 2 and 5. Later draws give 0.0, face 1,
        // until a test scripts its own.
        Script_Faces(state, {4, 2, 5});
        Start_Up(state);
    }

    // Countdowns that differ per quantity, and texts that match.
    void Set_Days(std::int64_t temp_days, std::int64_t precip_days, std::int16_t wind_days)
    {
        // The wind field holds 16 bits, so its parameter does too; a 64-bit argument would be a
        // narrowing conversion inside these braces.
        state.Change_In = {temp_days, precip_days, wind_days};
        state.Temp_CV = Format_Number(temp_days);
        state.Precip_CV = Format_Number(precip_days);
        state.Wind_CV = Format_Number(wind_days);
    }

    Model_State state;
};

TEST_F(Started_State, Start_Up_shows_the_first_view)
{
    EXPECT_EQ(Format_Number(state.Day_Count), "0");
    EXPECT_EQ(Words(state), (Three_Texts{"---", "---", "---"}));
    EXPECT_EQ(Value_Texts(state), (Three_Texts{"10", "10", "10"}));
    EXPECT_EQ(state.Current_Value, (Weather_Triple{10, 10, 10}));
    // The totals add the current value, season and terrain: 10 - 10 - 10 = -10, 10 + 0 + 1 = 11
    // and 10 - 5 + 6 = 11.
    const Weather_Triple modified = Modified(state);
    EXPECT_EQ(Format_Number(modified.Temp), "-10");
    EXPECT_EQ(Format_Number(modified.Precip), "11");
    EXPECT_EQ(Format_Number(modified.Wind), "11");
    EXPECT_EQ(state.Season_Row, 0);
    EXPECT_EQ(state.Terrain_Row, 0);
    EXPECT_EQ(state.Season_Mod, (Weather_Triple{-10, 0, -5}));
    EXPECT_EQ(state.Terrain_Mod, (Weather_Triple{-10, 1, 6}));
}

TEST_F(Started_State, Start_Up_rolls_the_three_countdowns_in_order)
{
    EXPECT_EQ(state.Random.Draws_Taken(), 3u);
    // Three different faces make the order visible: the first draw goes to Temp, the second to
    // Precip, the third to Wind.
    EXPECT_EQ(state.Change_In, (Weather_Triple{4, 2, 5}));
    EXPECT_EQ(Countdown_Texts(state), (Three_Texts{"4", "2", "5"}));
}

TEST(Start_Up, Shows_countdowns_of_1_to_6_never_0)
{
    // No script is set, so the dice run on their own seeds; 200 starts with three countdowns each
    // give 600 rolls in which a 0 or 7 could show.
    for (int run = 0; run < 200; ++run) {
        Model_State state;
        Start_Up(state);
        const Three_Texts texts = Countdown_Texts(state);
        for (const Quantity q : Quantities) {
            const std::string& text = texts[static_cast<std::size_t>(q)];
            // The length is asserted first so that reading the first character below is valid and
            // really covers the whole text.
            ASSERT_EQ(text.size(), 1u);
            ASSERT_GE(text[0], '1');
            ASSERT_LE(text[0], '6');
            ASSERT_EQ(text, Format_Number(Value(state.Change_In, q)));
        }
    }
}

TEST(Start_Up, Seeds_the_dice_from_the_clock)
{
    Model_State first;
    Model_State second;
    Start_Up(first);
    Start_Up(second);
    bool differ = false;
    // Two clock seeds taken in quick succession must still differ. One unequal pair settles it,
    // and the short circuit then stops drawing; eight pairs make a chance match between different
    // seeds practically impossible.
    for (int i = 0; i < 8; ++i) differ = differ || first.Random.Draw() != second.Random.Draw();
    EXPECT_TRUE(differ);
}

TEST(Start_Up, Resets_a_used_state_to_the_defaults)
{
    Model_State state;
    Start_Up(state);
    Select_Season(state, 7);
    Select_Terrain(state, 6);
    Table_Texts texts;
    // One array holds the cells of both tables, so this overwrites every terrain and season row,
    // not just the selected ones.
    texts.fill("42");
    Commit_Tables(state, texts);
    Next_Day(state);
    Next_Day(state);
    // Unreadable text is left in the entry to show that the second Start_Up rewrites it instead of
    // reading it.
    state.Temp_SV = "abc";
    Start_Up(state);

    EXPECT_EQ(state.Day_Count, 0);
    EXPECT_EQ(state.Season_Row, 0);
    EXPECT_EQ(state.Terrain_Row, 0);
    EXPECT_EQ(state.Season_Mod, (Weather_Triple{-10, 0, -5}));
    EXPECT_EQ(state.Terrain_Mod, (Weather_Triple{-10, 1, 6}));
    EXPECT_EQ(state.Temp_SV, "10");
    EXPECT_EQ(state.Terrain_Table, Default_Terrain_Table());
    EXPECT_EQ(state.Season_Table, Default_Season_Table());
}

TEST(Tables, Start_from_the_documented_defaults)
{
    // The defaults are spelled out again here rather than taken from the model, so that an
    // accidental edit to the tables fails. Order matters as much as the numbers, since rows are
    // chosen by index.
    const Weather_Triple terrain[] = {
        {-10, 1, 6}, {-5, 1, 3}, {0, 0, 0}, {0, 2, -3}, {0, 0, 0},
        {0, 2, 0},   {5, -1, 0}, {10, -2, 3}, {-5, 0, 3}, {-10, 0, 3},
    };
    const Weather_Triple season[] = {
        {-10, 0, -5}, {-15, 0, 0}, {-10, 0, 5}, {-5, 0, 0}, {0, 5, -5},  {5, 10, 0},
        {10, 5, 5},   {15, 0, 0},  {10, -5, -5}, {5, -10, 0}, {0, -5, 5}, {-5, 0, 0},
    };
    const std::string_view terrain_names[] = {"High Mountains", "Mountains", "Hills", "Forest",
                                              "Plains", "Swamp", "Desert", "Dunes",
                                              "Shallow Water", "Deep Water"};
    const std::string_view season_names[] = {"Winter (1)", "Winter (2)", "Winter (3)",
                                             "Spring (1)", "Spring (2)", "Spring (3)",
                                             "Summer (1)", "Summer (2)", "Summer (3)",
                                             "Fall (1)",   "Fall (2)",   "Fall (3)"};
    for (std::size_t row = 0; row < Terrain_Rows; ++row) {
        SCOPED_TRACE(terrain_names[row]);
        EXPECT_EQ(Default_Terrain_Table()[row], terrain[row]);
        EXPECT_EQ(Terrain_Names[row].Name, terrain_names[row]);
    }
    for (std::size_t row = 0; row < Season_Rows; ++row) {
        SCOPED_TRACE(season_names[row]);
        EXPECT_EQ(Default_Season_Table()[row], season[row]);
        EXPECT_EQ(Season_Names[row].Name, season_names[row]);
    }
    // Spot checks of the short names at the first and ninth terrain rows and the last season row,
    // enough to notice names that have slipped by a row there.
    EXPECT_EQ(Terrain_Names[0].Short_Name, "High_Mtn");
    EXPECT_EQ(Terrain_Names[8].Short_Name, "Sh_Water");
    EXPECT_EQ(Season_Names[11].Short_Name, "Fall3");
}

TEST(Weather_Triple, Each_quantity_reads_and_writes_its_own_field)
{
    Weather_Triple triple{1, 2, 3};
    EXPECT_EQ(Value(triple, Quantity::Temp), 1);
    EXPECT_EQ(Value(triple, Quantity::Precip), 2);
    EXPECT_EQ(Value(triple, Quantity::Wind), 3);
    // Setting replaces and adding accumulates: Temp becomes -7, Precip 2 + 40 = 42 and Wind 3 - 5
    // = -2. Three different results would expose a mix-up of fields.
    Set_Value(triple, Quantity::Temp, -7);
    Add_Value(triple, Quantity::Precip, 40);
    Add_Value(triple, Quantity::Wind, -5);
    EXPECT_EQ(triple, (Weather_Triple{-7, 42, -2}));
    // This order is relied on elsewhere: it sets which quantity draws first, and a quantity cast
    // to an index picks its text from the three.
    EXPECT_EQ(Quantities, (std::array{Quantity::Temp, Quantity::Precip, Quantity::Wind}));
}

TEST(Weather_Triple, Only_Wind_saturates_at_16_bits)
{
    struct Case {
        std::int64_t start, amount, want_wind;
    };
    // The cases reach each limit exactly, pass it by one and pass it by far. A million cut down to
    // 16 bits would be 16960, so the last pair tells clamping from wrapping; 32767 - 32767 = 0
    // shows that a value at the limit can still move away.
    const Case cases[] = {
        {32766, 1, 32767},        {32767, 1, 32767},       {32000, 1000, 32767},
        {-32767, -1, -32768},     {-32768, -1, -32768},    {-32000, -1000, -32768},
        {32767, -32767, 0},       {0, 1'000'000, 32767},   {0, -1'000'000, -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SCOPED_TRACE(c.amount);
        Weather_Triple triple;
        // Each start value fits 16 bits, so setting it loses nothing and any clamping seen
        // afterwards comes from the addition.
        for (const Quantity q : Quantities) Set_Value(triple, q, c.start);
        for (const Quantity q : Quantities) Add_Value(triple, q, c.amount);
        EXPECT_EQ(triple, (Weather_Triple{c.start + c.amount, c.start + c.amount,
                                          static_cast<std::int16_t>(c.want_wind)}));
    }
    Weather_Triple set;
    // Setting clamps too: 40000 merely cut to 16 bits would read as -25536.
    Set_Value(set, Quantity::Wind, 40000);
    EXPECT_EQ(set.Wind, 32767);
    Set_Value(set, Quantity::Wind, -40000);
    EXPECT_EQ(set.Wind, -32768);
}

TEST(Roll_Die, Takes_one_draw_per_die_and_maps_sixths_to_faces)
{
    struct Case {
        double draw;
        int face;
    };
    // A face covers one sixth of the range, lower edge included: 0.5 is exactly three sixths and
    // gives 4. Sixths such as 1/6 have no exact double, so those edges are tested 1e-12 to the
    // side.
    const Case cases[] = {
        {0.0, 1},
        {1.0 / 6.0 - 1e-12, 1},
        {0.25, 2},
        {0.5, 4},
        {5.0 / 6.0 - 1e-12, 5},
        {5.0 / 6.0 + 1e-12, 6},
        {std::nextafter(1.0, 0.0), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        Model_State state;
        state.Random.Script({c.draw, 0.0});
        EXPECT_EQ(Roll_Die(state), c.face);
        EXPECT_EQ(state.Random.Draws_Taken(), 1u);
    }
}

TEST_F(Started_State, Restart_keeps_the_choices_tables_and_day_count)
{
    Select_Season(state, 7);
    Select_Terrain(state, 6);
    Table_Texts texts = Table_Cell_Texts(state);
    texts[0] = "-20";
    Commit_Tables(state, texts);
    // Nine days outlast the first countdowns of 4, 2 and 5, so all three values have drifted from
    // 10 before the restart and the reset has something to undo.
    for (int day = 0; day < 9; ++day) Next_Day(state);
    state.Temp_SV = "abc";
    // The snapshot comes after the typed text and before the restart, so the comparison at the end
    // covers the restart alone.
    const Model_State before = state;

    Script_Faces(state, {6, 1, 3});
    Restart(state);

    EXPECT_EQ(state.Random.Draws_Taken(), 3u);
    EXPECT_EQ(state.Change_In, (Weather_Triple{6, 1, 3}));
    EXPECT_EQ(Countdown_Texts(state), (Three_Texts{"6", "1", "3"}));
    EXPECT_EQ(state.Current_Value, (Weather_Triple{10, 10, 10}));
    EXPECT_EQ(Value_Texts(state), (Three_Texts{"10", "10", "10"}));
    EXPECT_EQ(Words(state), (Three_Texts{"---", "---", "---"}));
    EXPECT_EQ(state.Day_Count, 9);
    EXPECT_EQ(state.Terrain_Table[0].Temp, -20);
    const Weather_Triple modified = Modified(state);
    // Summer (2) gives 15, 0, 0 and Desert 5, -1, 0. The edited -20 belongs to High Mountains,
    // which is not selected, so it stays in the table without entering the total.
    EXPECT_EQ(modified, (Weather_Triple{10 + 15 + 5, 10 + 0 - 1, 10 + 0 + 0}));
    EXPECT_EQ(Changed_Parts(before, state),
              Names({Part::Change_In, Part::Current_Value, Part::Current_Value_Texts,
                     Part::Change_In_Texts, Part::Descriptor_Words}));
}

TEST(Restart, Does_not_seed_the_dice_again)
{
    Model_State state;
    Start_Up(state);
    Next_Day(state);
    // The copy carries the position of the generator with it. Rolling three dice on the copy must
    // then match what Restart rolls on the original.
    Model_State twin = state;
    Restart(state);
    Weather_Triple rolled;
    for (const Quantity q : Quantities) Set_Value(rolled, q, Roll_Die(twin));
    EXPECT_EQ(state.Change_In, rolled);
    // Equal countdowns alone could be luck; equal draws afterwards show that both generators stand
    // at the same place, so Restart took three draws and did not reseed.
    for (int i = 0; i < 16; ++i) ASSERT_EQ(state.Random.Draw(), twin.Random.Draw());
}

TEST_F(Started_State, Select_Season_copies_the_row_and_touches_nothing_else)
{
    Next_Day(state);
    // Typed text that no longer matches the stored numbers would be overwritten by any refresh of
    // the entries, which makes such a side effect visible.
    state.Temp_SV = "typed";
    state.Wind_CV = "also typed";
    for (int row = 0; row < static_cast<int>(Season_Rows); ++row) {
        SCOPED_TRACE(row);
        const Model_State before = state;
        Select_Season(state, row);
        EXPECT_EQ(state.Season_Row, row);
        EXPECT_EQ(state.Season_Mod, state.Season_Table[static_cast<std::size_t>(row)]);
        // Row 0 is already selected on the first pass, so nothing may change at all. The check
        // therefore limits what may differ instead of demanding an exact list.
        for (const std::string& changed : Changed_Parts(before, state)) {
            EXPECT_TRUE(changed == "Season_Row" || changed == "Season_Mod") << changed;
        }
    }
}

TEST_F(Started_State, Select_Terrain_copies_the_row_and_touches_nothing_else)
{
    Next_Day(state);
    state.Precip_SV = "typed";
    for (int row = 0; row < static_cast<int>(Terrain_Rows); ++row) {
        SCOPED_TRACE(row);
        const Model_State before = state;
        Select_Terrain(state, row);
        EXPECT_EQ(state.Terrain_Row, row);
        // The comparison uses the table held in the state, which is what a selection copies from,
        // not the built-in defaults.
        EXPECT_EQ(state.Terrain_Mod, state.Terrain_Table[static_cast<std::size_t>(row)]);
        for (const std::string& changed : Changed_Parts(before, state)) {
            EXPECT_TRUE(changed == "Terrain_Row" || changed == "Terrain_Mod") << changed;
        }
    }
}

TEST_F(Started_State, Selecting_the_selected_row_again_picks_up_committed_values)
{
    Table_Texts texts = Table_Cell_Texts(state);
    texts[0] = "-20";      // High Mountains, Temp
    // The ten terrain rows take cells 0 to 29, three to a row, so 30 begins the first season row
    // and + 2 is its Wind cell.
    texts[30 + 2] = "9";   // Winter (1), Wind
    Commit_Tables(state, texts);
    // The modifiers are copies made at selection time. Committing changes the tables only, so the
    // total is still 10 - 10 - 10.
    EXPECT_EQ(Modified(state).Temp, -10);
    Select_Terrain(state, 0);
    // Now the new cell counts: 10 - 10 - 20 = -20. Wind stays at 11 below because the season row
    // has not been selected again yet.
    EXPECT_EQ(Modified(state).Temp, -20);
    EXPECT_EQ(Modified(state).Wind, 11);
    Select_Season(state, 0);
    EXPECT_EQ(Modified(state).Wind, 10 + 9 + 6);
}

TEST_F(Started_State, Hills_and_Plains_add_nothing_of_the_terrain)
{
    for (const int row : {2, 4}) {
        Select_Terrain(state, row);
        EXPECT_EQ(state.Terrain_Mod, (Weather_Triple{0, 0, 0}));
        // Only Winter (1) is left in the totals: 10 - 10 = 0, 10 + 0 = 10 and 10 - 5 = 5.
        EXPECT_EQ(Modified(state), (Weather_Triple{0, 10, 5}));
    }
}

TEST_F(Started_State, Select_ignores_rows_outside_the_tables)
{
    // Rows other than 0 are chosen first, so that falling back to row 0 on a bad index would show
    // as a change.
    Select_Season(state, 3);
    Select_Terrain(state, 5);
    const Model_State before = state;
    for (const int row : {-1, 12, 1000, std::numeric_limits<int>::min()}) {
        Select_Season(state, row);
        // The tables differ in length: 12 is the first row past the seasons, 10 the first past the
        // terrains. Swapping the number tests both at their own edge.
        Select_Terrain(state, row == 12 ? 10 : row);
    }
    EXPECT_TRUE(Changed_Parts(before, state).empty());
}

TEST_F(Started_State, Select_after_Next_Day_keeps_the_descriptor_words)
{
    // With all countdowns running no value drifts, so the Temp total is 10 - 10 - 10 = -10, which
    // reads as Cool.
    Set_Days(3, 3, 3);
    Next_Day(state);
    EXPECT_EQ(state.Temperature_Val, "Cool");
    Select_Season(state, 7);  // Summer (2): Temp +15
    EXPECT_EQ(Modified(state).Temp, 10 + 15 - 10);
    // A total of 15 would read as Moderate. Selecting a row does not choose new words, so the old
    // one stays until the words are next worked out.
    EXPECT_EQ(state.Temperature_Val, "Cool");
}

TEST_F(Started_State, Next_Day_counts_running_countdowns_down_without_drawing)
{
    Set_Days(3, 2, 1);
    // An empty script sets the count of draws back to zero, so the check below sees only draws
    // made by this step.
    state.Random.Script({});
    const Model_State before = state;
    Next_Day(state);
    EXPECT_EQ(state.Random.Draws_Taken(), 0u);
    // Wind arrives at 0 and stops there for the day; the roll belongs to the following step.
    EXPECT_EQ(state.Change_In, (Weather_Triple{2, 1, 0}));
    EXPECT_EQ(Countdown_Texts(state), (Three_Texts{"2", "1", "0"}));
    EXPECT_EQ(state.Temp_SV, "10");
    EXPECT_EQ(state.Current_Value, before.Current_Value);
    // The exact list also rules out writes to the current values or their texts on a day without a
    // roll.
    EXPECT_EQ(Changed_Parts(before, state),
              Names({Part::Day_Count, Part::Change_In, Part::Change_In_Texts,
                     Part::Descriptor_Words}));
}

TEST_F(Started_State, Next_Day_with_all_countdowns_at_0_takes_twelve_draws_temp_first)
{
    Set_Days(0, 0, 0);
    // Temp: 6+6+6 = 18 (+4), countdown 3. Precip: 1+1+1 = 3 (-4), countdown 5.
    // Wind: 3+3+4 = 10 (none), countdown 6.
    Script_Faces(state, {6, 6, 6, 3, 1, 1, 1, 5, 3, 3, 4, 6});
    Next_Day(state);
    // A quantity that rolls takes four draws, three for the drift and one for its next countdown,
    // and finishes all four before the next quantity begins.
    EXPECT_EQ(state.Random.Draws_Taken(), 12u);
    EXPECT_EQ(state.Current_Value, (Weather_Triple{14, 6, 10}));
    // New countdowns are stored as rolled; the day that rolls them does not also count them down.
    EXPECT_EQ(state.Change_In, (Weather_Triple{3, 5, 6}));
    EXPECT_EQ(Value_Texts(state), (Three_Texts{"14", "6", "10"}));
    EXPECT_EQ(Countdown_Texts(state), (Three_Texts{"3", "5", "6"}));
}

TEST_F(Started_State, Next_Day_draws_only_for_the_quantities_that_roll_in_order)
{
    Set_Days(0, 4, 0);
    // Temp takes the first four draws, Wind the next four; Precip none.
    Script_Faces(state, {5, 5, 5, 2, 1, 2, 1, 4, 6});
    Next_Day(state);
    EXPECT_EQ(state.Random.Draws_Taken(), 8u);
    // Temp sums to 15 and gains 2, Wind sums to 4 and loses 3. The ninth face is left over, so an
    // extra draw would raise the count above 8.
    EXPECT_EQ(state.Current_Value, (Weather_Triple{12, 10, 7}));
    EXPECT_EQ(state.Change_In, (Weather_Triple{2, 3, 4}));
    EXPECT_EQ(state.Wind_SV, "7");
}

TEST_F(Started_State, Next_Day_moves_by_the_drift_table_for_every_dice_sum)
{
    struct Case {
        int a, b, c;
        int change;
    };
    // The sums run from 3 to 18 with none missing, so each step of the drift table is pinned,
    // including the flat stretch from 9 to 12.
    const Case cases[] = {
        {1, 1, 1, -4}, {1, 1, 2, -3}, {1, 1, 3, -2}, {1, 2, 3, -2}, {1, 2, 4, -1},
        {2, 3, 3, -1}, {3, 3, 3, 0},  {3, 3, 4, 0},  {3, 4, 4, 0},  {4, 4, 4, 0},
        {4, 4, 5, 1},  {4, 5, 5, 1},  {5, 5, 5, 2},  {5, 5, 6, 2},  {5, 6, 6, 3},
        {6, 6, 6, 4},
    };
    for (const Case& c : cases) {
        const int sum = c.a + c.b + c.c;
        SCOPED_TRACE(sum);
        EXPECT_EQ(Drift_Table(sum), c.change);
        for (const Quantity q : Quantities) {
            SCOPED_TRACE(static_cast<int>(q));
            // Working on a copy starts each case from a current value of 10 again, so changes do
            // not add up across the loop.
            Model_State day = state;
            // A countdown of 9 keeps the other two quantities from rolling; only the one set to 0
            // below uses the four scripted faces.
            day.Change_In = {9, 9, 9};
            Set_Value(day.Change_In, q, 0);
            Script_Faces(day, {c.a, c.b, c.c, 2});
            Next_Day(day);
            EXPECT_EQ(Value(day.Current_Value, q), 10 + c.change);
            const std::size_t i = static_cast<std::size_t>(q);
            EXPECT_EQ(Value_Texts(day)[i], Format_Number(10 + c.change));
            EXPECT_EQ(day.Random.Draws_Taken(), 4u);
        }
    }
}

TEST_F(Started_State, Next_Day_shows_a_freshly_rolled_countdown_of_1_to_6)
{
    for (int face = 1; face <= 6; ++face) {
        SCOPED_TRACE(face);
        Model_State day = state;
        day.Change_In = {0, 7, 7};
        // 2 + 3 + 4 = 9 gives no drift, so the fourth face is the only thing that varies between
        // the passes.
        Script_Faces(day, {2, 3, 4, face});
        Next_Day(day);
        EXPECT_EQ(day.Change_In.Temp, face);
        EXPECT_EQ(day.Temp_CV, Format_Number(face));
    }
}

TEST_F(Started_State, A_countdown_of_n_rolls_on_the_step_after_it_shows_0)
{
    Set_Days(3, 50, 50);
    // A countdown of 3 passes through 2, 1 and 0 in three steps without a draw, and the fourth
    // step rolls.
    const std::string shown_before_roll[] = {"2", "1", "0"};
    for (const std::string& shown : shown_before_roll) {
        // Scripting anew on each pass resets the count, so it covers one day at a time.
        state.Random.Script({});
        Next_Day(state);
        EXPECT_EQ(state.Random.Draws_Taken(), 0u);
        EXPECT_EQ(state.Temp_CV, shown);
    }
    Script_Faces(state, {6, 6, 6, 1});
    Next_Day(state);
    EXPECT_EQ(state.Random.Draws_Taken(), 4u);
    EXPECT_EQ(state.Current_Value.Temp, 14);
    EXPECT_EQ(state.Temp_CV, "1");
}

TEST_F(Started_State, A_countdown_applied_as_0_rolls_on_the_next_day)
{
    state.Temp_CV = "0";
    // Apply carries the typed 0 into the stored countdown. Without it the stored 4 would merely go
    // down to 3 and nothing would roll.
    Apply(state);
    // 6 + 6 + 5 = 17 moves the value by 3, from 10 to 13, and the last face becomes the countdown.
    Script_Faces(state, {6, 6, 5, 2});
    Next_Day(state);
    EXPECT_EQ(state.Current_Value.Temp, 13);
    EXPECT_EQ(state.Temp_CV, "2");
}

TEST_F(Started_State, Next_Day_moves_a_typed_value_from_its_own_text)
{
    Set_Days(0, 9, 9);
    state.Temp_SV = "25";  // typed, not applied
    Script_Faces(state, {4, 4, 5, 3});  // 13: +1
    Next_Day(state);
    // The same +1 is added to two separate numbers: the text goes from 25 to 26, the stored value
    // from 10 to 11. The total and the word follow the stored value, since the typed one was not
    // applied.
    EXPECT_EQ(state.Temp_SV, "26");
    EXPECT_EQ(state.Current_Value.Temp, 11);
    EXPECT_EQ(Modified(state).Temp, 11 - 20);
    EXPECT_EQ(state.Temperature_Val, "Cool");
}

TEST_F(Started_State, Next_Day_reads_and_writes_the_value_text_only_on_a_change)
{
    struct Case {
        std::string_view typed;
        std::vector<int> faces;
        std::string_view shown;
        std::int64_t stored;
    };
    // On a change the text gets the drift added if it reads as a number; otherwise it shows the
    // stored value, so "12abc" with +4 becomes 14. Text arithmetic is in doubles: adding 1 to 1e20
    // has no effect, and 99999999999999999 is already rounded to 100000000000000000 when read.
    const Case cases[] = {
        {"abc", {3, 3, 3, 1}, "abc", 10},   // 9: no change, text neither read nor written
        {"abc", {4, 4, 4, 1}, "abc", 10},   // 12
        {"abc", {5, 5, 5, 1}, "12", 12},    // +2: unreadable text shows the stored value
        {"", {1, 1, 1, 1}, "6", 6},         // -4
        {" 7 ", {4, 4, 5, 1}, "8", 11},     // blanks around a number still read
        {"2.5", {4, 4, 5, 1}, "3.5", 11},
        {"-3", {1, 1, 2, 1}, "-6", 7},
        {"1e3", {6, 6, 6, 1}, "1004", 14},
        {"12abc", {6, 6, 6, 1}, "14", 14},
        {"-1", {4, 4, 5, 1}, "0", 11},
        {"-0.5", {4, 4, 5, 1}, "0.5", 11},
        {"1e20", {4, 4, 5, 1}, "1e+20", 11},
        {"99999999999999999", {4, 4, 5, 1}, "100000000000000000", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Model_State day = state;
        // Only Temp is due, so the four faces of a case all go to it.
        day.Change_In = {0, 9, 9};
        day.Temp_SV = c.typed;
        std::vector<double> draws;
        for (int face : c.faces) draws.push_back(Face_Draw(face));
        day.Random.Script(draws);
        Next_Day(day);
        EXPECT_EQ(day.Temp_SV, c.shown);
        EXPECT_EQ(day.Current_Value.Temp, c.stored);
    }
}

TEST_F(Started_State, Next_Day_overwrites_a_typed_countdown_that_was_not_applied)
{
    Set_Days(4, 4, 4);
    // The stored countdown stays at 4. Countdown texts are rewritten from it every day, unlike
    // value texts, which are touched only when the value moves.
    state.Temp_CV = "50";
    state.Wind_CV = "xyz";
    Next_Day(state);
    EXPECT_EQ(state.Temp_CV, "3");
    EXPECT_EQ(state.Wind_CV, "3");
    EXPECT_EQ(state.Change_In.Temp, 3);
}

TEST_F(Started_State, Next_Day_sets_the_words_from_the_new_totals)
{
    Set_Days(0, 0, 0);
    // Starting at 60 puts the new totals in bands where old and new numbers read differently: Temp
    // is 64 in itself, Very Hot, but 64 - 10 - 10 = 44 in total, Hot.
    state.Current_Value = {60, 60, 60};
    // Temp 18: +4 to 64, Modified 44 "Hot". Precip 3: -4 to 56, Modified 57.
    // Wind 17: +3 to 63, Modified 64.
    Script_Faces(state, {6, 6, 6, 1, 1, 1, 1, 1, 5, 6, 6, 1});
    Next_Day(state);
    EXPECT_EQ(Modified(state), (Weather_Triple{44, 57, 64}));
    EXPECT_EQ(Words(state), (Three_Texts{"Hot", "Extreme", "Extreme"}));
}

TEST_F(Started_State, Next_Day_advances_the_day_and_stops_at_32767)
{
    Next_Day(state);
    EXPECT_EQ(state.Day_Count, 1);
    Next_Day(state);
    EXPECT_EQ(Format_Number(state.Day_Count), "2");
    // Jumping to one below the limit tests both the last step that still counts and the one after
    // it, which must hold rather than wrap.
    state.Day_Count = 32766;
    Next_Day(state);
    EXPECT_EQ(state.Day_Count, 32767);
    Next_Day(state);
    EXPECT_EQ(state.Day_Count, 32767);
}

TEST_F(Started_State, Wind_saturates_at_the_16_bit_limits)
{
    Set_Days(9, 9, 0);
    state.Current_Value.Wind = 32766;
    // A sum of 18 adds 4; 32766 + 4 = 32770 would not fit, so the value stops at 32767.
    Script_Faces(state, {6, 6, 6, 1});
    Next_Day(state);
    EXPECT_EQ(state.Current_Value.Wind, 32767);
    EXPECT_EQ(Modified(state).Wind, 32767);  // 32767 - 5 + 6, held at the limit

    state.Current_Value.Wind = 32767;
    // With the season at 6 and the terrain still at 6, both additions push upwards from the limit.
    state.Season_Mod.Wind = 6;
    EXPECT_EQ(Modified(state).Wind, 32767);

    // The roll above set a new countdown of 1, so it is put back to 0 to make Wind roll again.
    state.Change_In.Wind = 0;
    state.Current_Value.Wind = -32767;
    // A sum of 3 takes off 4; -32767 - 4 = -32771 is held at -32768.
    Script_Faces(state, {1, 1, 1, 1});
    Next_Day(state);
    EXPECT_EQ(state.Current_Value.Wind, -32768);
    state.Season_Mod.Wind = -100;
    state.Terrain_Mod.Wind = -100;
    EXPECT_EQ(Modified(state).Wind, -32768);
    // The words must cope with the lowest total as well; a wrapped total would come out large and
    // positive and read as Extreme.
    Describe(state);
    EXPECT_EQ(state.Wind_Val, "None");
}

TEST_F(Started_State, Next_Day_leaves_the_tables_choices_and_modifiers_alone)
{
    Select_Season(state, 5);
    Select_Terrain(state, 7);
    Set_Days(0, 0, 0);
    const Model_State before = state;
    // Sums of 18, 3 and 18 move all three values, so this is a day on which everything that can
    // change does, and the tables and choices must still hold.
    Script_Faces(state, {6, 6, 6, 1, 1, 1, 1, 1, 6, 6, 6, 1});
    Next_Day(state);
    EXPECT_EQ(Changed_Parts(before, state),
              Names({Part::Day_Count, Part::Change_In, Part::Current_Value,
                     Part::Current_Value_Texts, Part::Change_In_Texts, Part::Descriptor_Words}));
}

TEST(Describe, Picks_the_word_below_each_bound)
{
    struct Case {
        std::int64_t value;
        std::string_view temp, precip, wind;
    };
    // Pairs of neighbouring values straddle the bounds. A bound belongs to the band above it: -31
    // is Extremely Cold, -30 already Very Cold. Temp has its own scale, while Precip and Wind
    // share the bounds 21, 36, 46 and 51 with different words.
    const Case cases[] = {
        {-1000, "Extremely Cold", "None", "None"},
        {-31, "Extremely Cold", "None", "None"},
        {-30, "Very Cold", "None", "None"},
        {-26, "Very Cold", "None", "None"},
        {-25, "Cold", "None", "None"},
        {-16, "Cold", "None", "None"},
        {-15, "Cool", "None", "None"},
        {-1, "Cool", "None", "None"},
        {0, "Moderate", "None", "None"},
        {20, "Moderate", "None", "None"},
        {21, "Warm", "Slight", "Breeze"},
        {35, "Warm", "Slight", "Breeze"},
        {36, "Hot", "Fair", "Fair"},
        {45, "Hot", "Fair", "Fair"},
        {46, "Very Hot", "Heavy", "Strong"},
        {50, "Very Hot", "Heavy", "Strong"},
        {51, "Very Hot", "Extreme", "Extreme"},
        {32767, "Very Hot", "Extreme", "Extreme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Temp_Word(c.value), c.temp);
        EXPECT_EQ(Precip_Word(c.value), c.precip);
        EXPECT_EQ(Wind_Word(c.value), c.wind);

        Model_State state;
        // The offsets cancel against the modifiers: + 3 - 5 + 2 = 0 for Temp and - 2 + 4 - 2 = 0
        // for Precip. The totals equal the case value while the current values do not, except for
        // Wind, where all modifiers are 0.
        state.Current_Value = {c.value + 3, c.value - 2, static_cast<std::int16_t>(c.value)};
        state.Season_Mod = {-5, 4, 0};
        state.Terrain_Mod = {2, -2, 0};
        Describe(state);
        EXPECT_EQ(state.Temperature_Val, c.temp);
        EXPECT_EQ(state.Precipitation_Val, c.precip);
        EXPECT_EQ(state.Wind_Val, c.wind);
    }
}

TEST(Describe, Reads_the_totals_not_the_current_values)
{
    Model_State state;
    // The totals are 50 - 10 - 10 = 30. The bare 50 would read Very Hot, Heavy and Strong, so
    // using the wrong number cannot pass.
    state.Current_Value = {50, 50, 50};
    state.Season_Mod = {-10, -10, -10};
    state.Terrain_Mod = {-10, -10, -10};
    const Model_State before = state;
    Describe(state);
    EXPECT_EQ(Words(state), (Three_Texts{"Warm", "Slight", "Breeze"}));
    EXPECT_EQ(Changed_Parts(before, state), Names({Part::Descriptor_Words}));
}

} // namespace
} // namespace skyloom
