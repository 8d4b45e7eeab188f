// Reading campaign files. Every value is checked against what the program
// itself can produce, and the file is refused at the first value that
// falls outside, naming it; nothing is clamped or mended.
#include "campaign/campaign_file.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QJsonParseError>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <future>
#include <initializer_list>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "campaign/campaign_terms.h"
#include "campaign/human_size.h"
#include "campaign/repeated_keys.h"
#include "model/tables.h"

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace skyloom {
namespace {

using namespace campaign_terms;

constexpr std::string_view No_Word = "---";
constexpr std::int64_t Max_Day = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t Wind_Low = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t Wind_High = std::numeric_limits<std::int16_t>::max();
constexpr int Max_Climate_Id = 64;

// The words one scale gives. Every bound of every scale lies far inside
// -1000 to 1000, so walking that range meets each word.
using Scale = std::string_view (*)(std::int64_t);
const std::vector<std::string_view>& Words_Of(Scale scale)
{
    static const auto collect = [](Scale of) {
        std::vector<std::string_view> words;
        for (std::int64_t value = -1000; value <= 1000; ++value) {
            const std::string_view word = of(value);
            if (words.empty() || words.back() != word) words.push_back(word);
        }
        return words;
    };
    static const std::vector<std::string_view> temp = collect(Temp_Word);
    static const std::vector<std::string_view> precip = collect(Precip_Word);
    static const std::vector<std::string_view> wind = collect(Wind_Word);
    if (scale == Temp_Word) return temp;
    if (scale == Precip_Word) return precip;
    return wind;
}

struct Refusal {
    QString message;
};

[[noreturn]] void Refuse(QString message)
{
    throw Refusal{std::move(message)};
}

using Key = QLatin1StringView;

// Where a value sits in the file ("log[12].modified.temp"). It is spelt out
// only when a refusal names it: a ten-year log has forty thousand values,
// and building each one's name would cost more than reading it.
class Where {
public:
    Where() = default;  // the whole file
    Where(const Where& parent, Key key) : parent_(&parent), key_(key) {}
    Where(const Where& parent, qsizetype index) : parent_(&parent), index_(index) {}

    QString Text() const
    {
        if (!parent_) return QString();
        const QString base = parent_->Text();
        if (index_ >= 0) return QStringLiteral("%1[%2]").arg(base).arg(index_);
        return base.isEmpty() ? QString(key_) : base + QLatin1Char('.') + key_;
    }
    // The name a refusal starts with.
    QString Name() const { return parent_ ? Text() : QStringLiteral("The campaign"); }

private:
    const Where* parent_ = nullptr;
    Key key_;
    qsizetype index_ = -1;
};

// One JSON object being read: it holds every key of `keys`, may hold those
// of `optional_keys`, and nothing else. Every reader of an object reads all
// of its `keys`.
class Object_Reader {
public:
    Object_Reader(const QJsonValue& value, const Where& where, std::initializer_list<Key> keys,
                  std::initializer_list<Key> optional_keys = {})
        : where_(where)
    {
        if (!value.isObject()) Refuse(QStringLiteral("%1 is not an object.").arg(where.Name()));
        object_ = value.toObject();
        // With as many keys as it should hold and none optional, an object
        // lacks a key only if an unknown one stands in its place, and the
        // lack shows when that key is read. This spares looking up every
        // key twice in each of a long log's many small objects.
        if (optional_keys.size() == 0 && object_.size() == static_cast<qsizetype>(keys.size())) {
            missing_shows_when_read_ = true;
            return;
        }
        for (Key key : keys) {
            if (!object_.contains(key)) Refuse(QStringLiteral("%1 is missing.").arg(Where(where, key).Text()));
        }
        qsizetype known = static_cast<qsizetype>(keys.size());
        for (Key key : optional_keys) known += object_.contains(key) ? 1 : 0;
        if (object_.size() != known) Refuse_Unknown_Key(keys, optional_keys);
    }

    bool Has(Key key) const { return object_.contains(key); }
    QJsonValue Value(Key key) const
    {
        QJsonValue value = object_.value(key);
        // Parsed text holds no undefined value: it means the key is absent.
        if (missing_shows_when_read_ && value.isUndefined()) {
            Refuse(QStringLiteral("%1 is missing.").arg(Where(where_, key).Text()));
        }
        return value;
    }
    const Where& At() const { return where_; }

private:
    [[noreturn]] void Refuse_Unknown_Key(std::initializer_list<Key> keys, std::initializer_list<Key> optional_keys) const
    {
        const auto listed = [](std::initializer_list<Key> list, const QString& key) {
            return std::find(list.begin(), list.end(), key) != list.end();
        };
        for (const QString& key : object_.keys()) {
            if (!listed(keys, key) && !listed(optional_keys, key)) {
                Refuse(QStringLiteral("%1 holds the unknown key \"%2\".").arg(where_.Name(), key));
            }
        }
        Refuse(QStringLiteral("%1 holds an unknown key.").arg(where_.Name()));
    }

    Where where_;
    QJsonObject object_;
    bool missing_shows_when_read_ = false;
};

std::int64_t Whole(const QJsonValue& value, const Where& where, std::int64_t low, std::int64_t high)
{
    if (!value.isDouble()) Refuse(QStringLiteral("%1 is not a number.").arg(where.Text()));
    const double number = value.toDouble();
    if (number != std::floor(number)) {
        Refuse(QStringLiteral("%1 is %2, not a whole number.").arg(where.Text()).arg(number, 0, 'g', 17));
    }
    if (number < static_cast<double>(low) || number > static_cast<double>(high)) {
        Refuse(QStringLiteral("%1 is %2, outside %3 to %4.")
                   .arg(where.Text())
                   .arg(number, 0, 'g', 17)
                   .arg(low)
                   .arg(high));
    }
    return static_cast<std::int64_t>(number);
}

std::int64_t Whole(const Object_Reader& object, Key key, std::int64_t low, std::int64_t high)
{
    return Whole(object.Value(key), Where(object.At(), key), low, high);
}

QString Text(const QJsonValue& value, const Where& where, qsizetype max_length)
{
    if (!value.isString()) Refuse(QStringLiteral("%1 is not a text.").arg(where.Text()));
    QString text = value.toString();
    if (text.size() > max_length) {
        Refuse(QStringLiteral("%1 is %2 characters long; at most %3 are kept.")
                   .arg(where.Text())
                   .arg(text.size())
                   .arg(max_length));
    }
    if (!QStringView(text).isValidUtf16()) {
        Refuse(QStringLiteral("%1 holds a lone surrogate, which is no character.").arg(where.Text()));
    }
    return text;
}

QString Text(const Object_Reader& object, Key key, qsizetype max_length)
{
    return Text(object.Value(key), Where(object.At(), key), max_length);
}

bool Yes_Or_No(const Object_Reader& object, Key key)
{
    const QJsonValue value = object.Value(key);
    if (!value.isBool()) Refuse(QStringLiteral("%1 is not true or false.").arg(Where(object.At(), key).Text()));
    return value.toBool();
}

// One of the names a list gives, as the value it names.
template <typename Value, std::size_t N>
Value Named(const Object_Reader& object, Key key, const std::array<std::pair<Value, std::string_view>, N>& names)
{
    const Where where(object.At(), key);
    const QString text = Text(object.Value(key), where, 32);
    QStringList known;
    for (const auto& [value, name] : names) {
        const QString each = Text_Of(name);
        if (text == each) return value;
        known << QStringLiteral("\"%1\"").arg(each);
    }
    Refuse(QStringLiteral("%1 is \"%2\", not one of %3.").arg(where.Text(), text, known.join(QStringLiteral(", "))));
}

std::string Box_Text(const QJsonValue& value, const Where& where)
{
    return Text(value, where, Max_Text_Length).toStdString();
}

std::string Word(const Object_Reader& object, Key key, Scale scale)
{
    const Where where(object.At(), key);
    const QString text = Text(object.Value(key), where, 32);
    if (text == QLatin1StringView(No_Word.data(), static_cast<qsizetype>(No_Word.size()))) return std::string(No_Word);
    for (std::string_view each : Words_Of(scale)) {
        if (text == QLatin1StringView(each.data(), static_cast<qsizetype>(each.size()))) return std::string(each);
    }
    Refuse(QStringLiteral("%1 is \"%2\", not a %3 word.").arg(where.Text(), text, QString(key)));
}

Weather_Triple Triple(const QJsonValue& value, const Where& where, std::int64_t low, std::int64_t high)
{
    const Object_Reader object(value, where, {Key("temp"), Key("precip"), Key("wind")});
    return {Whole(object, Key("temp"), low, high), Whole(object, Key("precip"), low, high),
            static_cast<std::int16_t>(
                Whole(object, Key("wind"), std::max(low, Wind_Low), std::min(high, Wind_High)))};
}

Weather_Triple Triple(const Object_Reader& object, Key key, std::int64_t low, std::int64_t high)
{
    return Triple(object.Value(key), Where(object.At(), key), low, high);
}

void Read_Words(const Object_Reader& parent, Key key, std::string& temp, std::string& precip, std::string& wind)
{
    const Where where(parent.At(), key);
    const Object_Reader object(parent.Value(key), where,
                               {Key("temperature"), Key("precipitation"), Key("wind")});
    temp = Word(object, Key("temperature"), Temp_Word);
    precip = Word(object, Key("precipitation"), Precip_Word);
    wind = Word(object, Key("wind"), Wind_Word);
}

QJsonArray Array(const QJsonValue& value, const Where& where, qsizetype min_size, qsizetype max_size)
{
    if (!value.isArray()) Refuse(QStringLiteral("%1 is not an array.").arg(where.Text()));
    QJsonArray array = value.toArray();
    if (array.size() < min_size || array.size() > max_size) {
        if (min_size == max_size) {
            Refuse(QStringLiteral("%1 holds %2 items, not %3.").arg(where.Text()).arg(array.size()).arg(min_size));
        }
        Refuse(QStringLiteral("%1 holds %2 items; at most %3 are kept.")
                   .arg(where.Text())
                   .arg(array.size())
                   .arg(max_size));
    }
    return array;
}

template <typename Table, typename Names>
void Read_Table(const Object_Reader& parent, Key key, Table& table, const Names& names)
{
    const Where where(parent.At(), key);
    const qsizetype rows_wanted = static_cast<qsizetype>(table.size());
    const QJsonArray rows = Array(parent.Value(key), where, rows_wanted, rows_wanted);
    for (std::size_t row = 0; row < table.size(); ++row) {
        const Where row_where(where, static_cast<qsizetype>(row));
        const Object_Reader object(rows[static_cast<qsizetype>(row)], row_where,
                                   {Key("name"), Key("temp"), Key("precip"), Key("wind")});
        const QString name = Text(object, Key("name"), 64);
        const QString want = Text_Of(names[row].Name);
        if (name != want) {
            Refuse(QStringLiteral("%1 is \"%2\", but row %3 is \"%4\".")
                       .arg(Where(row_where, Key("name")).Text(), name)
                       .arg(row)
                       .arg(want));
        }
        table[row] = {Whole(object, Key("temp"), Value_Low, Value_High),
                      Whole(object, Key("precip"), Value_Low, Value_High),
                      static_cast<std::int16_t>(Whole(object, Key("wind"), Value_Low, Value_High))};
    }
}

Dice_Engine::State Read_Random(const Object_Reader& parent, Key key)
{
    const Object_Reader object(parent.Value(key), Where(parent.At(), key), {Key("generator"), Key("state")});
    const QString generator = Text(object, Key("generator"), 64);
    if (generator != QLatin1StringView(Generator_Name)) {
        Refuse(QStringLiteral("%1 is \"%2\"; this Skyloom's dice come from \"%3\".")
                   .arg(Where(object.At(), Key("generator")).Text(), generator, QLatin1StringView(Generator_Name)));
    }
    const Where words_where(object.At(), Key("state"));
    const QJsonArray words = Array(object.Value(Key("state")), words_where, 4, 4);
    Dice_Engine::State state{};
    for (qsizetype i = 0; i < 4; ++i) {
        const Where word_where(words_where, i);
        const QString hex = Text(words[i], word_where, 64);
        const bool hex_digits = hex.size() == 16 && std::all_of(hex.begin(), hex.end(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        });
        if (!hex_digits) {
            Refuse(QStringLiteral("%1 is \"%2\", not 16 hexadecimal digits.").arg(word_where.Text(), hex));
        }
        state[static_cast<std::size_t>(i)] = hex.toULongLong(nullptr, 16);
    }
    if (state == Dice_Engine::State{}) {
        Refuse(QStringLiteral("%1 is all zero, a state from which the dice would always roll 1.")
                   .arg(words_where.Text()));
    }
    return state;
}

Log_Cause Read_Cause(const Object_Reader& object, Key key)
{
    const QString name = Text(object, key, 32);
    for (const auto& [cause, each] : Cause_Names) {
        if (name == QLatin1StringView(each.data(), static_cast<qsizetype>(each.size()))) return cause;
    }
    Refuse(QStringLiteral("%1 is \"%2\", not an operation a log day records.")
               .arg(Where(object.At(), key).Text(), name));
}

bool Is_Climate_Id(const QString& id);

// The climate a log day was recorded under.
std::string Log_Climate(const Object_Reader& object, Key key)
{
    const QString id = Text(object, key, Max_Climate_Id);
    if (!Is_Climate_Id(id)) {
        Refuse(QStringLiteral("%1 is \"%2\", not a climate id (1 to %3 small letters, digits and hyphens).")
                   .arg(Where(object.At(), key).Text(), id)
                   .arg(Max_Climate_Id));
    }
    return id.toStdString();
}

// A version 1 file's log holds only what version 1 could: no day of an
// advance and no climate for a day.
void Check_Log_Version(const Weather_Log& log, std::int64_t version)
{
    if (version >= 2) return;
    const Where file;
    const Where where(file, Key("log"));
    for (std::size_t i = 0; i < log.Size(); ++i) {
        if (!Needs_Version_2(log[i])) continue;
        const Where day(where, static_cast<qsizetype>(i));
        const Key key = log[i].Cause == Log_Cause::Advance ? Key("cause") : Key("climate");
        Refuse(QStringLiteral("%1 belongs to format version 2, but the campaign is of version %2.")
                   .arg(Where(day, key).Text())
                   .arg(version));
    }
}

// The totals a log day can show: a reachable current value plus two
// modifiers of at most 100 each.
std::int64_t Total_Bound(std::int16_t day)
{
    return Current_Value_Bound(day) + 2 * Value_High;
}

// Reads the log days from `from` to `to` of `days`, oldest first, handing
// each to `keep`. The first is compared with `previous` when that is set;
// `first_day` says what that first day was, once it has been read.
template <typename Keep>
void Read_Log_Days(const QJsonArray& days, const Where& where, qsizetype from, qsizetype to, std::int16_t campaign_day,
                   std::optional<std::int16_t> previous, std::optional<std::int16_t>& first_day, Keep&& keep)
{
    for (qsizetype i = from; i < to; ++i) {
        const Where entry_where(where, i);
        // A climate is read as a key the day must hold when it has one, so
        // that each day is read the quick way Object_Reader has for days
        // without optional keys.
        const QJsonValue value = days[i];
        const bool has_climate = value.isObject() && value.toObject().contains(Key("climate"));
        const Object_Reader object =
            has_climate ? Object_Reader(value, entry_where,
                                        {Key("day"), Key("season_row"), Key("terrain_row"), Key("cause"),
                                         Key("climate"), Key("modified"), Key("words")})
                        : Object_Reader(value, entry_where,
                                        {Key("day"), Key("season_row"), Key("terrain_row"), Key("cause"),
                                         Key("modified"), Key("words")});
        Log_Entry entry;
        entry.Day = static_cast<std::int16_t>(Whole(object, Key("day"), 0, campaign_day));
        if (i == from) first_day = entry.Day;
        if (previous && entry.Day < *previous) {
            Refuse(QStringLiteral("%1 is %2, before the day before it (%3).")
                       .arg(Where(entry_where, Key("day")).Text())
                       .arg(entry.Day)
                       .arg(*previous));
        }
        previous = entry.Day;
        entry.Season_Row = static_cast<int>(Whole(object, Key("season_row"), 0, Season_Rows - 1));
        entry.Terrain_Row = static_cast<int>(Whole(object, Key("terrain_row"), 0, Terrain_Rows - 1));
        entry.Cause = Read_Cause(object, Key("cause"));
        if (has_climate) entry.Climate_Id = Log_Climate(object, Key("climate"));
        const std::int64_t bound = Total_Bound(entry.Day);
        entry.Modified = Triple(object, Key("modified"), -bound, bound);
        Read_Words(object, Key("words"), entry.Temperature_Val, entry.Precipitation_Val, entry.Wind_Val);
        keep(std::move(entry));
    }
}

// The later half of a long log, read on another thread.
struct Log_Half {
    std::vector<Log_Entry> entries;
    std::optional<std::int16_t> first_day;
    std::optional<QString> refusal;
};

// From this many days on, the later half of the log is read on another
// thread while this one reads the earlier half; the refusal is the same as
// if one thread had read them all in order.
constexpr qsizetype Log_Days_Shared_From = 4096;

Weather_Log Read_Log(const Object_Reader& parent, Key key, std::int16_t campaign_day)
{
    const Where where(parent.At(), key);
    const QJsonArray days = Array(parent.Value(key), where, 0, static_cast<qsizetype>(Weather_Log::Max_Entries));
    const qsizetype size = days.size();
    Weather_Log log;
    const auto append = [&log](Log_Entry&& entry) { log.Append(std::move(entry)); };
    std::optional<std::int16_t> first_day;

    std::future<Log_Half> later;
    const qsizetype half = size >= Log_Days_Shared_From ? size / 2 : size;
    if (half < size) {
        try {
            // Each thread reads through its own copy of the array; Qt's
            // implicit sharing makes that safe.
            later = std::async(std::launch::async, [days, &where, half, size, campaign_day] {
                Log_Half part;
                part.entries.reserve(static_cast<std::size_t>(size - half));
                try {
                    Read_Log_Days(days, where, half, size, campaign_day, std::nullopt, part.first_day,
                                  [&part](Log_Entry&& entry) { part.entries.push_back(std::move(entry)); });
                } catch (const Refusal& refusal) {
                    part.refusal = refusal.message;
                }
                return part;
            });
        } catch (const std::system_error&) {
            // No thread to be had: this one reads the whole log.
        }
    }
    if (!later.valid()) {
        Read_Log_Days(days, where, 0, size, campaign_day, std::int16_t{0}, first_day, append);
        return log;
    }
    Read_Log_Days(days, where, 0, half, campaign_day, std::int16_t{0}, first_day, append);
    Log_Half part = later.get();
    if (part.first_day && *part.first_day < log.Back().Day) {
        Refuse(QStringLiteral("%1 is %2, before the day before it (%3).")
                   .arg(Where(Where(where, half), Key("day")).Text())
                   .arg(*part.first_day)
                   .arg(log.Back().Day));
    }
    if (part.refusal) Refuse(*part.refusal);
    log.Put_Back(std::move(part.entries));
    return log;
}

void Check_Totals(const Model_State& state, const Object_Reader& parent, Key key)
{
    const std::int64_t bound = Total_Bound(state.Day_Count);
    const Weather_Triple written = Triple(parent, key, -bound, bound);
    const Weather_Triple sum = Modified(state);
    const auto check = [&](const char* quantity, std::int64_t have, std::int64_t want) {
        if (have != want) {
            Refuse(QStringLiteral("%1.%2 is %3, but the current value and both modifiers add up to %4.")
                       .arg(Where(parent.At(), key).Text(), QLatin1StringView(quantity))
                       .arg(have)
                       .arg(want));
        }
    };
    check("temp", written.Temp, sum.Temp);
    check("precip", written.Precip, sum.Precip);
    check("wind", written.Wind, sum.Wind);
}

// Why a calendar read whole cannot be used, with the place at fault.
[[noreturn]] void Refuse_Calendar(const Where& where, const Calendar_Problem& problem)
{
    const Where months(where, Key("months"));
    const Where month(months, problem.Month);
    const Where name(where, Key("name"));
    const Where month_name(month, Key("name"));
    const Where& named = problem.Month < 0 ? name : month_name;
    switch (problem.Fault) {
    case Calendar_Fault::Unnamed_Calendar:
    case Calendar_Fault::Unnamed_Month:
        Refuse(QStringLiteral("%1 is blank; a calendar and each of its months have a name.").arg(named.Text()));
    case Calendar_Fault::Name_Too_Long:
        Refuse(QStringLiteral("%1 is longer than %2 bytes of UTF-8.").arg(named.Text()).arg(Max_Name_Bytes));
    case Calendar_Fault::Control_Character:
        Refuse(QStringLiteral("%1 holds a control character, which no name holds.").arg(named.Text()));
    case Calendar_Fault::No_Months:
        Refuse(QStringLiteral("%1 holds no month.").arg(months.Text()));
    case Calendar_Fault::Too_Many_Months:
        Refuse(QStringLiteral("%1 holds more than %2 months.").arg(months.Text()).arg(Max_Months));
    case Calendar_Fault::Month_Too_Short:
    case Calendar_Fault::Month_Too_Long:
        Refuse(QStringLiteral("%1 is outside 1 to %2.").arg(Where(month, Key("days")).Text()).arg(Max_Month_Days));
    case Calendar_Fault::Year_Too_Short:
    case Calendar_Fault::Year_Too_Long:
        Refuse(QStringLiteral("%1 make a year outside %2 to %3 days.")
                   .arg(months.Text())
                   .arg(Min_Year_Days)
                   .arg(Max_Year_Days));
    case Calendar_Fault::None:
        break;
    }
    Refuse(QStringLiteral("%1 cannot be used.").arg(where.Text()));
}

Campaign_Calendar Read_Calendar(const Object_Reader& parent, Key key)
{
    const Where where(parent.At(), key);
    const Object_Reader object(parent.Value(key), where, {Key("name"), Key("months"), Key("day_zero")});
    Campaign_Calendar calendar;
    // Texts are read at up to four times the bytes allowed, so that the
    // check below names the fault in bytes.
    constexpr qsizetype Name_Characters = 4 * static_cast<qsizetype>(Max_Name_Bytes);
    calendar.Calendar.Name = Text(object, Key("name"), Name_Characters).toStdString();
    const Where months_where(where, Key("months"));
    const QJsonArray months =
        Array(object.Value(Key("months")), months_where, 0, static_cast<qsizetype>(Max_Months));
    for (qsizetype i = 0; i < months.size(); ++i) {
        const Object_Reader month(months[i], Where(months_where, i), {Key("name"), Key("days")});
        calendar.Calendar.Months.push_back(
            {Text(month, Key("name"), Name_Characters).toStdString(),
             static_cast<int>(Whole(month, Key("days"), 1, Max_Month_Days))});
    }
    const Calendar_Problem problem = Check_Calendar(calendar.Calendar);
    if (problem.Fault != Calendar_Fault::None) Refuse_Calendar(where, problem);
    const Where date_where(where, Key("day_zero"));
    const Object_Reader date(object.Value(Key("day_zero")), date_where, {Key("year"), Key("month"), Key("day")});
    calendar.Day_Zero.Year = static_cast<int>(Whole(date, Key("year"), -Max_Year, Max_Year));
    calendar.Day_Zero.Month =
        static_cast<int>(Whole(date, Key("month"), 1, static_cast<std::int64_t>(calendar.Calendar.Months.size())));
    const int days = calendar.Calendar.Months[static_cast<std::size_t>(calendar.Day_Zero.Month - 1)].Days;
    calendar.Day_Zero.Day = static_cast<int>(Whole(date, Key("day"), 1, days));
    return calendar;
}

bool Is_Climate_Id(const QString& id)
{
    return !id.isEmpty() && id.size() <= Max_Climate_Id && std::all_of(id.begin(), id.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
    });
}

void Read_Entries(const Object_Reader& parent, Key key, Model_State& state)
{
    const Object_Reader entries(parent.Value(key), Where(parent.At(), key),
                                {Key("temp_sv"), Key("precip_sv"), Key("wind_sv"), Key("temp_cv"),
                                 Key("precip_cv"), Key("wind_cv")});
    const auto box = [&](const char* name) {
        return Box_Text(entries.Value(Key(name)), Where(entries.At(), Key(name)));
    };
    state.Temp_SV = box("temp_sv");
    state.Precip_SV = box("precip_sv");
    state.Wind_SV = box("wind_sv");
    state.Temp_CV = box("temp_cv");
    state.Precip_CV = box("precip_cv");
    state.Wind_CV = box("wind_cv");
}

Campaign Read_Body(const QJsonObject& root)
{
    const Where file;
    const Object_Reader object(
        root, file,
        {Key("format"), Key("version"), Key("day"), Key("season_row"), Key("terrain_row"), Key("season_mod"),
         Key("terrain_mod"), Key("current_value"), Key("change_in"), Key("modified"), Key("entries"),
         Key("words"), Key("terrain_table"), Key("season_table"), Key("random"), Key("log")},
        {Key("climate"), Key("edit_values"), Key("calendar"), Key("season_follows"), Key("drift"), Key("display")});

    Campaign campaign;
    Model_State& state = campaign.State;
    state.Day_Count = static_cast<std::int16_t>(Whole(object, Key("day"), 0, Max_Day));
    state.Season_Row = static_cast<int>(Whole(object, Key("season_row"), 0, Season_Rows - 1));
    state.Terrain_Row = static_cast<int>(Whole(object, Key("terrain_row"), 0, Terrain_Rows - 1));
    state.Season_Mod = Triple(object, Key("season_mod"), Value_Low, Value_High);
    state.Terrain_Mod = Triple(object, Key("terrain_mod"), Value_Low, Value_High);
    const std::int64_t bound = Current_Value_Bound(state.Day_Count);
    state.Current_Value = Triple(object, Key("current_value"), -bound, bound);
    state.Change_In = Triple(object, Key("change_in"), Countdown_Low, Countdown_High);
    Check_Totals(state, object, Key("modified"));
    Read_Entries(object, Key("entries"), state);
    Read_Words(object, Key("words"), state.Temperature_Val, state.Precipitation_Val, state.Wind_Val);
    Read_Table(object, Key("terrain_table"), state.Terrain_Table, Terrain_Names);
    Read_Table(object, Key("season_table"), state.Season_Table, Season_Names);
    state.Random.Set_Engine_State(Read_Random(object, Key("random")));
    campaign.Log = Read_Log(object, Key("log"), state.Day_Count);

    if (object.Has(Key("climate"))) {
        const QString id = Text(object, Key("climate"), Max_Climate_Id);
        if (!Is_Climate_Id(id)) {
            Refuse(QStringLiteral("%1 is \"%2\", not a climate id (1 to %3 small letters, digits and hyphens).")
                       .arg(Where(file, Key("climate")).Text(), id)
                       .arg(Max_Climate_Id));
        }
        campaign.Climate = id.toStdString();
    }
    if (object.Has(Key("edit_values"))) {
        const Where where(file, Key("edit_values"));
        const qsizetype cells = static_cast<qsizetype>(Table_Cells);
        const QJsonArray texts = Array(object.Value(Key("edit_values")), where, cells, cells);
        Table_Texts edit_texts;
        for (qsizetype i = 0; i < cells; ++i) {
            edit_texts[static_cast<std::size_t>(i)] = Box_Text(texts[i], Where(where, i));
        }
        campaign.Edit_Texts = std::move(edit_texts);
    }
    const std::int64_t version = Whole(object, Key("version"), 1, Campaign_Version);
    for (const Key key : {Key("calendar"), Key("season_follows"), Key("drift"), Key("display")}) {
        if (version < 2 && object.Has(key)) {
            Refuse(QStringLiteral("%1 belongs to format version 2, but the campaign is of version %2.")
                       .arg(Where(file, key).Text())
                       .arg(version));
        }
    }
    Check_Log_Version(campaign.Log, version);
    if (object.Has(Key("calendar"))) campaign.Calendar = Read_Calendar(object, Key("calendar"));
    if (object.Has(Key("season_follows"))) {
        const Where where(file, Key("season_follows"));
        const QJsonValue follows = object.Value(Key("season_follows"));
        if (!follows.isBool()) Refuse(QStringLiteral("%1 is not true or false.").arg(where.Text()));
        if (follows.toBool() && !campaign.Calendar) {
            Refuse(QStringLiteral("%1 is true, but the campaign has no calendar to follow.").arg(where.Text()));
        }
        campaign.Season_Follows = follows.toBool();
    }
    if (object.Has(Key("drift"))) campaign.Drift = Named(object, Key("drift"), Drift_Names);
    if (object.Has(Key("display"))) {
        const Object_Reader display(object.Value(Key("display")), Where(file, Key("display")),
                                    {Key("copy_totals"), Key("name_conditions"), Key("unit")});
        campaign.Display.Copy_Totals = Yes_Or_No(display, Key("copy_totals"));
        campaign.Display.Name_Conditions = Yes_Or_No(display, Key("name_conditions"));
        campaign.Display.Unit = Named(display, Key("unit"), Unit_Names);
    }
    return campaign;
}

// The format and version are read first, so that a file of another program
// or of a later Skyloom is named as such before anything in it is judged.
void Check_Format(const QJsonObject& root)
{
    if (root.value(Key("format")).toString() != QLatin1StringView(Campaign_Format)) {
        Refuse(QStringLiteral("This is not a Skyloom campaign: it has no \"format\" of \"%1\".")
                   .arg(QLatin1StringView(Campaign_Format)));
    }
    const Where file;
    const std::int64_t version = Whole(root.value(Key("version")), Where(file, Key("version")), 1,
                                       std::numeric_limits<std::int32_t>::max());
    if (version > Campaign_Version) {
        Refuse(QStringLiteral("The campaign is of format version %1; this Skyloom reads version %2.")
                   .arg(version)
                   .arg(Campaign_Version));
    }
}

[[noreturn]] void Refuse_Size(qint64 bytes)
{
    Refuse(QStringLiteral("The file is %1; a campaign is at most %2.")
               .arg(Human_Size(bytes, Size_Rounding::Up), Human_Size(Max_Campaign_File_Bytes)));
}

// The size from which the work of reading a file is shared with another
// thread: below it, starting one would cost more than it saves.
constexpr qsizetype Parallel_From = 1024 * 1024;

bool Is_Json_Blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The whole reading of a file's text; throws Refusal, and std::bad_alloc
// when memory runs out. The parsed text is left in `document`, for the
// caller to free where it costs least.
Campaign Read_Text(QByteArrayView bytes, QJsonDocument& document)
{
    if (bytes.size() > Max_Campaign_File_Bytes) Refuse_Size(bytes.size());
    if (bytes.trimmed().isEmpty()) Refuse(QStringLiteral("The file is empty."));
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        Refuse(QStringLiteral("The file starts with a byte order mark; a campaign file is UTF-8 without one."));
    }
    // A campaign is one JSON object. Text that does not begin as one is some
    // other kind of file, not a campaign that was damaged.
    const auto first = std::find_if_not(bytes.begin(), bytes.end(), Is_Json_Blank);
    if (first == bytes.end() || *first != '{') {
        Refuse(QStringLiteral("This is not a Skyloom campaign: it holds no JSON object."));
    }
    // The scan for repeated keys and control characters reads the text
    // alone; for a large file it runs while Qt parses, on another thread.
    std::future<Json_Text_Scan> scanning;
    if (bytes.size() >= Parallel_From) {
        try {
            scanning = std::async(std::launch::async, [bytes] { return Scan_Json_Text(bytes); });
        } catch (const std::system_error&) {
            // No thread to be had: the scan runs below, after the parse.
        }
    }
    QJsonParseError parse_error{};
    document = QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()), &parse_error);
    // Qt gives this when it could not allocate; a file within the size limit
    // is far from any other limit of its parser.
    if (parse_error.error == QJsonParseError::DocumentTooLarge) throw std::bad_alloc();
    if (parse_error.error != QJsonParseError::NoError) {
        Refuse(QStringLiteral("The file is damaged or cut short: %1 at byte %2.")
                   .arg(parse_error.errorString())
                   .arg(parse_error.offset));
    }
    if (!document.isObject()) Refuse(QStringLiteral("This is not a Skyloom campaign: it holds no JSON object."));
    const QJsonObject root = document.object();
    Check_Format(root);
    const Json_Text_Scan scan = scanning.valid() ? scanning.get() : Scan_Json_Text(bytes);
    if (const auto fault = Find_Json_Fault(scan, root)) {
        if (fault->kind == Json_Fault::Kind::Control_Character) {
            Refuse(QStringLiteral("The file is damaged: a text holds an unescaped control character (U+%1) at byte %2.")
                       .arg(QString::number(static_cast<unsigned char>(bytes[fault->offset]), 16)
                                .toUpper()
                                .rightJustified(4, u'0'))
                       .arg(fault->offset));
        }
        if (fault->kind == Json_Fault::Kind::Too_Deep) {
            Refuse(QStringLiteral("The file is damaged: it nests too deeply at byte %1.").arg(fault->offset));
        }
        if (fault->key.isEmpty()) Refuse(QStringLiteral("The file names one key twice in one object."));
        Refuse(QStringLiteral("The file names the key \"%1\" twice in one object.").arg(QString::fromUtf8(fault->key)));
    }
    return Read_Body(root);
}

