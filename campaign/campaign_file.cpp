// Writing and reading campaign files. The reader checks every value against
// what the program itself can produce and refuses the file at the first
// value that falls outside, naming it.
#include "campaign/campaign_file.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSaveFile>

#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "campaign/repeated_keys.h"
#include "model/numbers.h"
#include "model/tables.h"

namespace skyloom {
namespace {

// ---- What the files say --------------------------------------------------

constexpr std::array<std::pair<Log_Cause, std::string_view>, 6> Cause_Names = {{
    {Log_Cause::Start, "start"},
    {Log_Cause::Next_Day, "next-day"},
    {Log_Cause::Restart, "restart"},
    {Log_Cause::Apply, "apply"},
    {Log_Cause::Choice, "choice"},
    {Log_Cause::Tables, "tables"},
}};

// Body_Json writes this name beside the engine words and Read_Random compares it before reading
// them, because four state words mean nothing to a different generator.
constexpr char Generator_Name[] = "xoshiro256**";
// Word accepts this mark for any of the three scales, beside the words the scale itself gives.
constexpr std::string_view No_Word = "---";
// The day is kept in 16 bits, so this limit (32767) is what makes the narrowing cast of the day in
// Read_Body lossless.
constexpr std::int64_t Max_Day = std::numeric_limits<std::int16_t>::max();
// Wind is the one part of a triple that is stored in 16 bits. Triple narrows its range to these
// two limits before casting.
constexpr std::int64_t Wind_Low = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t Wind_High = std::numeric_limits<std::int16_t>::max();
// Used twice for the climate id: as the length limit given to Text and again inside Is_Climate_Id,
// which also puts it in the refusal message.
constexpr int Max_Climate_Id = 64;

// Cause_Names serves both directions, here and in Read_Cause, so a new cause needs one row there.
// A cause without a row is written as "start" and would be read back as that.
std::string_view Cause_Name(Log_Cause cause)
{
    for (const auto& [each, name] : Cause_Names) {
        if (each == cause) return name;
    }
    return "start";
}

// The words one scale gives. Every bound of every scale lies far inside
// -1000 to 1000, so walking that range meets each word.
using Scale = std::string_view (*)(std::int64_t);
// Gives the list that Word checks a file's word against, so the reader follows the scale functions
// without a second copy of their words. The lists hold views for the rest of the run, so a scale
// function must return text that lives as long, such as string literals.
const std::vector<std::string_view>& Words_Of(Scale scale)
{
    static const auto collect = [](Scale of) {
        std::vector<std::string_view> words;
        for (std::int64_t value = -1000; value <= 1000; ++value) {
            const std::string_view word = of(value);
            // A word is added when it differs from the one before it, so a run of equal answers
            // leaves one item. A word met again in a separate range would be listed twice, which
            // does no harm to a search.
            if (words.empty() || words.back() != word) words.push_back(word);
        }
        return words;
    };
    // The three lists are built together on the first call, whichever scale was asked for, at 2001
    // calls a scale. Later calls just compare pointers and return a reference.
    static const std::vector<std::string_view> temp = collect(Temp_Word);
    static const std::vector<std::string_view> precip = collect(Precip_Word);
    static const std::vector<std::string_view> wind = collect(Wind_Word);
    if (scale == Temp_Word) return temp;
    if (scale == Precip_Word) return precip;
    // Whatever is neither of the two scales above gets the wind list, so a fourth scale would need
    // a list and a test of its own here.
    return wind;
}

// The length is passed along because a string_view need not end in a zero byte. Bytes that are not
// valid UTF-8 come out as replacement characters.
QString Text_Of(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// ---- Writing -------------------------------------------------------------

QJsonObject Triple_Json(const Weather_Triple& triple)
{
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53. The largest totals
    // the reader admits are tens of thousands, so nothing is rounded on the way out or back.
    return {{"temp", static_cast<double>(triple.Temp)},
            {"precip", static_cast<double>(triple.Precip)},
            {"wind", triple.Wind}};
}

// Takes three strings and not a state or an entry, since both the current words and those of a log
// day are written through it. Read_Words expects exactly these three keys.
QJsonObject Words_Json(const std::string& temp, const std::string& precip, const std::string& wind)
{
    return {{"temperature", Text_Of(temp)}, {"precipitation", Text_Of(precip)}, {"wind", Text_Of(wind)}};
}

// Rows are written in table order, each with its name from the same index, so `names` must be at
// least as long as the table. Read_Table uses the name to check that a row still stands in its own
// place.
template <typename Table, typename Names>
QJsonArray Table_Json(const Table& table, const Names& names)
{
    QJsonArray rows;
    for (std::size_t row = 0; row < table.size(); ++row) {
        QJsonObject cells = Triple_Json(table[row]);
        cells.insert("name", Text_Of(names[row].Name));
        rows.append(cells);
    }
    return rows;
}

// Read_Log lists these six keys, and Object_Reader refuses both a key it does not know and one
// that is missing. A key added or renamed here must therefore change there too.
QJsonObject Log_Entry_Json(const Log_Entry& entry)
{
    return {{"day", entry.Day},
            {"season_row", entry.Season_Row},
            {"terrain_row", entry.Terrain_Row},
            {"cause", Text_Of(Cause_Name(entry.Cause))},
            {"modified", Triple_Json(entry.Modified)},
            {"words", Words_Json(entry.Temperature_Val, entry.Precipitation_Val, entry.Wind_Val)}};
}

// A 64-bit word does not fit a JSON number, whose double keeps 53 bits, so it is written as text.
// The zero padding gives the fixed 16 digits Read_Random demands: 255 becomes "00000000000000ff".
QString Hex_Word(std::uint64_t word)
{
    return QStringLiteral("%1").arg(word, 16, 16, QLatin1Char('0'));
}

// QJsonDocument sorts an object's keys; the format and version come first
// and the log last, one day a line, so the file reads from the top. Each
// part is QJsonDocument's own text; only the outer braces are joined here.
QByteArray Members_Text(const QJsonObject& object)
{
    // An object holding just "a": 1 prints as 15 bytes: two for the opening, ten for the indented
    // member and three for the closing; sliced(2, 10) keeps the middle. The object must have at
    // least one member, since an empty one prints as four bytes and the length would be negative.
    QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    // "{\n" ... "\n}\n" around the member lines.
    return text.sliced(2, text.size() - 5);
}

// Gives the members that may stand in sorted order. The format, version and log are left out
// because Campaign_Json places them itself, the first two at the top and the log at the end.
QJsonObject Body_Json(const Campaign& campaign)
{
    const Model_State& state = campaign.State;
    QJsonArray random_state;
    // The order of the words is part of the state: Read_Random puts item i of the array back into
    // word i.
    for (std::uint64_t word : state.Random.Engine_State()) random_state.append(Hex_Word(word));

    // "modified" is not a field of its own but the sum worked out from the state. It is written so
    // that a reader of the file sees the totals and Check_Totals can hold the parts against them.
    QJsonObject body{
        {"day", state.Day_Count},
        {"season_row", state.Season_Row},
        {"terrain_row", state.Terrain_Row},
        {"season_mod", Triple_Json(state.Season_Mod)},
        {"terrain_mod", Triple_Json(state.Terrain_Mod)},
        {"current_value", Triple_Json(state.Current_Value)},
        {"change_in", Triple_Json(state.Change_In)},
        {"modified", Triple_Json(Modified(state))},
        {"entries", QJsonObject{{"temp_sv", Text_Of(state.Temp_SV)},
                                {"precip_sv", Text_Of(state.Precip_SV)},
                                {"wind_sv", Text_Of(state.Wind_SV)},
                                {"temp_cv", Text_Of(state.Temp_CV)},
                                {"precip_cv", Text_Of(state.Precip_CV)},
                                {"wind_cv", Text_Of(state.Wind_CV)}}},
        {"words", Words_Json(state.Temperature_Val, state.Precipitation_Val, state.Wind_Val)},
        {"terrain_table", Table_Json(state.Terrain_Table, Terrain_Names)},
        {"season_table", Table_Json(state.Season_Table, Season_Names)},
        {"random", QJsonObject{{"generator", Generator_Name}, {"state", random_state}}},
    };
    // An absent climate or set of edit texts is written as no key at all, not as null or an empty
    // text. Read_Body relies on this: a missing key leaves the optional empty, while a null would
    // be refused.
    if (campaign.Climate) body.insert("climate", Text_Of(*campaign.Climate));
    if (campaign.Edit_Texts) {
        QJsonArray texts;
        for (const std::string& text : *campaign.Edit_Texts) texts.append(Text_Of(text));
        body.insert("edit_values", texts);
    }
    return body;
}

// ---- Reading -------------------------------------------------------------

struct Refusal {
    // The whole sentence shown for the refusal, with the path of the value already in it.
    // Read_Campaign_Json hands it on unchanged.
    QString message;
};

// Throwing leaves however many nested readers are active at once, so none of them has to pass an
// error back. Being noreturn, it can also end functions such as Word and Read_Cause that have no
// value to give at that point.
[[noreturn]] void Refuse(QString message)
{
    throw Refusal{std::move(message)};
}

// An empty path stands for the root object, so "day" there stays "day", while the same key under
// "log[3]" becomes "log[3].day".
QString Join(const QString& path, QLatin1StringView key)
{
    return path.isEmpty() ? QString(key) : path + QLatin1Char('.') + key;
}

// Counts from zero, so the fourth log day is "log[3]".
QString Index(const QString& path, qsizetype index)
{
    return QStringLiteral("%1[%2]").arg(path).arg(index);
}

// One JSON object being read: every key it holds must be one of `keys`, and
// each is taken by name.
class Object_Reader {
public:
    // Checks the whole set of keys before a value is taken. Unknown keys are looked for before
    // missing ones, so a misspelt "dya" is reported as the unknown key it is and not as a missing
    // "day". Optional keys pass the first test and skip the second, so their callers must ask Has
    // before reading them.
    Object_Reader(const QJsonValue& value, QString path, std::initializer_list<QLatin1StringView> keys,
                  std::initializer_list<QLatin1StringView> optional_keys = {})
        : path_(std::move(path))
    {
        if (!value.isObject()) Refuse(QStringLiteral("%1 is not an object.").arg(Name()));
        object_ = value.toObject();
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            const QString key = it.key();
            const auto known = [&](std::initializer_list<QLatin1StringView> list) {
                for (QLatin1StringView each : list) {
                    if (key == each) return true;
                }
                return false;
            };
            if (!known(keys) && !known(optional_keys)) {
                Refuse(QStringLiteral("%1 holds the unknown key \"%2\".").arg(Name(), key));
            }
        }
        // After this loop the required keys are known to be there, so callers can take their
        // values without asking. The value may still be of the wrong type, which Whole, Text,
        // Array or a nested reader then refuses.
        for (QLatin1StringView key : keys) {
            if (!object_.contains(key)) Refuse(QStringLiteral("%1 is missing.").arg(Join(path_, key)));
        }
    }

    bool Has(QLatin1StringView key) const { return object_.contains(key); }
    QJsonValue Value(QLatin1StringView key) const { return object_.value(key); }
    QString Path(QLatin1StringView key) const { return Join(path_, key); }

private:
    // The root has no path, so messages about it need a name of their own.
    QString Name() const { return path_.isEmpty() ? QStringLiteral("The campaign") : path_; }

    QString path_;
    // The reader keeps its own QJsonObject, so it stays valid when it was built from a temporary
    // value, as callers do with the result of Value.
    QJsonObject object_;
};

// JSON has one kind of number, so 3.0 passes as 3 and 3.5 is refused. The range is tested while
// the number is still a double: casting something like 1e300 to an integer first would be
// undefined. The bounds must be small enough for a double to hold exactly.
std::int64_t Whole(const QJsonValue& value, const QString& path, std::int64_t low, std::int64_t high)
{
    if (!value.isDouble()) Refuse(QStringLiteral("%1 is not a number.").arg(path));
    const double number = value.toDouble();
    if (number != std::floor(number)) {
        // Seventeen significant digits tell one double from its neighbour, so a value just off a
        // whole number is not shown as if it were whole.
        Refuse(QStringLiteral("%1 is %2, not a whole number.").arg(path).arg(number, 0, 'g', 17));
    }
    if (number < static_cast<double>(low) || number > static_cast<double>(high)) {
        Refuse(QStringLiteral("%1 is %2, outside %3 to %4.")
                   .arg(path)
                   .arg(number, 0, 'g', 17)
                   .arg(low)
                   .arg(high));
    }
    return static_cast<std::int64_t>(number);
}

// Takes the value and its path by the same key, so a message cannot name a different place from
// the one that was read.
std::int64_t Whole(const Object_Reader& object, QLatin1StringView key, std::int64_t low, std::int64_t high)
{
    return Whole(object.Value(key), object.Path(key), low, high);
}

// The length is counted in UTF-16 units, so a character outside the basic plane counts as two.
// Unwritable counts the same way, which keeps the limits for writing and reading equal.
QString Text(const QJsonValue& value, const QString& path, qsizetype max_length)
{
    if (!value.isString()) Refuse(QStringLiteral("%1 is not a text.").arg(path));
    const QString text = value.toString();
    if (text.size() > max_length) {
        Refuse(QStringLiteral("%1 is %2 characters long; at most %3 are kept.")
                   .arg(path)
                   .arg(text.size())
                   .arg(max_length));
    }
    if (!QStringView(text).isValidUtf16()) {
        Refuse(QStringLiteral("%1 holds a lone surrogate, which is no character.").arg(path));
    }
    return text;
}

// Only the length and the characters are checked; what the text says is kept as it stands, number
// or not.
std::string Box_Text(const QJsonValue& value, const QString& path)
{
    return Text(value, path, Max_Text_Length).toStdString();
}

// The match is exact, including capitals. The limit of 32 is tested first, so an overlong text is
// refused for its length and not quoted in the message.
std::string Word(const QJsonValue& value, const QString& path, Scale scale, const char* quantity)
{
    const std::string word = Text(value, path, 32).toStdString();
    if (word == No_Word) return word;
    for (std::string_view each : Words_Of(scale)) {
        if (each == word) return word;
    }
    Refuse(QStringLiteral("%1 is \"%2\", not a %3 word.").arg(path, Text_Of(word), QLatin1StringView(quantity)));
}

// Expects exactly three keys, which is why Read_Table takes the name out of a row first. The same
// bounds hold for the three numbers, except that wind is also held to 16 bits: with bounds of
// -65836 to 65836, wind may still run only from -32768 to 32767, so the cast loses nothing.
Weather_Triple Triple(const QJsonValue& value, const QString& path, std::int64_t low, std::int64_t high)
{
    const Object_Reader object(value, path,
                               {QLatin1StringView("temp"), QLatin1StringView("precip"), QLatin1StringView("wind")});
    return {Whole(object, QLatin1StringView("temp"), low, high),
            Whole(object, QLatin1StringView("precip"), low, high),
            static_cast<std::int16_t>(Whole(object, QLatin1StringView("wind"), std::max(low, Wind_Low),
                                            std::min(high, Wind_High)))};
}

// Carries three checked words to the caller, which moves them into a state or a log entry.
struct Words {
    std::string temperature, precipitation, wind;
};

// Each word is checked against its own scale, so a temperature word under "wind" is refused unless
// the wind scale gives it as well.
Words Read_Words(const QJsonValue& value, const QString& path)
{
    const Object_Reader object(value, path,
                               {QLatin1StringView("temperature"), QLatin1StringView("precipitation"),
                                QLatin1StringView("wind")});
    return {Word(object.Value(QLatin1StringView("temperature")), object.Path(QLatin1StringView("temperature")),
                 Temp_Word, "temperature"),
            Word(object.Value(QLatin1StringView("precipitation")),
                 object.Path(QLatin1StringView("precipitation")), Precip_Word, "precipitation"),
            Word(object.Value(QLatin1StringView("wind")), object.Path(QLatin1StringView("wind")), Wind_Word,
                 "wind")};
}

// Equal limits ask for an exact count, as for tables and engine words; the log passes 0 and its
// maximum.
QJsonArray Array(const QJsonValue& value, const QString& path, qsizetype min_size, qsizetype max_size)
{
    if (!value.isArray()) Refuse(QStringLiteral("%1 is not an array.").arg(path));
    const QJsonArray array = value.toArray();
    if (array.size() < min_size || array.size() > max_size) {
        if (min_size == max_size) {
            Refuse(QStringLiteral("%1 holds %2 items, not %3.").arg(path).arg(array.size()).arg(min_size));
        }
        // The wording speaks of too many items alone, which fits as long as a caller with two
        // different limits passes 0 as the lower one.
        Refuse(QStringLiteral("%1 holds %2 items; at most %3 are kept.").arg(path).arg(array.size()).arg(max_size));
    }
    return array;
}

// The rows must be as many as the table has and in its order. The table is filled row by row, so a
// refusal midway leaves it part changed; that does no harm because the campaign being built is
// dropped with the exception.
template <typename Table, typename Names>
void Read_Table(const QJsonValue& value, const QString& path, Table& table, const Names& names)
{
    const QJsonArray rows = Array(value, path, static_cast<qsizetype>(table.size()),
                                  static_cast<qsizetype>(table.size()));
    for (std::size_t row = 0; row < table.size(); ++row) {
        const QString row_path = Index(path, static_cast<qsizetype>(row));
        const QJsonValue cells = rows[static_cast<qsizetype>(row)];
        const Object_Reader object(cells, row_path,
                                   {QLatin1StringView("name"), QLatin1StringView("temp"),
                                    QLatin1StringView("precip"), QLatin1StringView("wind")});
        const QString name = Text(object.Value(QLatin1StringView("name")), object.Path(QLatin1StringView("name")), 64);
        const QString want = Text_Of(names[row].Name);
        // Two swapped rows would hold numbers in range and pass the other checks, so the name is
        // what shows that a row is out of place.
        if (name != want) {
            Refuse(QStringLiteral("%1 is \"%2\", but row %3 is \"%4\".")
                       .arg(object.Path(QLatin1StringView("name")), name)
                       .arg(row)
                       .arg(want));
        }
        // Triple admits its three numbers and no other key, so it gets a copy of the row without
        // the name.
        QJsonObject triple = cells.toObject();
        triple.remove(QLatin1StringView("name"));
        table[row] = Triple(triple, row_path, Value_Low, Value_High);
    }
}

// The generator is judged before the words, so a file from other dice is refused for that reason
// and not for the form of its state.
Dice_Engine::State Read_Random(const QJsonValue& value, const QString& path)
{
    const Object_Reader object(value, path, {QLatin1StringView("generator"), QLatin1StringView("state")});
    const QString generator =
        Text(object.Value(QLatin1StringView("generator")), object.Path(QLatin1StringView("generator")), 64);
    if (generator != QLatin1StringView(Generator_Name)) {
        Refuse(QStringLiteral("%1 is \"%2\"; this Skyloom's dice come from \"%3\".")
                   .arg(object.Path(QLatin1StringView("generator")), generator, QLatin1StringView(Generator_Name)));
    }
    const QString words_path = object.Path(QLatin1StringView("state"));
    const QJsonArray words = Array(object.Value(QLatin1StringView("state")), words_path, 4, 4);
    Dice_Engine::State state{};
    for (qsizetype i = 0; i < 4; ++i) {
        const QString word_path = Index(words_path, i);
        const QString hex = Text(words[i], word_path, 64);
        bool ok = hex.size() == 16;
        // The digits are checked by hand because toULongLong would also put up with such things as
        // spaces around the number. Sixteen hexadecimal digits fill exactly 64 bits, so the
        // conversion below cannot fail or overflow and needs no flag for it.
        for (QChar c : hex) ok = ok && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
        if (!ok) Refuse(QStringLiteral("%1 is \"%2\", not 16 hexadecimal digits.").arg(word_path, hex));
        state[static_cast<std::size_t>(i)] = hex.toULongLong(nullptr, 16);
    }
    // The generator's step maps an all-zero state to itself, so it could not get out again. One
    // word other than zero is enough to pass.
    if (state == Dice_Engine::State{}) {
        Refuse(QStringLiteral("%1 is all zero, a state from which the dice would always roll 1.").arg(words_path));
    }
    return state;
}

// The reverse of Cause_Name over the same table, but without a fallback: an unknown name is
// refused, not taken for a start.
Log_Cause Read_Cause(const QJsonValue& value, const QString& path)
{
    const std::string name = Text(value, path, 32).toStdString();
    for (const auto& [cause, each] : Cause_Names) {
        if (each == name) return cause;
    }
    Refuse(QStringLiteral("%1 is \"%2\", not an operation a log day records.").arg(path, Text_Of(name)));
}

// The totals a log day can show: a reachable current value plus two
// modifiers of at most 100 each.
std::int64_t Total_Bound(std::int16_t day)
{
    // On day 3 the current value can reach Value_High + 8, so the total can reach three times
    // Value_High plus 8. Callers use the negated result as the lower limit.
    return Current_Value_Bound(day) + 2 * Value_High;
}

// The days may repeat but not go back: 3, 3, 5 is accepted and 3, 5, 4 is refused at the third
// item. None may lie past the campaign's own day, so that day must be read before the log.
Weather_Log Read_Log(const QJsonValue& value, const QString& path, std::int16_t campaign_day)
{
    const QJsonArray days = Array(value, path, 0, static_cast<qsizetype>(Weather_Log::Max_Entries));
    Weather_Log log;
    std::int16_t previous_day = 0;
    for (qsizetype i = 0; i < days.size(); ++i) {
        const QString entry_path = Index(path, i);
        const Object_Reader object(days[i], entry_path,
                                   {QLatin1StringView("day"), QLatin1StringView("season_row"),
                                    QLatin1StringView("terrain_row"), QLatin1StringView("cause"),
                                    QLatin1StringView("modified"), QLatin1StringView("words")});
        Log_Entry entry;
        entry.Day = static_cast<std::int16_t>(Whole(object, QLatin1StringView("day"), 0, campaign_day));
        if (entry.Day < previous_day) {
            Refuse(QStringLiteral("%1 is %2, before the day before it (%3).")
                       .arg(object.Path(QLatin1StringView("day")))
                       .arg(entry.Day)
                       .arg(previous_day));
        }
        previous_day = entry.Day;
        entry.Season_Row = static_cast<int>(Whole(object, QLatin1StringView("season_row"), 0, Season_Rows - 1));
        entry.Terrain_Row = static_cast<int>(Whole(object, QLatin1StringView("terrain_row"), 0, Terrain_Rows - 1));
        entry.Cause = Read_Cause(object.Value(QLatin1StringView("cause")), object.Path(QLatin1StringView("cause")));
        // The limit follows the day of the entry and not that of the campaign, so a total that is
        // reachable by now but was not reachable then is refused.
        const std::int64_t bound = Total_Bound(entry.Day);
        entry.Modified = Triple(object.Value(QLatin1StringView("modified")),
                                object.Path(QLatin1StringView("modified")), -bound, bound);
        Words words = Read_Words(object.Value(QLatin1StringView("words")), object.Path(QLatin1StringView("words")));
        entry.Temperature_Val = std::move(words.temperature);
        entry.Precipitation_Val = std::move(words.precipitation);
        entry.Wind_Val = std::move(words.wind);
        log.Append(std::move(entry));
    }
    return log;
}

// The written totals are compared and then dropped, since the state does not store them. With a
// current value of 40 and modifiers of 5 and -3, a "temp" of 42 passes and 43 is refused. The day,
// both modifiers and the current value must be in the state before this is called.
void Check_Totals(const Model_State& state, const QJsonValue& value, const QString& path)
{
    const std::int64_t bound = Total_Bound(state.Day_Count);
    const Weather_Triple written = Triple(value, path, -bound, bound);
    const Weather_Triple sum = Modified(state);
    const auto check = [&](const char* quantity, std::int64_t have, std::int64_t want) {
        if (have != want) {
            Refuse(QStringLiteral("%1.%2 is %3, but the current value and both modifiers add up to %4.")
                       .arg(path, QLatin1StringView(quantity))
                       .arg(have)
                       .arg(want));
        }
    };
    check("temp", written.Temp, sum.Temp);
    check("precip", written.Precip, sum.Precip);
    check("wind", written.Wind, sum.Wind);
}

// Judges the form alone, not whether such a climate exists. "snow-2" passes; "Snow 2" fails at its
// capital. Text has already refused overlong ids for Read_Body, so the empty one is the length
// case left to catch here.
bool Is_Climate_Id(const QString& id)
{
    if (id.isEmpty() || id.size() > Max_Climate_Id) return false;
    for (QChar c : id) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')) return false;
    }
    return true;
}

// Fills the campaign in an order that matters: the day sets the limits for the current value, the
// totals and the log, and the totals can be checked only after their parts. The campaign is
// returned once the last check has passed, so callers do not see a half-read one.
Campaign Read_Body(const QJsonObject& root)
{
    // The format and version are named here although Check_Format has judged them, because a key
    // missing from both lists would be refused as unknown.
    const Object_Reader object(
        root, QString(),
        {QLatin1StringView("format"), QLatin1StringView("version"), QLatin1StringView("day"),
         QLatin1StringView("season_row"), QLatin1StringView("terrain_row"), QLatin1StringView("season_mod"),
         QLatin1StringView("terrain_mod"), QLatin1StringView("current_value"), QLatin1StringView("change_in"),
         QLatin1StringView("modified"), QLatin1StringView("entries"), QLatin1StringView("words"),
         QLatin1StringView("terrain_table"), QLatin1StringView("season_table"), QLatin1StringView("random"),
         QLatin1StringView("log")},
        {QLatin1StringView("climate"), QLatin1StringView("edit_values")});

    Campaign campaign;
    Model_State& state = campaign.State;
    // Read before the other values because the limits further down are worked out from it.
    state.Day_Count = static_cast<std::int16_t>(Whole(object, QLatin1StringView("day"), 0, Max_Day));
    state.Season_Row = static_cast<int>(Whole(object, QLatin1StringView("season_row"), 0, Season_Rows - 1));
    state.Terrain_Row = static_cast<int>(Whole(object, QLatin1StringView("terrain_row"), 0, Terrain_Rows - 1));
    state.Season_Mod = Triple(object.Value(QLatin1StringView("season_mod")),
                              object.Path(QLatin1StringView("season_mod")), Value_Low, Value_High);
    state.Terrain_Mod = Triple(object.Value(QLatin1StringView("terrain_mod")),
                               object.Path(QLatin1StringView("terrain_mod")), Value_Low, Value_High);
    const std::int64_t bound = Current_Value_Bound(state.Day_Count);
    state.Current_Value = Triple(object.Value(QLatin1StringView("current_value")),
                                 object.Path(QLatin1StringView("current_value")), -bound, bound);
    state.Change_In = Triple(object.Value(QLatin1StringView("change_in")),
                             object.Path(QLatin1StringView("change_in")), Countdown_Low, Countdown_High);
    // Must come after the modifiers and the current value, which it adds up from the state.
    Check_Totals(state, object.Value(QLatin1StringView("modified")), object.Path(QLatin1StringView("modified")));

    const QString entries_path = object.Path(QLatin1StringView("entries"));
    const Object_Reader entries(object.Value(QLatin1StringView("entries")), entries_path,
                                {QLatin1StringView("temp_sv"), QLatin1StringView("precip_sv"),
                                 QLatin1StringView("wind_sv"), QLatin1StringView("temp_cv"),
                                 QLatin1StringView("precip_cv"), QLatin1StringView("wind_cv")});
    const auto box = [&](const char* key) {
        const QLatin1StringView name(key);
        return Box_Text(entries.Value(name), entries.Path(name));
    };
    state.Temp_SV = box("temp_sv");
    state.Precip_SV = box("precip_sv");
    state.Wind_SV = box("wind_sv");
    state.Temp_CV = box("temp_cv");
    state.Precip_CV = box("precip_cv");
    state.Wind_CV = box("wind_cv");

    Words words = Read_Words(object.Value(QLatin1StringView("words")), object.Path(QLatin1StringView("words")));
    state.Temperature_Val = std::move(words.temperature);
    state.Precipitation_Val = std::move(words.precipitation);
    state.Wind_Val = std::move(words.wind);

    Read_Table(object.Value(QLatin1StringView("terrain_table")), object.Path(QLatin1StringView("terrain_table")),
               state.Terrain_Table, Terrain_Names);
    Read_Table(object.Value(QLatin1StringView("season_table")), object.Path(QLatin1StringView("season_table")),
               state.Season_Table, Season_Names);
    // Puts back the engine words and nothing else of the random source, so the dice go on from
    // where the saved campaign left them.
    state.Random.Set_Engine_State(
        Read_Random(object.Value(QLatin1StringView("random")), object.Path(QLatin1StringView("random"))));

    campaign.Log = Read_Log(object.Value(QLatin1StringView("log")), object.Path(QLatin1StringView("log")),
                            state.Day_Count);

    if (object.Has(QLatin1StringView("climate"))) {
        const QString path = object.Path(QLatin1StringView("climate"));
        // The length limit is applied here first, so an overlong id gets the message about its
        // length and is not quoted in full.
        const QString id = Text(object.Value(QLatin1StringView("climate")), path, Max_Climate_Id);
        if (!Is_Climate_Id(id)) {
            Refuse(QStringLiteral("%1 is \"%2\", not a climate id (1 to %3 small letters, digits and hyphens).")
                       .arg(path, id)
                       .arg(Max_Climate_Id));
        }
        campaign.Climate = id.toStdString();
    }
    if (object.Has(QLatin1StringView("edit_values"))) {
        const QString path = object.Path(QLatin1StringView("edit_values"));
        // The number of texts must match exactly. The array carries no names, so the position
        // alone says which box a text belongs to, in the order Body_Json wrote them.
        const qsizetype cells = static_cast<qsizetype>(Table_Cells);
        const QJsonArray texts = Array(object.Value(QLatin1StringView("edit_values")), path, cells, cells);
        Table_Texts edit_texts;
        for (qsizetype i = 0; i < cells; ++i) {
            edit_texts[static_cast<std::size_t>(i)] = Box_Text(texts[i], Index(path, i));
        }
        campaign.Edit_Texts = std::move(edit_texts);
    }
    return campaign;
}

// The format and version are read first, so that a file of another program
// or of a later Skyloom is named as such before anything in it is judged.
void Check_Format(const QJsonObject& root)
{
    // A missing format, or one that is not a string, is compared as an empty text and so gets the
    // same message as a wrong one.
    const QJsonValue format = root.value(QLatin1StringView("format"));
    if (format.toString() != QLatin1StringView(Campaign_Format)) {
        Refuse(QStringLiteral("This is not a Skyloom campaign: it has no \"format\" of \"%1\".")
                   .arg(QLatin1StringView(Campaign_Format)));
    }
    const QJsonValue version = root.value(QLatin1StringView("version"));
    const std::int64_t number =
        Whole(version, QStringLiteral("version"), 1, std::numeric_limits<std::int32_t>::max());
    // Only later versions are refused. Any version from 1 up to the current one goes on to
    // Read_Body under the same rules, so raising Campaign_Version means deciding there how older
    // files are read.
    if (number > Campaign_Version) {
        Refuse(QStringLiteral("The campaign is of format version %1; this Skyloom reads version %2.")
                   .arg(number)
                   .arg(Campaign_Version));
    }
}

} // namespace

