// Tests of campaign files on real files in a temporary folder: round trips,
// the same future after reopening, refusals of broken and hostile files,
// failed saves, and SIGKILL in the middle of saving.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "campaign/campaign_file.h"
#include "model/calendar.h"
#include "campaign_samples.h"
#include "largest_campaign.h"
#include "model/numbers.h"

#if defined(__linux__)
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace skyloom {
namespace {

using testing::Sample_Campaign;

// Gives an empty array both for an empty file and for one that does not open, so a comparison with
// earlier bytes means something only when those bytes were not empty.
QByteArray Read_All(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Opens without the Text flag, so line ends and NUL bytes reach the disk as given. The assertions
// need a function that returns void, and a failed one leaves only this helper: the calling test
// goes on.
void Write_All(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// GoogleTest builds a new fixture object for every test, so each test has a temporary folder of
// its own, which QTemporaryDir removes together with its files when the object goes. Fixed names
// such as "round.json" therefore cannot clash between tests.
class Campaign_Files : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

// ---- Round trips ---------------------------------------------------------

TEST_F(Campaign_Files, Round_trip_gives_back_every_field)
{
    ASSERT_TRUE(dir.isValid());
    // Covers a campaign with no day played, one day, a middling length and 3650 days, the most
    // that one Advance_Days call accepts. The first argument moves along with the length (17, 18,
    // 62, 3667), so no two rounds save the same campaign.
    for (int days : {0, 1, 45, 3650}) {
        SCOPED_TRACE(days);
        const Campaign saved = Sample_Campaign(static_cast<std::uint64_t>(days) + 17, days);
        // Save_Campaign gives an optional error text, so false means that the file was written.
        // The same reading applies to the other ASSERT_FALSE(Save_Campaign(...)) lines below.
        ASSERT_FALSE(Save_Campaign(saved, Path("round.json")));
        const Campaign_Reading opened = Open_Campaign(Path("round.json"));
        ASSERT_TRUE(opened.campaign) << opened.error.toStdString();
        EXPECT_TRUE(Same_Campaign(*opened.campaign, saved));
        // The comparison above, spelt out for the parts that are easiest to lose.
        const Model_State& a = opened.campaign->State;
        EXPECT_EQ(a.Random.Engine_State(), saved.State.Random.Engine_State());
        // "12abc" is no plain number; the box text has to come back character for character, not
        // as the number that might be read from it. The leading blank of " 7.5x" below checks the
        // same for the texts of Edit Values.
        EXPECT_EQ(a.Wind_SV, "12abc");
        EXPECT_EQ(a.Season_Mod, saved.State.Season_Mod);
        EXPECT_EQ(opened.campaign->Log.Size(), saved.Log.Size());
        EXPECT_EQ((*opened.campaign->Edit_Texts)[5], " 7.5x");
        EXPECT_EQ(opened.campaign->Climate, std::optional<std::string>("temperate"));
    }
}

TEST_F(Campaign_Files, Round_trip_keeps_copied_modifiers_apart_from_the_tables)
{
    Campaign saved = Sample_Campaign(5, 10);
    Table_Texts texts = Table_Cell_Texts(saved.State);
    // Puts every table cell at -100, the lowest value a campaign file accepts, so that the tables
    // clearly differ from the modifiers copied out of them earlier.
    for (std::string& text : texts) text = "-100";
    Commit_Tables(saved.State, texts);  // the copied rows keep their old values
    // Edit_Texts and Climate are optional. Clearing them here checks that an absent part comes
    // back absent and not as an empty text or a default.
    saved.Edit_Texts.reset();
    saved.Climate.reset();
    ASSERT_FALSE(Save_Campaign(saved, Path("tables.json")));
    const Campaign_Reading opened = Open_Campaign(Path("tables.json"));
    ASSERT_TRUE(opened.campaign) << opened.error.toStdString();
    EXPECT_TRUE(Same_Campaign(*opened.campaign, saved));
    // Guards the test itself: were the copied modifier equal to row 0 of the table, a reader that
    // rebuilt it from the table would pass the comparison above unnoticed.
    EXPECT_NE(opened.campaign->State.Season_Mod, opened.campaign->State.Season_Table[0]);
    EXPECT_FALSE(opened.campaign->Edit_Texts);
    EXPECT_FALSE(opened.campaign->Climate);
}

// Equal futures need more than equal visible values: the state of the random generator and the
// running countdowns have to survive the file too, since either one would change the weather
// within the thirty days.
TEST_F(Campaign_Files, Reopened_campaign_has_the_same_next_thirty_days)
{
    Campaign kept = Sample_Campaign(2024, 400);
    ASSERT_FALSE(Save_Campaign(kept, Path("future.json")));
    Campaign_Reading opened = Open_Campaign(Path("future.json"));
    ASSERT_TRUE(opened.campaign) << opened.error.toStdString();
    Campaign& reopened = *opened.campaign;
    EXPECT_EQ(Advance_Days(kept.State, kept.Log, 30), 30);
    // Plays the thirty days by hand where the kept campaign used Advance_Days. The comparison
    // after the loop thus also shows that both ways give the same state and the same log entries,
    // cause included. 400 days and 30 more make day 430.
    for (int day = 0; day < 30; ++day) {
        Next_Day(reopened.State);
        Record_Day(reopened.Log, reopened.State, Log_Cause::Next_Day);
    }
    EXPECT_TRUE(Same_Campaign(reopened, kept));
    EXPECT_EQ(reopened.State.Day_Count, 430);
}

TEST_F(Campaign_Files, File_reads_from_the_top_with_one_log_day_a_line)
{
    const Campaign saved = Sample_Campaign(3, 60);
    ASSERT_FALSE(Save_Campaign(saved, Path("lines.json")));
    const QByteArray text = Read_All(Path("lines.json"));
    EXPECT_TRUE(text.startsWith("{\n    \"format\": \"skyloom-campaign\",\n    \"version\": 1,\n"));
    // The first count finds the cause key anywhere, the second only at the start of a line
    // indented by eight blanks. Both equal to the log's size means that every log day begins a
    // line of its own.
    EXPECT_EQ(text.count("\"cause\":"), static_cast<qsizetype>(saved.Log.Size()));
    EXPECT_EQ(text.count("\n        {\"cause\":"), static_cast<qsizetype>(saved.Log.Size()));
    // An array closes directly before the outer brace, so nothing follows it in the object.
    // With_Long_Log below relies on this ending when it looks for the last closing bracket.
    EXPECT_TRUE(text.endsWith("\n    ]\n}\n"));
    EXPECT_FALSE(text.contains('\t'));
}

// The largest campaign the program can hold, in every part at once, must fit
// the size limit and read back.
TEST_F(Campaign_Files, Largest_campaign_fits_the_size_limit_and_reopens)
{
    const Campaign big = testing::Largest_Campaign();
    // These two checks come before the save because a builder that filled the log only partly
    // would make the size measured below too small, and the limit would seem to hold. The log must
    // stand at its full 65,536 entries.
    ASSERT_EQ(big.Log.Back().Temperature_Val, "Extremely Cold");
    ASSERT_EQ(big.Log.Size(), Weather_Log::Max_Entries);

    ASSERT_FALSE(Save_Campaign(big, Path("big.json")));
    const qint64 size = QFileInfo(Path("big.json")).size();
    std::printf("largest campaign: %lld bytes of %lld allowed\n", static_cast<long long>(size),
                static_cast<long long>(Max_Campaign_File_Bytes));
    EXPECT_LT(size, Max_Campaign_File_Bytes);
    const Campaign_Reading opened = Open_Campaign(Path("big.json"));
    ASSERT_TRUE(opened.campaign) << opened.error.toStdString();
    EXPECT_TRUE(Same_Campaign(*opened.campaign, big));
}

// ---- Refusals ------------------------------------------------------------

// A small, valid campaign as a JSON object, to break one part at a time.
QJsonObject Good_Object()
{
    // Built once and shared by the refusal cases. Callers get a copy, and Qt's containers detach
    // on writing, so a case that changes its object leaves the next one an unchanged start.
    static const QJsonObject object =
        QJsonDocument::fromJson(Campaign_Json(Sample_Campaign(9, 40))).object();
    return object;
}

QByteArray Good_Text()
{
    // Made from the same arguments as Good_Object, so both describe one campaign at day 40. This
    // one keeps the exact bytes of Campaign_Json, which the cases need that search for a piece of
    // text or cut the file at a byte.
    static const QByteArray text = Campaign_Json(Sample_Campaign(9, 40));
    return text;
}

QByteArray Json(const QJsonObject& object)
{
    // QJsonObject holds its keys sorted, so this text has another key order and layout than
    // Campaign_Json writes. Cases built through it therefore also need a reader that does not
    // depend on the order of the keys.
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// The good campaign with one value changed, found by a path of keys and
// array indexes ("log/3/day").
QByteArray With(const QString& path, const QJsonValue& value, const QJsonObject& base = Good_Object())
{
    const QStringList keys = path.split(QLatin1Char('/'));
    // A std::function, because the lambda calls itself and needs a name to do so. It captures by
    // reference, which holds since it runs only before With returns.
    const std::function<QJsonValue(const QJsonValue&, qsizetype)> set = [&](const QJsonValue& node,
                                                                          qsizetype depth) -> QJsonValue {
        // The path is used up, so the new value takes the place of whatever stood here. For
        // "log/3/day" this happens at depth 3, after the object key "log", the index 3 and the key
        // "day".
        if (depth == keys.size()) return value;
        const QString& key = keys[depth];
        bool is_index = false;
        const int index = key.toInt(&is_index);
        // A part made of digits counts as an array index, so an object key that is a number cannot
        // be reached. The index has to exist already, as QJsonArray's operator[] does not grow the
        // array.
        if (is_index) {
            QJsonArray array = node.toArray();
            array[index] = set(array[index], depth + 1);
            return array;
        }
        QJsonObject object = node.toObject();
        // An undefined value stands for removal, which is how Without works. It takes effect only
        // at the last part of the path and only for an object key; array items are not removed
        // this way.
        if (value.isUndefined() && depth + 1 == keys.size()) {
            object.remove(key);
        } else {
            object[key] = set(object[key], depth + 1);
        }
        // Node values are copies: each level changes its own copy and hands it up to be stored in
        // the level above, so base stays as it was. A key that did not exist is added, which the
        // unknown_key cases use.
        return object;
    };
    return Json(set(base, 0).toObject());
}

// The good campaign with a calendar it follows, as version 2 writes it.
QJsonObject Calendar_Object()
{
    static const QJsonObject object = [] {
        Campaign campaign = Sample_Campaign(9, 40);
        // Day zero is year 2, month 7, day 3. The cases below count on this month: they expect
        // "outside 1 to 5" for its day, and they reach the same month as calendar/months/6, since
        // the array counts from 0.
        campaign.Calendar = Campaign_Calendar{*Find_Calendar("Loom Reckoning"), {2, 7, 3}};
        campaign.Season_Follows = true;
        return QJsonDocument::fromJson(Campaign_Json(campaign)).object();
    }();
    return object;
}

QByteArray With_Calendar(const QString& path, const QJsonValue& value)
{
    return With(path, value, Calendar_Object());
}

// The good campaign with every weather choice made, as version 2 writes it.
QJsonObject Choices_Object()
{
    static const QJsonObject object = [] {
        Campaign campaign = Sample_Campaign(9, 40);
        campaign.Drift = Drift_Mode::Steady;
        // Sets the unit and both switches away from their defaults, and Drift as well, so the file
        // holds both "drift" and "display" and a case has a key to break in each.
        campaign.Display = {Temperature_Unit::Celsius, true, true};
        return QJsonDocument::fromJson(Campaign_Json(campaign)).object();
    }();
    return object;
}

QByteArray With_Choices(const QString& path, const QJsonValue& value)
{
    return With(path, value, Choices_Object());
}

QByteArray Without(const QString& path)
{
    return With(path, QJsonValue(QJsonValue::Undefined));
}

QByteArray Replaced(QByteArray text, const QByteArray& from, const QByteArray& to)
{
    // Changes the first match only. When nothing matches, the marker text comes back in place of
    // the unchanged file, so a pattern that no longer fits the format shows up as a failure and
    // not as a good campaign that opens.
    const qsizetype at = text.indexOf(from);
    return at < 0 ? QByteArray("replacement not found") : text.replace(at, from.size(), to);
}

QByteArray Nested(int depth, const QByteArray& inner)
{
    // Nested(2, "1") gives "[[1]]". The cases use it at 5000 levels, which the parser itself
    // refuses, and at 900, which it accepts, so that the refusal must come from the check that
    // climate is a text.
    return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
}

QJsonArray Long_Log(qsizetype entries)
{
    const QJsonArray log = Good_Object().value("log").toArray();
    QJsonArray longer;
    // Repeating the first day keeps the days from going backwards and every entry valid, which
    // leaves the number of entries as the only fault.
    for (qsizetype i = 0; i < entries; ++i) longer.append(log.first());
    return longer;
}

// One refused file and the reason expected for it. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits and underscores.
struct Refusal_Case {
    std::string_view name;
    // A function and not the bytes themselves, so the file is made when its test runs; bytes would
    // be made for the whole table during static initialisation, before main.
    std::function<QByteArray()> file;
    // Read in three ways by the test: a message ending in "at byte " is compared as a beginning,
    // an empty one accepts any error text, and any other must match exactly.
    QString message;
};

// Each case starts from a valid campaign or from a short text and breaks one thing, since the
// reader reports a single reason and a second fault could hide the one under test. Bounds are
// tested one step outside where there is a range: day 32768 and -1, season row 12, cell 101,
// countdown 101.
const Refusal_Case Refusals[] = {
    // Not Skyloom's
    {"empty_file", [] { return QByteArray(); }, "The file is empty."},
    {"blanks_only", [] { return QByteArray(" \n\t\r\n"); }, "The file is empty."},
    {"plain_text", [] { return QByteArray("Day 12: Cool, None, None\n"); },
     "This is not a Skyloom campaign: it holds no JSON object."},
    {"json_of_another_program", [] { return QByteArray(R"({"name": "party", "gold": 12})"); },
     "This is not a Skyloom campaign: it has no \"format\" of \"skyloom-campaign\"."},
    {"json_array", [] { return QByteArray("[1, 2, 3]"); }, "This is not a Skyloom campaign: it holds no JSON object."},
    {"json_array_cut_short", [] { return QByteArray("\n [1, 2"); }, "This is not a Skyloom campaign: it holds no JSON object."},
    {"json_number", [] { return QByteArray("12\n"); }, "This is not a Skyloom campaign: it holds no JSON object."},
    {"json_string", [] { return QByteArray("\"skyloom-campaign\""); }, "This is not a Skyloom campaign: it holds no JSON object."},
    {"json_null", [] { return QByteArray(" null"); }, "This is not a Skyloom campaign: it holds no JSON object."},
    {"binary_bytes", [] { return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); },
     "This is not a Skyloom campaign: it holds no JSON object."},
    {"wrong_format_name", [] { return With("format", "skyloom-campaigns"); },
     "This is not a Skyloom campaign: it has no \"format\" of \"skyloom-campaign\"."},
    {"newer_version", [] { return With("version", 3); },
     "The campaign is of format version 3; this Skyloom reads version 2."},
    {"version_zero", [] { return With("version", 0); }, "version is 0, outside 1 to 2147483647."},
    {"version_as_text", [] { return With("version", "1"); }, "version is not a number."},
    {"version_fraction", [] { return With("version", 1.5); }, "version is 1.5, not a whole number."},
    // Damaged or cut short
    {"cut_before_the_log", [] { return Good_Text().left(Good_Text().indexOf("\"log\"")); },
     "The file is damaged or cut short: unterminated object at byte "},
    {"last_brace_missing", [] { return Good_Text().chopped(2); },
     "The file is damaged or cut short: unterminated object at byte "},
    {"garbage_after_the_object", [] { return Good_Text() + "x"; },
     "The file is damaged or cut short: garbage at the end of the document at byte "},
    {"nul_after_the_object", [] { return Good_Text() + QByteArray(1, '\0'); },
     "The file is damaged or cut short: garbage at the end of the document at byte "},
    {"byte_order_mark", [] { return "\xEF\xBB\xBF" + Good_Text(); },
     "The file starts with a byte order mark; a campaign file is UTF-8 without one."},
    {"not_utf8", [] { return Replaced(Good_Text(), "\"temperate\"", "\"temp\xFF" "rate\""); },
     "The file is damaged or cut short: invalid UTF8 string at byte "},
    {"overlong_utf8", [] { return Replaced(Good_Text(), "\"temperate\"", "\"\xC0\xAF\""); },
     "The file is damaged or cut short: invalid UTF8 string at byte "},
    // JSON allows no control character unescaped inside a string; Qt's
    // parser lets them through.
    {"raw_tab_in_a_text", [] { return Replaced(Good_Text(), "\"temperate\"", "\"temp\terate\""); },
     "The file is damaged: a text holds an unescaped control character (U+0009) at byte "},
    {"raw_line_break_in_a_key", [] { return Replaced(Good_Text(), "\"day\": 40", "\"d\nay\": 40"); },
     "The file is damaged: a text holds an unescaped control character (U+000A) at byte "},
    {"raw_unit_separator_in_a_log_word", [] { return Replaced(Good_Text(), "\"wind\":\"", "\"wind\":\"\x1f"); },
     "The file is damaged: a text holds an unescaped control character (U+001F) at byte "},
    {"raw_nul_in_a_box_text", [] { return Replaced(Good_Text(), "\"12abc\"", QByteArray("\"12\0abc\"", 7)); },
     "The file is damaged or cut short: unterminated object at byte "},  // Qt's parser stops at NUL itself
    {"delete_is_no_control_character", [] { return Replaced(Good_Text(), "\"temperate\"", "\"temp\x7frate\""); },
     "climate is \"temp\x7frate\", not a climate id (1 to 64 small letters, digits and hyphens)."},
    {"lone_surrogate", [] { return Replaced(Good_Text(), "\"temperate\"", "\"\\ud800\""); },
     "climate holds a lone surrogate, which is no character."},
    // Hostile
    {"nesting_beyond_the_parser", [] { return Replaced(Good_Text(), "\"temperate\"", Nested(5000, "1")); },
     "The file is damaged or cut short: too deeply nested document at byte "},
    {"deep_nesting_as_a_value", [] { return Replaced(Good_Text(), "\"temperate\"", Nested(900, "1")); },
     "climate is not a text."},
    {"number_beyond_double", [] { return Replaced(Good_Text(), "\"day\": 40", "\"day\": 1e400"); },
     "The file is damaged or cut short: illegal number at byte "},
    {"huge_number", [] { return Replaced(Good_Text(), "\"day\": 40", "\"day\": 123456789012345678901234567890"); },
     "day is 1.2345678901234568e+29, outside 0 to 32767."},
    {"nan_word", [] { return Replaced(Good_Text(), "\"day\": 40", "\"day\": NaN"); },
     "The file is damaged or cut short: illegal number at byte "},
    {"nan_text", [] { return With("day", "NaN"); }, "day is not a number."},
    {"infinity_text", [] { return With("current_value/temp", "-Infinity"); }, "current_value.temp is not a number."},
    {"repeated_key", [] { return Replaced(Good_Text(), "\"day\": 40,", "\"day\": 40,\n    \"day\": 41,"); },
     "The file names the key \"day\" twice in one object."},
    {"repeated_key_in_a_log_day", [] { return Replaced(Good_Text(), "{\"cause\":\"start\",", "{\"cause\":\"start\",\"cause\":\"apply\","); },
     "The file names the key \"cause\" twice in one object."},
    {"repeated_key_spelt_two_ways", [] { return Replaced(Good_Text(), "\"day\": 40,", "\"day\": 40,\n    \"d\\u0061y\": 40,"); },
     "The file names one key twice in one object."},
    {"day_as_text", [] { return With("day", "40"); }, "day is not a number."},
    {"row_as_bool", [] { return With("season_row", true); }, "season_row is not a number."},
    {"table_as_object", [] { return With("terrain_table", QJsonObject()); }, "terrain_table is not an array."},
    {"log_as_text", [] { return With("log", "none"); }, "log is not an array."},
    {"box_text_as_number", [] { return With("entries/temp_sv", 10); }, "entries.temp_sv is not a text."},
    {"triple_as_array", [] { return With("change_in", QJsonArray{1, 2, 3}); }, "change_in is not an object."},
    {"missing_random", [] { return Without("random"); }, "random is missing."},
    {"missing_wind", [] { return Without("season_table/4/wind"); }, "season_table[4].wind is missing."},
    {"unknown_key", [] { return With("weather", 1); }, "The campaign holds the unknown key \"weather\"."},
    {"unknown_key_in_a_log_day", [] { return With("log/2/note", "rain"); }, "log[2] holds the unknown key \"note\"."},
    // An unknown key in place of a known one: the count of keys is right.
    {"log_day_key_renamed", [] { return Replaced(Good_Text(), "{\"cause\":\"start\",", "{\"causa\":\"start\","); },
     "log[0].cause is missing."},
    {"log_word_key_renamed", [] { return Replaced(Good_Text(), "\"words\":{\"precipitation\":", "\"words\":{\"rain\":"); },
     "log[0].words.precipitation is missing."},
    {"triple_key_renamed", [] { return Replaced(Good_Text(), "\"change_in\": {\n        \"precip\"", "\"change_in\": {\n        \"rain\""); },
     "change_in.precip is missing."},
    {"table_row_key_renamed", [] { return Replaced(Good_Text(), "\"name\": \"Winter (1)\"", "\"title\": \"Winter (1)\""); },
     "season_table[0].name is missing."},
    {"random_key_renamed", [] { return Replaced(Good_Text(), "\"generator\":", "\"engine\":"); }, "random.generator is missing."},
    // Out of range: never clamped
    {"day_beyond_the_counter", [] { return With("day", 32768); }, "day is 32768, outside 0 to 32767."},
    {"negative_day", [] { return With("day", -1); }, "day is -1, outside 0 to 32767."},
    {"season_row_12", [] { return With("season_row", 12); }, "season_row is 12, outside 0 to 11."},
    {"terrain_row_minus_1", [] { return With("terrain_row", -1); }, "terrain_row is -1, outside 0 to 9."},
    {"cell_101", [] { return With("terrain_table/3/temp", 101); }, "terrain_table[3].temp is 101, outside -100 to 100."},
    {"cell_fraction", [] { return With("season_table/0/precip", 2.5); }, "season_table[0].precip is 2.5, not a whole number."},
    {"copied_modifier_beyond_a_cell", [] { return With("season_mod/wind", -101); }, "season_mod.wind is -101, outside -100 to 100."},
    {"countdown_101", [] { return With("change_in/precip", 101); }, "change_in.precip is 101, outside 0 to 100."},
    {"countdown_negative", [] { return With("change_in/wind", -1); }, "change_in.wind is -1, outside 0 to 100."},
    {"current_value_beyond_reach_by_day_40", [] { return With("current_value/temp", 181); },
     "current_value.temp is 181, outside -180 to 180."},
    {"totals_that_do_not_add_up", [] {
         // Raises the total by one from whatever the sample holds, so the sum is wrong whichever
         // numbers the sample gives. The exact text is checked in
         // Totals_that_do_not_add_up_name_both_numbers.
         const QJsonObject good = Good_Object();
         return With("modified/precip", good["modified"]["precip"].toInt() + 1);
     },
     QString()},  // message checked below: it names both numbers
    {"temperature_word_of_no_scale", [] { return With("words/temperature", "Warmish"); },
     "words.temperature is \"Warmish\", not a temperature word."},
    {"wind_word_as_precipitation", [] { return With("words/precipitation", "Breeze"); },
     "words.precipitation is \"Breeze\", not a precipitation word."},
    {"table_row_renamed", [] { return With("terrain_table/3/name", "Jungle"); },
     "terrain_table[3].name is \"Jungle\", but row 3 is \"Forest\"."},
    {"table_row_missing", [] {
         // Takes the last row away and not one in the middle: the rows left still stand at the
         // index their name belongs to, so only the count of 11 is wrong.
         QJsonArray rows = Good_Object()["season_table"].toArray();
         rows.removeLast();
         return With("season_table", rows);
     },
     "season_table holds 11 items, not 12."},
    {"random_all_zero", [] { return With("random/state", QJsonArray{"0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000"}); },
     "random.state is all zero, a state from which the dice would always roll 1."},
    {"random_word_short", [] { return With("random/state/2", "123456789abcdef"); },
     "random.state[2] is \"123456789abcdef\", not 16 hexadecimal digits."},
    {"random_word_not_hex", [] { return With("random/state/0", "0123456789abcdeg"); },
     "random.state[0] is \"0123456789abcdeg\", not 16 hexadecimal digits."},
    {"random_word_as_number", [] { return With("random/state/1", 12345); }, "random.state[1] is not a text."},
    {"other_generator", [] { return With("random/generator", "mt19937"); },
     "random.generator is \"mt19937\"; this Skyloom's dice come from \"xoshiro256**\"."},
    {"log_day_going_back", [] { return With("log/5/day", 0); }, QString()},
    {"log_day_after_the_campaign", [] { return With("log/5/day", 41); }, "log[5].day is 41, outside 0 to 40."},
    {"log_cause_unknown", [] { return With("log/1/cause", "magic"); },
     "log[1].cause is \"magic\", not an operation a log day records."},
    {"log_total_beyond_reach", [] { return With("log/0/modified/temp", 301); }, "log[0].modified.temp is 301, outside -300 to 300."},
    {"log_word_wrong", [] { return With("log/3/words/wind", "Gale"); }, "log[3].words.wind is \"Gale\", not a wind word."},
    {"log_longer_than_kept", [] { return With("log", Long_Log(Weather_Log::Max_Entries + 1)); },
     "log holds 65537 items; at most 65536 are kept."},
    {"box_text_too_long", [] { return With("entries/wind_sv", QString(Max_Text_Length + 1, u'1')); },
     "entries.wind_sv is 4097 characters long; at most 4096 are kept."},
    {"edit_values_short", [] {
         // The 66 texts fit three cells for each of the 12 season rows and 10 terrain rows: 22
         // times 3. Dropping one leaves 65.
         QJsonArray texts = Good_Object()["edit_values"].toArray();
         texts.removeLast();
         return With("edit_values", texts);
     },
     "edit_values holds 65 items, not 66."},
    {"edit_value_too_long", [] { return With("edit_values/65", QString(Max_Text_Length + 1, u'x')); },
     "edit_values[65] is 4097 characters long; at most 4096 are kept."},
    {"climate_name_not_id", [] { return With("climate", "Rainy Coast"); },
     "climate is \"Rainy Coast\", not a climate id (1 to 64 small letters, digits and hyphens)."},
    // Calendars
    {"calendar_in_version_1", [] { return With_Calendar("version", 1); },
     "calendar belongs to format version 2, but the campaign is of version 1."},
    {"following_in_version_1", [] { return With("season_follows", false); },
     "season_follows belongs to format version 2, but the campaign is of version 1."},
    {"following_no_calendar", [] { return With_Calendar("calendar", QJsonValue(QJsonValue::Undefined)); },
     "season_follows is true, but the campaign has no calendar to follow."},
    {"following_as_number", [] { return With_Calendar("season_follows", 1); }, "season_follows is not true or false."},
    {"calendar_not_object", [] { return With_Calendar("calendar", "Loom Reckoning"); }, "calendar is not an object."},
    {"calendar_unknown_key", [] { return With_Calendar("calendar/leap", true); },
     "calendar holds the unknown key \"leap\"."},
    {"calendar_unnamed", [] { return With_Calendar("calendar/name", "  "); },
     "calendar.name is blank; a calendar and each of its months have a name."},
    {"month_unnamed", [] { return With_Calendar("calendar/months/4/name", ""); },
     "calendar.months[4].name is blank; a calendar and each of its months have a name."},
    {"month_name_too_long", [] { return With_Calendar("calendar/months/2/name", QString(41, u'x')); },
     "calendar.months[2].name is longer than 40 bytes of UTF-8."},
    {"month_name_with_a_tab", [] { return With_Calendar("calendar/months/0/name", "Long\tnight"); },
     "calendar.months[0].name holds a control character, which no name holds."},
    {"month_of_no_days", [] { return With_Calendar("calendar/months/6/days", 0); },
     "calendar.months[6].days is 0, outside 1 to 100."},
    {"month_days_fraction", [] { return With_Calendar("calendar/months/6/days", 5.5); },
     "calendar.months[6].days is 5.5, not a whole number."},
    {"no_months", [] { return With_Calendar("calendar/months", QJsonArray()); }, "calendar.months holds no month."},
    {"too_many_months", [] {
         // 25 months of 10 days make a year of 250 days, well within 12 to 1000, so the number of
         // months is the only thing out of range.
         QJsonArray months;
         for (int i = 0; i < 25; ++i) months.append(QJsonObject{{"name", "M"}, {"days", 10}});
         return With_Calendar("calendar/months", months);
     },
     "calendar.months holds 25 items; at most 24 are kept."},
    {"year_too_short", [] {
         // A month of 11 days is allowed by itself, since months have 1 to 100 days, but as the
         // only month it makes a year one day under the minimum of 12.
         return With_Calendar("calendar/months", QJsonArray{QJsonObject{{"name", "Only"}, {"days", 11}}});
     },
     "calendar.months make a year outside 12 to 1000 days."},
    {"day_zero_month_past_the_year", [] { return With_Calendar("calendar/day_zero/month", 14); },
     "calendar.day_zero.month is 14, outside 1 to 13."},
    {"day_zero_past_its_month", [] { return With_Calendar("calendar/day_zero/day", 6); },
     "calendar.day_zero.day is 6, outside 1 to 5."},
    {"day_zero_year_beyond_reach", [] { return With_Calendar("calendar/day_zero/year", 1'000'000); },
     "calendar.day_zero.year is 1000000, outside -999999 to 999999."},
    {"day_zero_missing", [] { return With_Calendar("calendar/day_zero", QJsonValue(QJsonValue::Undefined)); },
     "calendar.day_zero is missing."},
    // Weather choices
    {"drift_in_version_1", [] { return With("drift", "steady"); },
     "drift belongs to format version 2, but the campaign is of version 1."},
    {"display_in_version_1", [] { return With_Choices("version", 1); },
     "drift belongs to format version 2, but the campaign is of version 1."},
    {"drift_unknown", [] { return With_Choices("drift", "Steady"); },
     "drift is \"Steady\", not one of \"free\", \"steady\"."},
    {"drift_as_bool", [] { return With_Choices("drift", true); }, "drift is not a text."},
    {"display_not_object", [] { return With_Choices("display", "celsius"); }, "display is not an object."},
    {"display_unknown_key", [] { return With_Choices("display/wind_unit", "knots"); },
     "display holds the unknown key \"wind_unit\"."},
    {"display_key_missing", [] { return With_Choices("display/unit", QJsonValue(QJsonValue::Undefined)); },
     "display.unit is missing."},
    {"unit_unknown", [] { return With_Choices("display/unit", "kelvin"); },
     "display.unit is \"kelvin\", not one of \"none\", \"celsius\", \"fahrenheit\"."},
    {"unit_as_number", [] { return With_Choices("display/unit", 1); }, "display.unit is not a text."},
    {"totals_as_number", [] { return With_Choices("display/copy_totals", 1); },
     "display.copy_totals is not true or false."},
    {"conditions_as_text", [] { return With_Choices("display/name_conditions", "true"); },
     "display.name_conditions is not true or false."},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures;
// without it the parameter would be shown as the raw bytes of the struct.
void PrintTo(const Refusal_Case& c, std::ostream* out) { *out << c.name; }

class Refused : public Campaign_Files, public ::testing::WithParamInterface<Refusal_Case> {};

TEST_P(Refused, File_is_refused_with_its_reason_and_nothing_changes)
{
    const Refusal_Case& c = GetParam();
    ASSERT_TRUE(dir.isValid());
    const QString path = Path("broken.json");
    const QByteArray bytes = c.file();
    // Catches the marker that Replaced returns when its pattern is not in the good text. Without
    // this check the marker would be refused as plain text, and the cases with an empty message
    // would pass for the wrong reason.
    ASSERT_NE(bytes, "replacement not found");
    Write_All(path, bytes);

    const Campaign_Reading reading = Open_Campaign(path);
    EXPECT_FALSE(reading.campaign);
    // These messages go on with a byte offset, which would move with any change to the sample, so
    // only the part before the number is compared.
    if (c.message.endsWith(QLatin1String("at byte "))) {
        EXPECT_TRUE(reading.error.startsWith(c.message)) << reading.error.toStdString();
    } else if (!c.message.isEmpty()) {
        EXPECT_EQ(reading.error, c.message);
    } else {
        // Reached by the cases whose message names numbers taken from the sample; here it is
        // enough that some reason is given, and the tests named Refusal compare the full text.
        EXPECT_FALSE(reading.error.isEmpty());
    }
    EXPECT_EQ(Read_All(path), bytes);  // opening never writes
}

// The lambda turns each case's string_view into the std::string that GoogleTest wants as a name
// suffix, so a failing case can be picked by its name and not just by its number.
INSTANTIATE_TEST_SUITE_P(Campaign_files, Refused, ::testing::ValuesIn(Refusals),
                         [](const auto& each) { return std::string(each.param.name); });

// A campaign of version 1, as the first Skyloom to keep campaigns wrote it,
// opens as one without a calendar; a calendar and its following come back
// from version 2, which is written only when there is a calendar.
TEST_F(Campaign_Files, Version_1_opens_and_a_calendar_needs_version_2)
{
    const QByteArray first_version = Good_Text();
    // Guards the premise: if the sample ever came to be written as version 2, the rest of this
    // part would say nothing about reading version 1.
    ASSERT_TRUE(first_version.contains("\n    \"version\": 1,\n"));
    const Campaign_Reading old = Read_Campaign_Json(first_version);
    ASSERT_TRUE(old.campaign) << old.error.toStdString();
    EXPECT_TRUE(Same_Campaign(*old.campaign, Sample_Campaign(9, 40)));
    EXPECT_FALSE(old.campaign->Calendar);
    EXPECT_FALSE(old.campaign->Season_Follows);

    for (const bool follows : {false, true}) {
        SCOPED_TRACE(follows);
        Campaign saved = Sample_Campaign(11, 90);
        saved.Calendar = Campaign_Calendar{*Find_Calendar("Common Year (365 Days)"), {-4, 12, 31}};
        // A name with a letter outside ASCII and with quotation marks checks both the UTF-8 bytes
        // and the escaping of month names on the way out and back.
        saved.Calendar->Calendar.Months[1].Name = "Février \"short\"";
        saved.Season_Follows = follows;
        ASSERT_FALSE(Save_Campaign(saved, Path("calendar.json")));
        const QByteArray text = Read_All(Path("calendar.json"));
        EXPECT_TRUE(text.contains("\n    \"version\": 2,\n"));
        // The key is written only when the season follows the calendar. The round with false
        // therefore also checks that a version 2 file without the key opens with Season_Follows
        // false.
        EXPECT_EQ(text.contains("\"season_follows\""), follows);
        const Campaign_Reading opened = Open_Campaign(Path("calendar.json"));
        ASSERT_TRUE(opened.campaign) << opened.error.toStdString();
        EXPECT_TRUE(Same_Campaign(*opened.campaign, saved));
    }
}

// What only version 2 holds in a log day: the cause "advance" and the
// climate the day was recorded under. A campaign that holds either is
// written as version 2, differing from its version 1 text in that day
// alone, and reads back whole; a version 1 file that holds either is
// refused, naming the day.
TEST_F(Campaign_Files, Log_days_of_an_advance_or_with_a_climate_need_version_2)
{
    // Same arguments as Good_Text, so an index in this log and a place in that text mean the same
    // day. The search below has no end check and relies on the sample holding at least one day
    // recorded as Next_Day.
    const Campaign sample = Sample_Campaign(9, 40);
    std::size_t first_next_day = 0;
    while (sample.Log[first_next_day].Cause != Log_Cause::Next_Day) ++first_next_day;
    // Version 1's days keep their causes and say nothing of a climate.
    const Campaign_Reading old = Read_Campaign_Json(Good_Text());
    ASSERT_TRUE(old.campaign) << old.error.toStdString();
    for (const Log_Entry& day : old.campaign->Log) EXPECT_EQ(day.Climate_Id, "");

    // The text with which an ordinary day begins. Replaced changes its first occurrence, which is
    // the day at first_next_day, so the edit of the text and the edit of the campaign hit the same
    // entry.
    const QByteArray plain_day = "{\"cause\":\"next-day\",";
    const struct Case {
        const char* name;
        Log_Cause cause;
        std::string climate;
        QByteArray day;   // how the changed day starts in the file
        // When a day holds both the new cause and a climate, as in the third case, the refusal
        // names "cause".
        const char* key;  // what a version 1 file is refused for
    } cases[] = {
        {"a day of an advance", Log_Cause::Advance, "", "{\"cause\":\"advance\",", "cause"},
        {"a day under a climate", Log_Cause::Next_Day, "rainy-coast",
         "{\"cause\":\"next-day\",\"climate\":\"rainy-coast\",", "climate"},
        {"a day of an advance under a climate", Log_Cause::Advance, "desert",
         "{\"cause\":\"advance\",\"climate\":\"desert\",", "cause"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Campaign saved = sample;
        // The log hands out its entries as const only, so changing one day means emptying the copy
        // and appending all of them again, with the change made on the way.
        saved.Log.Clear();
        for (std::size_t i = 0; i < sample.Log.Size(); ++i) {
            Log_Entry day = sample.Log[i];
            if (i == first_next_day) {
                day.Cause = c.cause;
                day.Climate_Id = c.climate;
            }
            saved.Log.Append(day);
        }
        ASSERT_FALSE(Save_Campaign(saved, Path("log.json")));
        const QByteArray text = Read_All(Path("log.json"));
        // Compares whole files: apart from the version number and the start of this one day, no
        // byte may differ from the version 1 text, so the other days must not gain a climate key.
        EXPECT_EQ(text, Replaced(Replaced(Good_Text(), "\"version\": 1,", "\"version\": 2,"), plain_day, c.day));
        const Campaign_Reading opened = Open_Campaign(Path("log.json"));
        ASSERT_TRUE(opened.campaign) << opened.error.toStdString();
        EXPECT_TRUE(Same_Campaign(*opened.campaign, saved));

        // The same changed day with the version left at 1. This is the refusal, where the text
        // above with version 2 was the accepted form.
        const Campaign_Reading first = Read_Campaign_Json(Replaced(Good_Text(), plain_day, c.day));
        EXPECT_EQ(first.error, QStringLiteral("log[%1].%2 belongs to format version 2, but the campaign is of version 1.")
                                   .arg(first_next_day)
                                   .arg(QLatin1StringView(c.key)));
    }
    // Version 2 allows the key but not any text in it. "Rainy Coast" has capitals and a blank, so
    // a log day's climate is held to the same form as the campaign's own.
    const QByteArray named = Replaced(Replaced(Good_Text(), "\"version\": 1,", "\"version\": 2,"), plain_day,
                                      "{\"cause\":\"next-day\",\"climate\":\"Rainy Coast\",");
    EXPECT_EQ(Read_Campaign_Json(named).error,
              QStringLiteral("log[%1].climate is \"Rainy Coast\", not a climate id (1 to 64 small letters, digits "
                             "and hyphens).")
                  .arg(first_next_day));
}

// The weather choices come back as they were saved; each one alone is
// enough for version 2, and a campaign that makes none is written as
// version 1 was, with neither key.
TEST_F(Campaign_Files, Weather_choices_round_trip_and_need_version_2_only_when_made)
{
    struct Case {
        const char* name;
        Drift_Mode drift;
        Display_Choices display;
    };
    // Each choice stands alone in one row, so a writer that overlooked one of them when deciding
    // on the version would fail in exactly that row; the last row sets them together.
    const Case cases[] = {
        {"none", Drift_Mode::Free, {}},
        {"steady_alone", Drift_Mode::Steady, {}},
        {"celsius_alone", Drift_Mode::Free, {Temperature_Unit::Celsius, false, false}},
        {"fahrenheit_alone", Drift_Mode::Free, {Temperature_Unit::Fahrenheit, false, false}},
        {"conditions_alone", Drift_Mode::Free, {Temperature_Unit::None, true, false}},
        {"totals_alone", Drift_Mode::Free, {Temperature_Unit::None, false, true}},
        {"all", Drift_Mode::Steady, {Temperature_Unit::Fahrenheit, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Campaign saved = Sample_Campaign(13, 50);
        saved.Drift = c.drift;
        saved.Display = c.display;
        ASSERT_FALSE(Save_Campaign(saved, Path("choices.json")));
        const QByteArray text = Read_All(Path("choices.json"));
        const bool made = c.drift != Drift_Mode::Free || c.display != Display_Choices{};
        EXPECT_TRUE(text.contains(made ? "\n    \"version\": 2,\n" : "\n    \"version\": 1,\n"));
        // The two keys are independent: "steady_alone" has to write "drift" without "display", and
        // "celsius_alone" the other way round. A value equal to the default leaves its key out.
        EXPECT_EQ(text.contains("\"drift\""), c.drift != Drift_Mode::Free);
        EXPECT_EQ(text.contains("\"display\""), c.display != Display_Choices{});
        const Campaign_Reading opened = Open_Campaign(Path("choices.json"));
        ASSERT_TRUE(opened.campaign) << opened.error.toStdString();
        EXPECT_TRUE(Same_Campaign(*opened.campaign, saved));
        EXPECT_EQ(opened.campaign->Drift, c.drift);
        EXPECT_EQ(opened.campaign->Display, c.display);
    }
}

TEST(Refusal, Totals_that_do_not_add_up_name_both_numbers)
{
    const QJsonObject good = Good_Object();
    const int precip = good["modified"]["precip"].toInt();
    const Campaign_Reading reading = Read_Campaign_Json(With("modified/precip", precip + 1));
    // The sum in the message is the sample's old total: only the stored total was raised, so the
    // current value and the modifiers still add up to precip.
    EXPECT_EQ(reading.error, QStringLiteral("modified.precip is %1, but the current value and both modifiers add up to %2.")
                                 .arg(precip + 1)
                                 .arg(precip));
}

TEST(Refusal, Log_day_before_the_day_before_it)
{
    const QJsonObject good = Good_Object();
    const int before = good["log"][4]["day"].toInt();
    // A precondition of the case: were entry 4 still at day 0, setting entry 5 to day 0 would be
    // no step back, and the campaign would open.
    ASSERT_GT(before, 0);
    const Campaign_Reading reading = Read_Campaign_Json(With("log/5/day", 0));
    EXPECT_EQ(reading.error, QStringLiteral("log[5].day is 0, before the day before it (%1).").arg(before));
}

// A long log is read in two halves at once; whatever day a fault falls on,
// and in whichever half, the refusal names the first fault in the order of
// the file, as one reading from the top would.
struct Log_Edit {
    int day;  // its index in the log
    // Replaced within that day's line only, at the first match. A pattern that does not occur
    // turns the line into Replaced's marker, which is no JSON, so the reading then fails with
    // another message than the one expected.
    QByteArray from, to;
};

// The good campaign with a log of `days` copies of its first day, each
// moved to day 1, with `edits` made to the days they name.
QByteArray With_Long_Log(int days, const std::vector<Log_Edit>& edits)
{
    const QByteArray text = Good_Text();
    // The 9 is the length of the searched text with its line break, so open is the start of the
    // first log day's line. The search relies on Campaign_Json writing the array's bracket at the
    // end of that line.
    const qsizetype open = text.indexOf("\"log\": [\n") + 9;
    const qsizetype close = text.lastIndexOf("\n    ]");
    // Takes the first log line, drops the comma at its end with chopped(1) and moves it from day 0
    // to day 1. At day 1 an edit back to "day":0 is a step backwards, which it could not be among
    // days that are all 0.
    const QByteArray first = Replaced(text.mid(open, text.indexOf('\n', open) - open).chopped(1), "\"day\":0", "\"day\":1");
    std::vector<QByteArray> lines(static_cast<std::size_t>(days), first);
    for (const Log_Edit& edit : edits) {
        QByteArray& line = lines[static_cast<std::size_t>(edit.day)];
        line = Replaced(line, edit.from, edit.to);
    }
    QByteArray log;
    // The separator goes before every line but the first, so no comma is left after the last day;
    // the line break before the closing bracket comes from the tail of the good text.
    for (const QByteArray& line : lines) log += (log.isEmpty() ? "" : ",\n") + line;
    return text.left(open) + log + text.mid(close);
}

TEST(Campaign_long_log, Is_refused_at_its_first_fault_in_either_half)
{
    constexpr int Days = 10'000;  // read as days 0 to 4999 and 5000 to 9999
    // Entry 5000 is the first of the second half and has no earlier day in its own half. The step
    // back shows only if it is compared with entry 4999 across the border.
    const Log_Edit back_at_5000{5000, "\"day\":1", "\"day\":0"};
    const Log_Edit magic_at_5000{5000, "\"cause\":\"start\"", "\"cause\":\"magic\""};
    const Log_Edit magic_at_7000{7000, "\"cause\":\"start\"", "\"cause\":\"magic\""};
    // Together with magic_at_7000 this puts one fault in each half. The reader must report entry
    // 100 even if the second half meets its fault sooner.
    const Log_Edit gale_at_100{100, "\"wind\":\"---\"", "\"wind\":\"Gale\""};
    struct Case {
        const char* name;
        std::vector<Log_Edit> edits;
        QString message;  // empty: the campaign opens
    };
    // Faults lie just before, on and just after the border (4999, 5000, 5001). The case with two
    // faults in entry 5000 also fixes the order within a day: a day going back is reported before
    // an unknown cause, although the cause is written first in the line.
    const Case cases[] = {
        {"no_fault", {}, QString()},
        {"day_going_back_where_the_second_half_starts", {back_at_5000}, "log[5000].day is 0, before the day before it (1)."},
        {"day_going_back_where_the_first_half_ends", {{4999, "\"day\":1", "\"day\":0"}},
         "log[4999].day is 0, before the day before it (1)."},
        {"day_going_back_in_the_second_half", {{5001, "\"day\":1", "\"day\":0"}},
         "log[5001].day is 0, before the day before it (1)."},
        {"day_after_the_campaign_where_the_second_half_starts", {{5000, "\"day\":1", "\"day\":41"}},
         "log[5000].day is 41, outside 0 to 40."},
        {"day_going_back_before_a_later_fault_of_the_same_day", {back_at_5000, magic_at_5000},
         "log[5000].day is 0, before the day before it (1)."},
        {"fault_in_the_second_half", {magic_at_7000}, "log[7000].cause is \"magic\", not an operation a log day records."},
        {"faults_in_both_halves", {magic_at_7000, gale_at_100}, "log[100].words.wind is \"Gale\", not a wind word."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Campaign_Reading reading = Read_Campaign_Json(With_Long_Log(Days, c.edits));
        // Runs for the faultless case too: its expected message is empty, so a campaign that opens
        // must leave error empty.
        EXPECT_EQ(reading.error.toStdString(), c.message.toStdString());
        if (c.message.isEmpty()) {
            ASSERT_TRUE(reading.campaign);
            EXPECT_EQ(reading.campaign->Log.Size(), static_cast<std::size_t>(Days));
            // The last entry is at day 1 although the campaign stands at day 40: a log may end
            // before the campaign's day, but no entry may lie after it.
            EXPECT_EQ(reading.campaign->Log.Back().Day, 1);
        }
    }
}

TEST(Refusal, Current_value_bound_grows_by_four_every_second_day)
{
    // The values fit 100 + 4 * ((day + 1) / 2) with whole-number division: day 3 gives 100 + 4 * 2
    // = 108, and day 32767 gives 100 + 4 * 16384 = 65636. Day 40 gives 180, the bound that the
    // refusal of 181 above names.
    EXPECT_EQ(Current_Value_Bound(0), 100);
    EXPECT_EQ(Current_Value_Bound(1), 104);
    EXPECT_EQ(Current_Value_Bound(2), 104);
    EXPECT_EQ(Current_Value_Bound(3), 108);
    EXPECT_EQ(Current_Value_Bound(32767), 65636);
}

// The fastest drift there is: every roll +4, each countdown set to 0 by
// Apply and then rolled as 1, so each quantity moves every second day.
TEST(Refusal, Current_value_bound_is_reached_by_the_fastest_drift)
{
    Model_State state;
    Start_Up(state);
    // Starts the temperature at 100, the bound for day 0, so that from here on each gain of 4 has
    // to stay level with the bound.
    state.Temp_SV = "100";
    state.Temp_CV = "0";
    Apply(state);
    std::vector<double> draws;
    // Each roll takes four draws in this order, three dice and then the countdown. The script
    // depends on Next_Day drawing in that order. 200 rolls are plenty, as the temperature rolls
    // only 51 times in 101 days.
    for (int roll = 0; roll < 200; ++roll) {
        for (int die = 0; die < 3; ++die) draws.push_back(0.99);  // three sixes: +4
        draws.push_back(0.0);                                      // a new countdown of 1
    }
    // Set after Apply, which puts the countdowns to 0. At 100 the other two quantities stand still
    // through the first hundred days and take none of the draws meant for the temperature.
    state.Change_In.Precip = state.Change_In.Wind = 100;
    state.Random.Script(std::move(draws));
    // Ends on an odd day because the bound rises on odd days: by day 101 the temperature has moved
    // 51 times, and 100 + 51 * 4 = 304 is exactly Current_Value_Bound(101).
    for (int day = 1; day <= 101; ++day) {
        Next_Day(state);
        // Less or equal on every day shows that no legal campaign is refused; the equality after
        // the loop shows that the bound is no looser than it needs to be.
        ASSERT_LE(state.Current_Value.Temp, Current_Value_Bound(state.Day_Count));
    }
    EXPECT_EQ(state.Current_Value.Temp, Current_Value_Bound(state.Day_Count));
}

TEST_F(Campaign_Files, File_larger_than_a_campaign_is_refused_unread)
{
    const QString path = Path("huge.json");
    {
        // The inner block closes the file before it is opened for reading, so the new length is in
        // place by then.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(Max_Campaign_File_Bytes + 1));  // sparse: no disk used
    }
    const Campaign_Reading reading = Open_Campaign(path);
    EXPECT_FALSE(reading.campaign);
    // One byte over reads as over, not as the limit itself.
    EXPECT_EQ(reading.error, QStringLiteral("The file is 33 MB; a campaign is at most 32 MB."));
}

TEST_F(Campaign_Files, Folder_or_missing_file_is_refused)
{
    // Opening a folder gets a message of its own, which is compared whole. The error for the file
    // that does not exist ends in a reason that may differ between systems, so only its beginning
    // is compared.
    Campaign_Reading reading = Open_Campaign(dir.path());
    EXPECT_FALSE(reading.campaign);
    EXPECT_EQ(reading.error, dir.path() + " is a folder, not a campaign file.");
    reading = Open_Campaign(Path("nowhere.json"));
    EXPECT_FALSE(reading.campaign);
    EXPECT_TRUE(reading.error.startsWith("Could not open " + Path("nowhere.json") + ": "))
        << reading.error.toStdString();
}

// ---- Failed saves --------------------------------------------------------

TEST_F(Campaign_Files, Save_into_a_missing_folder_or_onto_a_folder_fails)
{
    const Campaign campaign = Sample_Campaign(1, 5);
    const std::optional<QString> missing = Save_Campaign(campaign, Path("no/such/folder.json"));
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->startsWith("Could not write " + Path("no/such/folder.json") + ": ")) << missing->toStdString();
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    // Only the presence of an error is checked: the path is a folder, and the wording of that
    // failure is left open.
    EXPECT_TRUE(Save_Campaign(campaign, Path("taken")));
}

TEST_F(Campaign_Files, Save_of_a_box_text_too_long_to_reopen_fails_and_keeps_the_file)
{
    const QString path = Path("kept.json");
    Campaign campaign = Sample_Campaign(1, 5);
    ASSERT_FALSE(Save_Campaign(campaign, path));
    const QByteArray before = Read_All(path);
    // One character over the 4096 that the reader accepts. Saving has to apply the same limit, or
    // it would replace a good file with one that Open_Campaign refuses.
    campaign.State.Precip_SV = std::string(static_cast<std::size_t>(Max_Text_Length) + 1, '7');
    const std::optional<QString> error = Save_Campaign(campaign, path);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "The box Precip_SV holds more than 4096 characters; a campaign keeps at most that.");
    // The text is refused before the file is replaced, so the campaign saved earlier is still
    // there byte for byte.
    EXPECT_EQ(Read_All(path), before);
}

#if defined(__linux__)
// A full disk, as the writing process meets it: a file size limit makes the
// write fail with EFBIG, the error a full disk gives as ENOSPC.
TEST_F(Campaign_Files, Save_onto_a_full_disk_fails_and_keeps_the_old_file)
{
    const QString path = Path("full.json");
    ASSERT_FALSE(Save_Campaign(Sample_Campaign(1, 5), path));
    const QByteArray before = Read_All(path);
    // Ten years of days make a file well over the 64 KB allowed below, while the first campaign of
    // five days fits. It is built before the limit is set, so that only the save runs under it.
    const Campaign ten_years = Sample_Campaign(2, 3650);

    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // By default SIGXFSZ ends the process when a write goes over the limit. Ignored, it lets the
    // write return EFBIG, and Save_Campaign can report the failure.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    // Lowers the soft limit only. A process without privileges may raise that again up to the hard
    // limit, but could not restore a lowered hard limit.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::optional<QString> error = Save_Campaign(ten_years, path);
    // Limit and handler are put back before any assertion, because a failed ASSERT returns at once
    // and would leave the rest of the test program under a limit of 64 KB.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    ASSERT_TRUE(error);
    EXPECT_TRUE(error->startsWith("Could not write " + path + ": ")) << error->toStdString();
    EXPECT_EQ(Read_All(path), before);
    // The folder holds the old campaign and nothing else, so a failed save must also clear away
    // any partly written file it made.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"full.json"});
}

TEST_F(Campaign_Files, Save_into_a_read_only_folder_fails)
{
    // Root passes the permission check, so the save would succeed and the test would fail without
    // cause.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const QString folder = Path("read-only");
    ASSERT_TRUE(QDir(dir.path()).mkdir("read-only"));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const std::optional<QString> error = Save_Campaign(Sample_Campaign(1, 5), folder + "/c.json");
    // Gives the write permission back before the assertions can leave the test, so that the
    // temporary folder can be cleared away afterwards.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->startsWith("Could not write ")) << error->toStdString();
}

// SIGKILL at random moments while another process saves a large campaign to
// the same path, over and over: each time the path holds one of the two
// campaigns that process writes, whole.
TEST_F(Campaign_Files, Kill_in_the_middle_of_saving_leaves_a_whole_file)
{
    constexpr int Days = 20'000;
    const QString path = Path("killed.json");
    // The other process is given the same Days, and the two campaigns here must equal the two it
    // writes; the second is the first played one day further. A change to how either side builds
    // them has to be made in both.
    const Campaign first = Sample_Campaign(1, Days);
    Campaign second = first;
    Advance_Days(second.State, second.Log, 1);
    // A whole file is in place before the first round, so the path never starts out empty.
    ASSERT_FALSE(Save_Campaign(first, path));

    // A new seed on each run varies the moments of the kill; the trace prints it with a failure,
    // so that the same waits can be set up again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "random seed " << seed);
    std::mt19937 random(seed);
    // Waits from 5 to 200 ms spread the kills over different stages of saving, from shortly after
    // a finished save onwards.
    std::uniform_int_distribution<int> wait_ms(5, 200);
    int killed_while_saving = 0;
    int found_second = 0;
    constexpr int Rounds = 10;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        QProcess saver;
        saver.start(QStringLiteral(SKYLOOM_SAVE_LOOP), {path, QString::number(Days)});
        ASSERT_TRUE(saver.waitForStarted(10'000));
        // Once a save is done the path holds either campaign.
        QByteArray said;
        while (!said.contains("saved") && saver.waitForReadyRead(30'000)) said += saver.readAllStandardOutput();
        // The loop above also ends when nothing arrives for 30 seconds; this tells that case apart
        // from a save that was reported done.
        ASSERT_TRUE(said.contains("saved"));
        std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms(random)));
        saver.kill();  // SIGKILL
        ASSERT_TRUE(saver.waitForFinished(10'000));
        // CrashExit shows that the signal ended the process. A normal exit would mean that the
        // saver stopped by itself and the round tested no kill.
        EXPECT_EQ(saver.exitStatus(), QProcess::CrashExit);
        // Collects what was still in the pipe when the process died; without it the last word
        // might be an old one and the count below would be wrong.
        said += saver.readAllStandardOutput();
        // The last line being "saving" means that a save had been announced and no "saved" had
        // followed when the kill came.
        if (said.endsWith("saving\n")) ++killed_while_saving;

        // Runs after waitForFinished, so the other process can no longer write while the file is
        // read.
        const Campaign_Reading reading = Open_Campaign(path);
        ASSERT_TRUE(reading.campaign) << reading.error.toStdString();
        const bool is_second = Same_Campaign(*reading.campaign, second);
        EXPECT_TRUE(is_second || Same_Campaign(*reading.campaign, first));
        // Counted for the printed summary only: which of the two campaigns is found depends on
        // timing, and either one is a right result.
        found_second += is_second ? 1 : 0;
    }
    std::printf("%d of %d kills fell in the middle of a save; the file held the second campaign %d times\n",
                killed_while_saving, Rounds, found_second);
    // If no kill of the ten fell into a save, the rounds would have shown nothing about
    // interrupted writing, so that run counts as failed.
    EXPECT_GT(killed_while_saving, 0);
}
#else
// A TEST_F like the suite's others: gtest refuses a suite that mixes both.
TEST_F(Campaign_Files, Kill_in_the_middle_of_saving_leaves_a_whole_file)
{
    GTEST_SKIP() << "SIGKILL and file size limits are Linux's; this build is not for Linux";
}
#endif

} // namespace
} // namespace skyloom
