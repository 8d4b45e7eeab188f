// Tests of writing campaign files: the text is QJsonDocument's to the byte,
// a save onto a nearly full disk leaves the whole new file or the old one,
// and a save never replaces a device, a pipe, a socket or a folder, nor
// follows a link another user planted in a shared folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "campaign/campaign_file.h"
#include "campaign/campaign_terms.h"
#include "campaign_samples.h"
#include "model/calendar.h"
#include "model/state.h"
#include "model/tables.h"
#include "small_disk.h"

#if defined(__linux__)
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace skyloom {
namespace {

using testing::Sample_Campaign;
using namespace campaign_terms;

// A file that cannot be opened gives the same empty bytes as an empty file. The full-disk test
// relies on this to tell that no kept file was there before the save.
QByteArray Read_All(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// ---- The text against QJsonDocument's ------------------------------------

// The campaign as QJsonDocument writes it: objects sorted by key, the format
// and version first and the log last, one compact day a line. This is how
// the files in users' hands were written, and how Qt reads them.
QJsonObject Triple_Document(const Weather_Triple& triple)
{
    // The 64-bit members pass through double, so values beyond 2^53 are rounded in the expected
    // text too: 9007199254740993 becomes 9007199254740992. A writer that printed the exact integer
    // would fail the comparison.
    return {{"temp", static_cast<double>(triple.Temp)},
            {"precip", static_cast<double>(triple.Precip)},
            {"wind", triple.Wind}};
}

// Used for the campaign's current words and for those of each log day, so both have the same three
// keys.
QJsonObject Words_Document(const std::string& temp, const std::string& precip, const std::string& wind)
{
    return {{"temperature", Text_Of(temp)}, {"precipitation", Text_Of(precip)}, {"wind", Text_Of(wind)}};
}

// Pairs row N of the table with name N, as the table's own rows hold numbers and no name. The
// names must therefore be at least as many as the rows and in the same order.
template <typename Table, typename Names>
QJsonArray Table_Document(const Table& table, const Names& names)
{
    QJsonArray rows;
    for (std::size_t row = 0; row < table.size(); ++row) {
        QJsonObject cells = Triple_Document(table[row]);
        // QJsonObject keeps its keys sorted, so the name ends up ahead of precip, temp and wind
        // although it is inserted last.
        cells.insert("name", Text_Of(names[row].Name));
        rows.append(cells);
    }
    return rows;
}

// Strips the outer braces so that several objects can be joined inside one pair. For {"a": 1} the
// indented text has 15 bytes, 2 before and 3 after the member line, and sliced(2, 10) gives that
// line. The object must have a member: an empty one gives a text of 4 bytes and a negative length.
QByteArray Members_Text(const QJsonObject& object)
{
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    return text.sliced(2, text.size() - 5);  // the lines between "{\n" and "\n}\n"
}

// Joins three pieces: the format and version, the sorted body, and the log written by hand. One
// single object could not give this order, since sorting would put "format" after "entries" and
// "log" before "modified".
QByteArray Document_Json(const Campaign& campaign)
{
    const Model_State& state = campaign.State;
    QJsonArray random_state;
    for (std::uint64_t word : state.Random.Engine_State()) {
        // Each 64-bit word becomes a string of 16 hex digits with leading zeros, so 255 gives
        // 00000000000000ff. As a JSON number read into a double it would lose its low bits above
        // 2^53.
        random_state.append(QStringLiteral("%1").arg(word, 16, 16, QLatin1Char('0')));
    }
    // The order of this list does not matter, as the object sorts its keys. "modified" is worked
    // out by Modified from the state at this moment; the other members come from the state
    // directly or from fixed names.
    QJsonObject body{
        {"day", state.Day_Count},
        {"season_row", state.Season_Row},
        {"terrain_row", state.Terrain_Row},
        {"season_mod", Triple_Document(state.Season_Mod)},
        {"terrain_mod", Triple_Document(state.Terrain_Mod)},
        {"current_value", Triple_Document(state.Current_Value)},
        {"change_in", Triple_Document(state.Change_In)},
        {"modified", Triple_Document(Modified(state))},
        {"entries", QJsonObject{{"temp_sv", Text_Of(state.Temp_SV)},
                                {"precip_sv", Text_Of(state.Precip_SV)},
                                {"wind_sv", Text_Of(state.Wind_SV)},
                                {"temp_cv", Text_Of(state.Temp_CV)},
                                {"precip_cv", Text_Of(state.Precip_CV)},
                                {"wind_cv", Text_Of(state.Wind_CV)}}},
        {"words", Words_Document(state.Temperature_Val, state.Precipitation_Val, state.Wind_Val)},
        {"terrain_table", Table_Document(state.Terrain_Table, Terrain_Names)},
        {"season_table", Table_Document(state.Season_Table, Season_Names)},
        {"random", QJsonObject{{"generator", Generator_Name}, {"state", random_state}}},
    };
    // An optional part that is not set leaves its key out altogether; it is not written as null.
    if (campaign.Climate) body.insert("climate", Text_Of(*campaign.Climate));
    if (campaign.Calendar) {
        const Campaign_Calendar& calendar = *campaign.Calendar;
        QJsonArray months;
        // The months form an array because their order counts, and an object would sort them by
        // name. A calendar with no months still gets an empty "months" array.
        for (const Month& month : calendar.Calendar.Months) {
            months.append(QJsonObject{{"name", Text_Of(month.Name)}, {"days", month.Days}});
        }
        body.insert("calendar", QJsonObject{{"name", Text_Of(calendar.Calendar.Name)},
                                            {"months", months},
                                            {"day_zero", QJsonObject{{"year", calendar.Day_Zero.Year},
                                                                     {"month", calendar.Day_Zero.Month},
                                                                     {"day", calendar.Day_Zero.Day}}}});
    }
    // The key appears only with the value true. A season that does not follow the calendar is
    // expressed by its absence.
    if (campaign.Season_Follows) body.insert("season_follows", true);
    if (campaign.Edit_Texts) {
        QJsonArray texts;
        for (const std::string& text : *campaign.Edit_Texts) texts.append(Text_Of(text));
        body.insert("edit_values", texts);
    }
    QByteArray text = "{\n";
    // Version 1 for what the first format holds; 2 once there is a calendar,
    // or a log day of an advance or with a climate.
    bool log_of_version_2 = false;
    for (const Log_Entry& entry : campaign.Log) {
        log_of_version_2 = log_of_version_2 || entry.Cause == Log_Cause::Advance || !entry.Climate_Id.empty();
    }
    // A season that follows the calendar asks for version 2 on its own as well. The campaign's own
    // climate does not: a campaign with a climate, but with neither a calendar nor such a log day,
    // stays at version 1.
    const int version = campaign.Calendar || campaign.Season_Follows || log_of_version_2 ? 2 : 1;
    // Members_Text leaves out the last line break, so the comma can follow the last member
    // directly before the next piece begins.
    text += Members_Text({{"format", Campaign_Format}, {"version", version}});
    text += ",\n";
    text += Members_Text(body);
    // The four spaces match the indentation QJsonDocument gives the members above.
    text += ",\n    \"log\": [";
    bool first = true;
    for (const Log_Entry& entry : campaign.Log) {
        // Built once, on the first log day, and then shared by later calls. A cause that
        // Cause_Names lacks makes at() throw, so a new cause needs a name there before it can
        // appear in a log here.
        static const std::map<Log_Cause, QString> causes = [] {
            std::map<Log_Cause, QString> names;
            for (const auto& [cause, name] : Cause_Names) names[cause] = Text_Of(name);
            return names;
        }();
        QJsonObject day{
            {"day", entry.Day},
            {"season_row", entry.Season_Row},
            {"terrain_row", entry.Terrain_Row},
            {"cause", causes.at(entry.Cause)},
            {"modified", Triple_Document(entry.Modified)},
            {"words", Words_Document(entry.Temperature_Val, entry.Precipitation_Val, entry.Wind_Val)},
        };
        // A day under no climate has an empty id and gets no "climate" key.
        if (!entry.Climate_Id.empty()) day.insert("climate", Text_Of(entry.Climate_Id));
        // The separator goes in front of each day, with a comma for all but the first, so no comma
        // trails the last one.
        text += first ? "\n        " : ",\n        ";
        text += QJsonDocument(day).toJson(QJsonDocument::Compact);
        first = false;
    }
    // With no days the brackets close on the same line, as "log": []. Otherwise the closing
    // bracket gets a line of its own.
    text += first ? "]\n}\n" : "\n    ]\n}\n";
    return text;
}

// Every box, word and log word holding `text`.
Campaign With_Texts(Campaign campaign, const std::string& text)
{
    // The campaign came in by value, so the caller's sample stays as it was and the changed copy
    // is returned.
    Model_State& state = campaign.State;
    state.Temp_SV = state.Precip_SV = state.Wind_SV = text;
    state.Temp_CV = state.Precip_CV = state.Wind_CV = text;
    state.Temperature_Val = text;
    state.Wind_Val = text;
    Table_Texts texts;
    texts.fill(text);
    campaign.Edit_Texts = texts;
    campaign.Climate = text;
    // The text also serves as the climate id of this day, so a text that is not empty puts the
    // campaign at version 2.
    Log_Entry day = Entry_Of(state, Log_Cause::Tables, text);
    // Replaces the words that Entry_Of gave the day, so that the log's text is escaped on the same
    // terms as the boxes.
    day.Temperature_Val = day.Precipitation_Val = day.Wind_Val = text;
    campaign.Log.Append(day);
    return campaign;
}

// Counts pieces, not bytes: a two-byte character repeated 10 times gives 20 bytes.
std::string Repeated(std::string_view piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(Campaign_Text, Is_the_text_QJsonDocument_writes_for_the_same_campaign)
{
    std::string every_control;
    // Starts at 1, so the zero byte is not among them. The characters below 0x20 must be escaped
    // in JSON; 0x7f, added after the loop, may stand as it is.
    for (char c = 1; c < 0x20; ++c) every_control += c;
    every_control += '\x7f';

    Campaign bare;
    Start_Up(bare.State);
    bare.State.Random.Seed(5);
    Campaign extremes = Sample_Campaign(4, 3);
    // Up to 2^53 each integer has a double of its own. Beyond it they thin out: Exact + 1 rounds
    // back to Exact, while Exact + 2 is again a double. The values below lie on both sides of this
    // edge.
    constexpr std::int64_t Exact = std::int64_t{1} << 53;
    // Far beyond what a day can reach, yet the modified totals do not overflow.
    extremes.State.Current_Value = {std::int64_t{1} << 62, -(std::int64_t{1} << 62),
                                    std::numeric_limits<std::int16_t>::min()};
    extremes.State.Season_Mod = {Exact, -Exact, std::numeric_limits<std::int16_t>::max()};
    extremes.State.Terrain_Mod = {Exact + 1, -Exact - 1, -1};
    // A round number can come out in another form: std::to_chars gives the double 1000000 as
    // 1e+06. The comparison holds the writer to the form QJsonDocument uses.
    extremes.State.Change_In = {1'000'000, -1'000'000, 0};
    extremes.State.Season_Table[3] = {Exact + 2, 100'000'000, 7};
    extremes.State.Day_Count = std::numeric_limits<std::int16_t>::max();
    // Entry_Of fills in a valid day first; the lines below then overwrite its number and its
    // totals with values from the edges.
    Log_Entry far_day = Entry_Of(extremes.State, Log_Cause::Restart);
    far_day.Day = std::numeric_limits<std::int16_t>::min();
    far_day.Modified = extremes.State.Terrain_Mod;
    extremes.Log.Append(far_day);

    // Days of an advance, some under a climate and some under none.
    Campaign advanced = Sample_Campaign(7, 10);
    Advance_Days(advanced.State, advanced.Log, 3);
    for (std::size_t i = advanced.Log.Size() - 3; i < advanced.Log.Size(); ++i) {
        Log_Entry entry = advanced.Log[i];
        entry.Cause = Log_Cause::Advance;
        entry.Climate_Id = i % 2 == 0 ? "rainy-coast" : "";
        advanced.Log.Append(entry);
    }

    Campaign with_calendar = Sample_Campaign(6, 20);
    // The result is dereferenced at once, so Find_Calendar must know a calendar of this name.
    with_calendar.Calendar = Campaign_Calendar{*Find_Calendar("Loom Reckoning"), {-999'999, 13, 30}};
    with_calendar.Season_Follows = true;
    Campaign odd_calendar = With_Texts(Sample_Campaign(2, 5), every_control);
    // Day zero names a month although the list of months is empty. That does no harm here, since
    // this test compares texts and never opens them as campaigns.
    odd_calendar.Calendar = Campaign_Calendar{{"Zürich \"\\ \u2602" + every_control, {}}, {1, 1, 1}};
    Campaign with_months = odd_calendar;
    // Keeps the calendar's name from the copy and changes just its months. The second name holds
    // bytes that are not valid UTF-8, so the replacement of broken bytes is compared inside a
    // month as well.
    with_months.Calendar->Calendar.Months = {{every_control, 100}, {"\xff\xfe a\xc3", 1}};

    // Each row owns its campaign, so the samples above can be changed and copied from one to the
    // next. In the rows of longest texts, a character that takes a surrogate pair counts as two
    // UTF-16 units, which is why it is repeated only half of Max_Text_Length times.
    const struct Case {
        const char* name;
        Campaign campaign;
    } cases[] = {
        {"a ten-year campaign", Sample_Campaign(1, 3650)},
        {"no climate, no Edit Values, no log", bare},
        {"quotes and backslashes", With_Texts(Sample_Campaign(2, 5), R"("quoted" \ back\slash \" \\ "")")},
        {"every control character", With_Texts(Sample_Campaign(2, 5), every_control)},
        {"non-ASCII", With_Texts(Sample_Campaign(2, 5), "Zürich \u2602 \U0001D11E \u2028 \u00a0 \ufeff")},
        {"invalid UTF-8", With_Texts(Sample_Campaign(2, 5), "\xff\xfe a\xc3 \x80 \xed\xa0\x80 \xf4\x90\x80\x80 end\xe2\x82")},
        {"the longest escaped text",
         With_Texts(Sample_Campaign(3, 5), std::string(static_cast<std::size_t>(Max_Text_Length), '\x01'))},
        {"the longest two-byte text",
         With_Texts(Sample_Campaign(3, 5), Repeated("\u00e9", static_cast<std::size_t>(Max_Text_Length)))},
        {"the longest text of surrogate pairs",
         With_Texts(Sample_Campaign(3, 5), Repeated("\U0001D11E", static_cast<std::size_t>(Max_Text_Length / 2)))},
        {"numbers at the edges of their types", extremes},
        {"a calendar the season follows", with_calendar},
        {"days of an advance, with and without a climate", advanced},
        {"a calendar of names to escape and no months", odd_calendar},
        {"months of names to escape", with_months},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QByteArray expected = Document_Json(row.campaign);
        const QByteArray written = Campaign_Json(row.campaign);
        // The texts are compared whole and the difference is searched for only when there is one.
        // A plain EXPECT_EQ would print both texts in full, which for ten years of days is very
        // long.
        if (written == expected) continue;
        // Ends at the first byte that differs, or at the end of the shorter text when that one is
        // the beginning of the other.
        qsizetype at = 0;
        while (at < written.size() && at < expected.size() && written[at] == expected[at]) ++at;
        // Shows 20 bytes before the difference and 40 from it on. Near the start, mid() cuts off
        // what lies before byte 0: for a difference at byte 5 it is asked for 60 bytes from -15
        // and gives bytes 0 to 44.
        ADD_FAILURE() << "the texts differ from byte " << at << ":\n  QJsonDocument: "
                      << expected.mid(at - 20, 60).toStdString() << "\n  written:       "
                      << written.mid(at - 20, 60).toStdString();
    }
}

// A campaign in a folder whose name holds spaces and umlauts, first made
// and then replaced, reads back whole and leaves nothing beside it; on
// Windows this is the path through the wide-character calls.
TEST(Campaign_Save, Replaces_a_file_whose_path_has_spaces_and_umlauts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Kampagnen für Jörg")));
    const QString path = dir.filePath(QStringLiteral("Kampagnen für Jörg/Nördliche Öde 1.json"));
    // The first round creates the file and the second replaces it with a longer one, on the same
    // path.
    for (const int days : {5, 40}) {
        SCOPED_TRACE(days);
        const Campaign campaign = Sample_Campaign(9, days);
        // Save_Campaign gives nothing when it succeeds and the reason when it fails, so
        // ASSERT_FALSE is the check for success here and in the tests below.
        const std::optional<QString> failed = Save_Campaign(campaign, path);
        ASSERT_FALSE(failed) << failed->toStdString();
        EXPECT_EQ(Read_All(path), Campaign_Json(campaign));
    }
    // Listing hidden and system files as well makes a leftover of either round visible, whatever
    // attributes it has.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("Nördliche Öde 1.json")});
}

// A folder is not a file on any system.
TEST(Campaign_Save, Onto_a_folder_is_refused_and_the_folder_stays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Spiele")));
    const QString folder = dir.filePath(QStringLiteral("Spiele"));
    const std::optional<QString> failed = Save_Campaign(Sample_Campaign(1, 5), folder);
    // Stops the test when the save was not refused, as the next line dereferences the reason.
    ASSERT_TRUE(failed);
    EXPECT_EQ(*failed, QStringLiteral("Could not write %1: It is a folder, not a file; it is left as it is.").arg(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // AllEntries is needed to list the folder itself, and NoDotAndDotDot then drops the two
    // entries that are in any folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Spiele")});
}

#if defined(_WIN32)
// NUL is a device under any folder; a save there would write nowhere.
TEST(Campaign_Save, Onto_the_nul_device_is_refused)
{
    QTemporaryDir dir;
    // The plain name and the same name under an existing folder both lead to the device, so a
    // check of the bare word alone would miss the second.
    for (const QString& path : {QStringLiteral("NUL"), dir.filePath(QStringLiteral("NUL"))}) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<QString> failed = Save_Campaign(Sample_Campaign(1, 5), path);
        ASSERT_TRUE(failed);
        EXPECT_EQ(*failed, QStringLiteral("Could not write %1: It is a device, not a file; it is left as it is.").arg(path));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{});
}
#endif

#if defined(__linux__)

// ---- A nearly full disk --------------------------------------------------

constexpr qint64 Disk_Bytes = 64 * 1024;

// A save on a tmpfs filled to each number of free bytes from none to one
// block more than the new file needs. Each try ends with the whole new file
// or with the old one untouched and "The disk is full."; the save fails only
// when the new file does not fit beside everything the disk holds.
TEST(Nearly_Full_Disk, A_save_leaves_the_whole_new_file_or_the_old_one_at_every_fill_level)
{
    // A text in cannot_mount skips the test and an empty folder ends it. The scenarios run only
    // where a folder was mounted, so nothing here can fill the disk the tests themselves run on.
    const testing::Small_Disk disk = testing::Small_Disk_For_This_Test(Disk_Bytes);
    if (!disk.cannot_mount.isEmpty()) GTEST_SKIP() << disk.cannot_mount.toStdString();
    if (disk.folder.isEmpty()) return;  // the child ran it, on a disk of its own

    // A campaign a little smaller than the new ones, and new ones below and
    // above the 16 KiB that QFileDevice buffers before it writes.
    const Campaign older = Sample_Campaign(1, 15);
    const Campaign newers[] = {Sample_Campaign(2, 25), Sample_Campaign(2, 60)};
    const qint64 block = testing::Block_Bytes(disk.folder);
    // This one path has two parts to play: the target of the save over the kept file, and the
    // bystander when the target is a copy beside it.
    const QString kept = disk.folder + "/kept.json";
    const QString filler = disk.folder + "/filler";

    const struct Scenario {
        const char* name;
        QString target;
        bool old_file_at_target;
        bool kept_beside;  // the kept file is another, and must stay as it was
    } scenarios[] = {
        {"the first save", disk.folder + "/first.json", false, false},
        {"a save over the kept file, as the keeper writes it", kept, true, false},
        {"Save As onto a new name beside the kept file", disk.folder + "/copy of kept.json", false, true},
    };
    for (const Campaign& newer : newers) {
        const QByteArray new_text = Campaign_Json(newer);
        // Rounded up to whole blocks: in blocks of 4096, a text of 5000 bytes takes 8192 and one
        // of exactly 4096 takes 4096.
        const qint64 fits = (new_text.size() + block - 1) / block * block;  // what the new file takes
        // The levels next to both sizes catch a save that counts bytes where the disk counts
        // blocks. For 5000 bytes, a disk with 5000 or 8191 bytes free must still refuse, and one
        // with 8192 must accept.
        std::vector<qint64> levels{1, block - 1, new_text.size() - 1, new_text.size(), fits - 1, fits, fits + 1,
                                   fits + block};
        // Adds the disk with nothing free and the whole blocks below the size needed, where a
        // write can break off partway through the file.
        for (qint64 level = 0; level < fits; level += block) levels.push_back(level);

        for (const Scenario& scenario : scenarios) {
            for (const qint64 level : levels) {
                SCOPED_TRACE(::testing::Message() << scenario.name << ", a file of " << new_text.size() << " bytes, "
                                                  << level << " bytes free");
                ASSERT_NO_FATAL_FAILURE(testing::Empty_Folder(disk.folder));
                // The first save starts with no campaign at all; the other two scenarios start
                // with the older one at the kept path.
                if (scenario.old_file_at_target || scenario.kept_beside) {
                    ASSERT_FALSE(Save_Campaign(older, kept));
                }
                // Read before the disk is filled, as the measure for both outcomes. It is empty
                // when the scenario has no kept file.
                const QByteArray kept_text = Read_All(kept);
                // The filler comes last, so level is what is free beside the kept file. The old
                // file's blocks are not counted as room for the new one, because a save must not
                // give them up before the new file is complete.
                ASSERT_NO_FATAL_FAILURE(testing::Fill_Disk(filler, level));

                const std::optional<QString> failed = Save_Campaign(newer, scenario.target);

                // Taken right after the save; the filler is removed from the list because the test
                // put it there itself.
                QStringList left = QDir(disk.folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
                left.removeAll("filler");
                if (!failed) {
                    EXPECT_GE(level, fits) << "a save that did not fit succeeded";
                    EXPECT_EQ(Read_All(scenario.target), new_text);
                    const Campaign_Reading reading = Open_Campaign(scenario.target);
                    // The reading is tested before it is dereferenced, so a file that cannot be
                    // opened fails this check with its reason.
                    EXPECT_TRUE(reading.campaign && Same_Campaign(*reading.campaign, newer))
                        << reading.error.toStdString();
                } else {
                    EXPECT_LT(level, fits) << "a save that fits failed";
                    EXPECT_EQ(*failed, QStringLiteral("Could not write %1: The disk is full.").arg(scenario.target));
                    if (scenario.old_file_at_target) {
                        EXPECT_EQ(Read_All(scenario.target), kept_text) << "the old file changed";
                    } else {
                        EXPECT_FALSE(QFileInfo::exists(scenario.target)) << "a failed save left a file";
                    }
                    // After a failure the folder must hold what it held before: the kept file if
                    // there was one, and otherwise nothing.
                    EXPECT_EQ(left, kept_text.isEmpty() ? QStringList{} : QStringList{"kept.json"})
                        << "a failed save left its new file behind";
                }
                // Checked after success and failure alike, since neither may touch a file that is
                // not the target.
                if (scenario.kept_beside) {
                    EXPECT_EQ(Read_All(kept), kept_text) << "Save As changed the kept file";
                }
            }
        }
    }
}

// ---- What a save never writes over ---------------------------------------

class Other_Targets : public ::testing::Test {
protected:
    // Builds paths in the test's own folder, so that nothing a test makes or breaks lies outside
    // it.
    QString Path(const QString& name) const { return dir.filePath(name); }
    // GoogleTest makes a new fixture object for each test, so each starts with an empty folder,
    // which is removed together with the object.
    QTemporaryDir dir;
};

// A pipe would block the save and a socket is not the user's file; each is
// refused before it is opened, and stays what it was.
TEST_F(Other_Targets, A_pipe_or_a_socket_is_refused_and_left_as_it_is)
{
    // make creates the entry at the given path and tells whether it succeeded; type is what lstat
    // must still find there after the save.
    const struct Case {
        const char* name;
        std::function<bool(const QByteArray&)> make;
        mode_t type;
        const char* reason;
    } cases[] = {
        {"a FIFO", [](const QByteArray& path) { return mkfifo(path.constData(), 0600) == 0; }, S_IFIFO,
         "It is a pipe (FIFO), not a file; it is left as it is."},
        {"a socket",
         [](const QByteArray& path) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // The path must leave room for a closing zero byte. On Linux sun_path has 108 bytes,
             // so a path of 107 still fits and one of 108 does not.
             if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) return false;
             // Copies the bytes without a closing zero; the zero comes from the empty braces that
             // cleared the whole address.
             std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
             const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
             // bind is what creates the socket's entry in the folder. Closing the descriptor does
             // not remove it, so the save meets a socket that no one listens on.
             const bool bound = bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
             close(listening);
             return bound;
         },
         S_IFSOCK, "It is a socket, not a file; it is left as it is."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Turns the row's name into a file name, "a FIFO" into a_FIFO; the list at the end of the
        // test expects these names.
        const QString path = Path(QString::fromLatin1(row.name).replace(' ', '_'));
        ASSERT_TRUE(row.make(QFile::encodeName(path))) << std::strerror(errno);
        const std::optional<QString> failed = Save_Campaign(Sample_Campaign(1, 5), path);
        ASSERT_TRUE(failed);
        EXPECT_EQ(*failed, QStringLiteral("Could not write %1: %2").arg(path, QString::fromLatin1(row.reason)));
        struct stat after {};
        ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &after), 0);
        // The mask leaves just the type bits, so the permissions, which depend on the umask, do
        // not enter the comparison.
        EXPECT_EQ(after.st_mode & S_IFMT, row.type);
    }
    // Both rows work in the same folder, so this single listing, taken after the loop, covers both
    // refusals.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"a_FIFO", "a_socket"}))
        << "a refused save left a file";
}

// /dev/full takes any write and fails it; replacing it would break the
// system's own device. Root makes one in a temporary folder, so that no test
// touches /dev; another user cannot write /dev at all and tries the real one.
TEST_F(Other_Targets, A_device_is_refused_and_left_as_it_is)
{
    QString device = Path("full");
    // Device number 1, 7 is that of /dev/full on Linux, so the node behaves like the real one.
    // Making a device node needs a privilege that ordinary users lack.
    if (mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        // Root may be refused too, for example in a container. It then skips the test, because as
        // root a faulty save could really replace /dev/full.
        if (geteuid() == 0) GTEST_SKIP() << "root could not make a device node here: " << std::strerror(errno);
        device = QStringLiteral("/dev/full");
    }
    struct stat before {};
    ASSERT_EQ(lstat(QFile::encodeName(device).constData(), &before), 0);
    // Makes sure the test starts from a character device; otherwise the checks after the save
    // would prove nothing.
    ASSERT_TRUE(S_ISCHR(before.st_mode));

    const std::optional<QString> failed = Save_Campaign(Sample_Campaign(1, 5), device);
    ASSERT_TRUE(failed);
    EXPECT_EQ(*failed, QStringLiteral("Could not write %1: It is a device, not a file; it is left as it is.").arg(device));
    struct stat after {};
    ASSERT_EQ(lstat(QFile::encodeName(device).constData(), &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    // The same device number and the same inode mean it is still the same node. A new file or node
    // renamed over it would have an inode of its own.
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// The kernel follows a link in a sticky, world-writable folder only for the
// link's owner or the folder's (protected_symlinks); a save follows the same
// rule, whatever the system's setting, and follows every other link.
TEST_F(Other_Targets, A_link_is_followed_unless_another_user_planted_it_in_a_shared_folder)
{
    const uid_t self = geteuid();
    // Any user id that differs from this process's will do, and chown takes a number without an
    // account behind it.
    const uid_t Other = self == 65534 ? 65533 : 65534;
    // A link is refused only when three things meet: the folder is sticky, others may write to it,
    // and the link belongs neither to this user nor to the folder's owner. The first row meets all
    // three. Each further row takes one away: the owner in the second and third, the write bit for
    // others in 01775, the sticky bit in 0777.
    const struct Case {
        const char* name;
        mode_t folder_mode;
        uid_t folder_owner;
        uid_t link_owner;
        bool followed;
    } cases[] = {
        {"another user's link in a sticky folder all may write", 01777, self, Other, false},
        {"this user's link in a sticky folder all may write", 01777, self, self, true},
        {"the folder owner's link in a sticky folder all may write", 01777, Other, Other, true},
        {"another user's link in a sticky folder only its group may write", 01775, self, Other, true},
        {"another user's link in a folder all may write, not sticky", 0777, self, Other, true},
    };
    const Campaign campaign = Sample_Campaign(3, 5);
    int row_number = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row gets its own folder and target, so the owners and modes set for one do not
        // affect the next.
        const QString folder = Path(QStringLiteral("shared-%1").arg(++row_number));
        const QString victim = Path(QStringLiteral("victim-%1.json").arg(row_number));
        const QString link = folder + "/campaign.json";
        ASSERT_TRUE(QDir().mkdir(folder));
        // The target starts with another campaign than the one saved through the link, so its
        // bytes tell whether the link was followed.
        ASSERT_FALSE(Save_Campaign(Sample_Campaign(1, 5), victim));
        const QByteArray victim_text = Read_All(victim);
        ASSERT_EQ(symlink(QFile::encodeName(victim).constData(), QFile::encodeName(link).constData()), 0);
        // lchown changes the owner of the link itself, where chown would follow it and change the
        // target's. A user other than root already fails on the first row, whose link goes to the
        // other user, and the test is skipped.
        if (lchown(QFile::encodeName(link).constData(), row.link_owner, row.link_owner) != 0 ||
            chown(QFile::encodeName(folder).constData(), row.folder_owner, row.folder_owner) != 0) {
            GTEST_SKIP() << "links and folders of another user need root to make: " << std::strerror(errno);
        }
        // mkdir's mode is cut by the umask, so the exact mode is set afterwards, with chmod.
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), row.folder_mode), 0);

        const std::optional<QString> failed = Save_Campaign(campaign, link);
        if (row.followed) {
            EXPECT_FALSE(failed) << failed->toStdString();
            EXPECT_EQ(Read_All(victim), Campaign_Json(campaign)) << "the link's target was not replaced";
        } else {
            ASSERT_TRUE(failed);
            EXPECT_EQ(*failed, QStringLiteral("Could not write %1: It is a link another user left in a shared "
                                              "folder; it is not followed.")
                                   .arg(link));
            EXPECT_EQ(Read_All(victim), victim_text) << "the planted link was written through";
        }
        // The link was made with the absolute path of the target, so the two can be compared
        // directly. A save that renamed its new file over the link would leave a plain file here,
        // with no target.
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), victim) << "the link itself was replaced";
        // Nothing but the link may be in the shared folder, whether the save was refused or went
        // through to the target.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"campaign.json"});
    }
}

// ---- What a save keeps ---------------------------------------------------

// A user's link to their campaign, relative or absolute, through a chain:
// the file it names is replaced in its own folder and the links stay.
TEST_F(Other_Targets, A_users_link_keeps_naming_the_campaign_it_named)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("games/2027"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("desk"));
    const QString real = Path("games/2027/campaign.json");
    ASSERT_FALSE(Save_Campaign(Sample_Campaign(1, 5), real));
    // A relative link counts from the folder it lies in, here desk, so ../games leads back up to
    // the temporary folder. Resolved from the working directory it would name something else.
    ASSERT_EQ(symlink("../games/2027/campaign.json", QFile::encodeName(Path("desk/relative.json")).constData()), 0);
    // A link to the link above: chained.json leads to desk/relative.json and from there to the
    // campaign, so a save has to follow two steps, one absolute and one relative.
    ASSERT_EQ(symlink(QFile::encodeName(Path("desk/relative.json")).constData(),
                      QFile::encodeName(Path("chained.json")).constData()),
              0);
    int seed = 10;
    for (const char* name : {"desk/relative.json", "chained.json"}) {
        SCOPED_TRACE(name);
        // The seeds 11 and 12 give each round its own campaign, so the second check cannot pass on
        // what the first round wrote.
        const Campaign campaign = Sample_Campaign(static_cast<std::uint64_t>(++seed), 5);
        ASSERT_FALSE(Save_Campaign(campaign, Path(name)));
        EXPECT_EQ(Read_All(real), Campaign_Json(campaign));
        EXPECT_TRUE(QFileInfo(Path(name)).isSymLink());
    }
    // The new file must have taken the place of the old one, with no leftover beside it.
    EXPECT_EQ(QDir(Path("games/2027")).entryList(QDir::Files | QDir::Hidden), QStringList{"campaign.json"});
    EXPECT_EQ(QDir(Path("desk")).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"relative.json"});
}