// The bound starts at Value_High and grows by 4 on odd days: nothing is added on day 0, 4 on days
// 1 and 2, 8 on day 3, and 65536 on day 32767. The sum is made in 64 bits, so the last day does
// not overflow, and a negative day counts as day 0.
std::int64_t Current_Value_Bound(std::int16_t day)
{
    const std::int64_t days = day < 0 ? 0 : day;
    return Value_High + 4 * ((days + 1) / 2);
}

// Joins the parts by hand to keep their order, so the commas and the indents must agree with
// QJsonDocument's own. Lengths are not checked here; Save_Campaign asks Unwritable before it calls
// this.
QByteArray Campaign_Json(const Campaign& campaign)
{
    const QJsonObject header{{"format", Campaign_Format}, {"version", Campaign_Version}};
    QByteArray text = "{\n";
    text += Members_Text(header);
    text += ",\n";
    text += Members_Text(Body_Json(campaign));
    text += ",\n    \"log\": [";
    bool first = true;
    for (const Log_Entry& entry : campaign.Log) {
        // The comma goes in front of each entry but the first, since JSON allows none after the
        // last one.
        text += first ? "\n        " : ",\n        ";
        // The compact form holds no line breaks, which is what keeps a day on one line.
        text += QJsonDocument(Log_Entry_Json(entry)).toJson(QJsonDocument::Compact);
        first = false;
    }
    // `first` is still true when the log was empty, and the array then closes on the same line as
    // "[]".
    text += first ? "]\n}\n" : "\n    ]\n}\n";
    return text;
}