QString Not_Enough_Memory(const QString& what)
{
    return QStringLiteral("There is not enough memory to open %1.").arg(what);
}

#if defined(Q_OS_UNIX)
// Why a file of this mode is not read, or nothing for a regular file.
std::optional<QString> Not_A_File(const QString& path, mode_t mode)
{
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISDIR(mode)) return QStringLiteral("%1 is a folder, not a campaign file.").arg(path);
    if (S_ISFIFO(mode)) return QStringLiteral("%1 is a named pipe, not a campaign file.").arg(path);
    if (S_ISSOCK(mode)) return QStringLiteral("%1 is a socket, not a campaign file.").arg(path);
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("%1 is a device, not a campaign file.").arg(path);
    return QStringLiteral("%1 is not a regular file, so it is no campaign file.").arg(path);
}

[[noreturn]] void Refuse_Errno(const char* what, const QString& path, int error)
{
    Refuse(QStringLiteral("Could not %1 %2: %3").arg(QLatin1StringView(what), path, qt_error_string(error)));
}

// Only a regular file is read. Its kind is checked before it is opened, so
// that a pipe, a device or a socket is never opened at all; and once more on
// what was opened, without blocking, in case the path was swapped between
// the two.
QByteArray Read_File(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) Refuse_Errno("open", path, errno);
    if (const auto why = Not_A_File(path, status.st_mode)) Refuse(*why);
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) Refuse_Errno("open", path, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &status) != 0) Refuse_Errno("read", path, errno);
    if (const auto why = Not_A_File(path, status.st_mode)) Refuse(*why);
    // A regular file it is: it is read as any other, waiting where a file
    // system has to (over a network, say).
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) Refuse_Errno("read", path, errno);
    // The size is checked before reading, and the read stops one byte past
    // the limit, so a huge file is not read whole.
    if (status.st_size > Max_Campaign_File_Bytes) Refuse_Size(status.st_size);
    QByteArray bytes(static_cast<qsizetype>(status.st_size) + 1, Qt::Uninitialized);
    qsizetype have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > Max_Campaign_File_Bytes) break;
            bytes.resize(std::min<qsizetype>(have * 2 + 4096, Max_Campaign_File_Bytes + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + have, static_cast<std::size_t>(bytes.size() - have));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) Refuse_Errno("read", path, errno);
        if (got == 0) break;
        have += got;
    }
    bytes.truncate(have);
    return bytes;
}
#else
QByteArray Read_File(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir()) Refuse(QStringLiteral("%1 is a folder, not a campaign file.").arg(path));
    if (info.exists() && !info.isFile()) {
        Refuse(QStringLiteral("%1 is not a regular file, so it is no campaign file.").arg(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) Refuse(QStringLiteral("Could not open %1: %2").arg(path, file.errorString()));
    if (file.size() > Max_Campaign_File_Bytes) Refuse_Size(file.size());
    QByteArray bytes = file.read(Max_Campaign_File_Bytes + 1);
    if (file.error() != QFileDevice::NoError) {
        Refuse(QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
    }
    return bytes;
}
#endif

} // namespace

std::int64_t Current_Value_Bound(std::int16_t day)
{
    const std::int64_t days = day < 0 ? 0 : day;
    return Value_High + 4 * ((days + 1) / 2);
}

Campaign_Reading Read_Campaign_Json(QByteArrayView bytes)
{
    try {
        QJsonDocument document;
        return {Read_Text(bytes, document), QString()};
    } catch (const Refusal& refusal) {
        return {std::nullopt, refusal.message};
    } catch (const std::bad_alloc&) {
        return {std::nullopt, Not_Enough_Memory(QStringLiteral("the campaign"))};
    }
}

namespace {

// What reading a large file leaves behind: its bytes, and the parsed
// document, several times their size in small blocks between those the log
// now uses. Freeing them takes a while, and the C library would then keep
// the free pages for the life of the window; both are done on a thread of
// their own, so that the window shows the campaign sooner. Nothing else
// holds a reference to either by then, and Qt's sharing is thread-safe.
class Leftovers {
public:
    QByteArray bytes;
    QJsonDocument document;

    ~Leftovers()
    {
        if (bytes.size() < Parallel_From) return;
        try {
            std::thread([bytes = std::move(bytes), document = std::move(document)]() mutable {
                bytes = QByteArray();
                document = QJsonDocument();
#if defined(__GLIBC__)
                malloc_trim(0);
#endif
            }).detach();
        } catch (const std::exception&) {
            // No thread or no memory to be had: they are freed here instead.
        }
    }
};

} // namespace

// Out of memory anywhere in reading, parsing or converting is a refusal like
// any other: what was allocated is freed on the way out, and nothing the
// caller holds has changed.
Campaign_Reading Open_Campaign(const QString& path)
{
    Leftovers leftovers;
    try {
        leftovers.bytes = Read_File(path);
        if (leftovers.bytes.size() > Max_Campaign_File_Bytes) {
            Refuse(QStringLiteral("The file grew past %1 while it was read; a campaign is at most that.")
                       .arg(Human_Size(Max_Campaign_File_Bytes)));
        }
        return {Read_Text(leftovers.bytes, leftovers.document), QString()};
    } catch (const Refusal& refusal) {
        return {std::nullopt, refusal.message};
    } catch (const std::bad_alloc&) {
        return {std::nullopt, Not_Enough_Memory(path)};
    }
}

} // namespace skyloom