// A file that exists keeps its permissions; a new one gets 0666 less the
// umask, as any program's new file.
TEST_F(Other_Targets, A_save_keeps_the_files_permissions_or_gives_the_usual_ones)
{
    const struct Case {
        const char* name;
        int old_mode;  // -1: no file yet
        mode_t mask;
        // The permissions expected after the save. A new file under umask 022 gets 0666 & ~022 =
        // 0644. An existing 0604 under umask 077 must stay 0604, where applying the mask would
        // make it 0600.
        mode_t mode;
    } cases[] = {
        {"new file, umask 022", -1, 022, 0644},
        {"new file, umask 077", -1, 077, 0600},
        {"new file, umask 002", -1, 002, 0664},
        {"kept 0640 under umask 022", 0640, 022, 0640},
        {"kept 0604 under umask 077", 0604, 077, 0604},
        {"kept 0666 under umask 077", 0666, 077, 0666},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QString path = Path(QString::fromLatin1(row.name).replace(' ', '_'));
        if (row.old_mode >= 0) {
            ASSERT_FALSE(Save_Campaign(Sample_Campaign(1, 5), path));
            // Sets the old mode exactly, since the first save ran under whatever umask the process
            // had.
            ASSERT_EQ(chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(row.old_mode)), 0);
        }
        // The umask belongs to the whole process. It is changed for this one save and put back
        // before the assertion, which could otherwise leave the test with the row's mask still in
        // force.
        const mode_t old_mask = umask(row.mask);
        const std::optional<QString> failed = Save_Campaign(Sample_Campaign(2, 5), path);
        umask(old_mask);
        ASSERT_FALSE(failed) << failed->toStdString();
        struct stat saved {};
        ASSERT_EQ(stat(QFile::encodeName(path).constData(), &saved), 0);
        // 07777 takes in the setuid, setgid and sticky bits as well as the permissions, so a save
        // that set one of them would show. The message prints the mode in octal, like the table.
        EXPECT_EQ(saved.st_mode & 07777, row.mode) << std::oct << (saved.st_mode & 07777);
    }
}

#endif

} // namespace
} // namespace skyloom