// Turns the refusals thrown below it into a returned message, so a result holds either a campaign
// or a reason. Other exceptions, such as running out of memory, pass through. The bytes are
// borrowed and must stay alive until it returns.
Campaign_Reading Read_Campaign_Json(QByteArrayView bytes)
{
    try {
        if (bytes.size() > Max_Campaign_File_Bytes) {
            Refuse(QStringLiteral("The file is %1 bytes long; a campaign file is at most %2.")
                       .arg(bytes.size())
                       .arg(Max_Campaign_File_Bytes));
        }
        // Tested apart so that a file of nothing but white space is called empty and not damaged.
        if (bytes.trimmed().isEmpty()) Refuse(QStringLiteral("The file is empty."));
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            Refuse(QStringLiteral("The file starts with a byte order mark; a campaign file is UTF-8 without one."));
        }
        QJsonParseError parse_error{};
        // fromRawData wraps the bytes without copying them, which is enough because they are
        // needed only while fromJson parses.
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()), &parse_error);
        if (parse_error.error != QJsonParseError::NoError) {
            Refuse(QStringLiteral("The file is damaged or cut short: %1 at byte %2.")
                       .arg(parse_error.errorString())
                       .arg(parse_error.offset));
        }
        if (!document.isObject()) Refuse(QStringLiteral("This is not a Skyloom campaign: it holds no JSON object."));
        const QJsonObject root = document.object();
        // Runs before the search for repeated keys, so a file of another program is told what it
        // is and not what is wrong inside it.
        Check_Format(root);
        // A QJsonObject holds one value for a key, so a repetition can no longer be seen in
        // `root`; the search needs the raw bytes as well. Without it, one of the two values would
        // be dropped without a word.
        if (const auto repeated = Find_Repeated_Key(bytes, root)) {
            if (repeated->key.isEmpty()) Refuse(QStringLiteral("The file names one key twice in one object."));
            Refuse(QStringLiteral("The file names the key \"%1\" twice in one object.")
                       .arg(QString::fromUtf8(repeated->key)));
        }
        return {Read_Body(root), QString()};
    } catch (const Refusal& refusal) {
        return {std::nullopt, refusal.message};
    }
}

// Applies the limit of Box_Text before anything is written, so a campaign with overlong boxes is
// turned down while it is still open and not when its file is read back. Returns the reason, or
// nothing if the lengths fit.
std::optional<QString> Unwritable(const Campaign& campaign)
{
    const Model_State& state = campaign.State;
    const auto too_long = [](const std::string& text) {
        // The text is converted before counting because the limit is in UTF-16 units and not
        // bytes: "é" takes two bytes in the std::string but counts as one.
        return Text_Of(text).size() > Max_Text_Length;
    };
    const std::pair<const char*, const std::string*> boxes[] = {
        {"Temp_SV", &state.Temp_SV}, {"Precip_SV", &state.Precip_SV}, {"Wind_SV", &state.Wind_SV},
        {"Temp_CV", &state.Temp_CV}, {"Precip_CV", &state.Precip_CV}, {"Wind_CV", &state.Wind_CV},
    };
    for (const auto& [name, text] : boxes) {
        if (too_long(*text)) {
            return QStringLiteral("The box %1 holds more than %2 characters; a campaign keeps at most that.")
                .arg(QLatin1StringView(name))
                .arg(Max_Text_Length);
        }
    }
    if (campaign.Edit_Texts) {
        for (const std::string& text : *campaign.Edit_Texts) {
            if (too_long(text)) {
                return QStringLiteral("A box of Edit Values holds more than %1 characters; a campaign keeps at most that.")
                    .arg(Max_Text_Length);
            }
        }
    }
    return std::nullopt;
}

// Returns nothing on success and the reason otherwise. The checks and the whole text are done
// before the file is opened, so a refusal there does not touch the disk.
std::optional<QString> Save_Campaign(const Campaign& campaign, const QString& path)
{
    if (std::optional<QString> reason = Unwritable(campaign)) return reason;
    const QByteArray text = Campaign_Json(campaign);
    // QSaveFile writes to a temporary file and puts it in place of the old one at commit, so a
    // failure before that leaves an earlier campaign under this path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    }
    if (file.write(text) != text.size()) {
        // Copied before cancelWriting, so the message gives the error of the write itself.
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("Could not write %1: %2").arg(path, reason);
    }
    // Data may still be buffered until now, so an error such as a full disk can first show here.
    // The result must be checked even when write reported the full length.
    if (!file.commit()) return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

Campaign_Reading Open_Campaign(const QString& path)
{
    // Tested first so that a folder gets a plain message and not the system's error for opening
    // one.
    if (QFileInfo(path).isDir()) return {std::nullopt, QStringLiteral("%1 is a folder, not a campaign file.").arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {std::nullopt, QStringLiteral("Could not open %1: %2").arg(path, file.errorString())};
    }
    // The size is checked before reading, and the read stops one byte past
    // the limit, so neither a huge file nor an endless device is read whole.
    if (file.size() > Max_Campaign_File_Bytes) {
        return {std::nullopt, QStringLiteral("The file is %1 bytes long; a campaign file is at most %2.")
                                  .arg(file.size())
                                  .arg(Max_Campaign_File_Bytes)};
    }
    const QByteArray bytes = file.read(Max_Campaign_File_Bytes + 1);
    // read returns what it got before an error, so without this test a failed read would go on to
    // be judged as a file cut short.
    if (file.error() != QFileDevice::NoError) {
        return {std::nullopt, QStringLiteral("Could not read %1: %2").arg(path, file.errorString())};
    }
    // The one byte past the limit tells a file of exactly the limit, which is accepted, from a
    // longer one whose size was not reported truly, as with a device or a file that grew after the
    // check.
    if (bytes.size() > Max_Campaign_File_Bytes) {
        return {std::nullopt, QStringLiteral("The file is longer than a campaign file can be (%1 bytes).")
                                  .arg(Max_Campaign_File_Bytes)};
    }
    return Read_Campaign_Json(bytes);
}

} // namespace skyloom
