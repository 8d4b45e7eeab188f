// Writing campaign files: the JSON text Qt's QJsonDocument gives for the
// campaign (keys sorted, four-space indents), with the format and version
// first and the log last, one day a line. The text is written directly: a
// document of objects for every log day costs far more than the file's own
// write and sync. Saving goes through a new file renamed over the old one.
#include "campaign/campaign_file.h"

#include <QByteArray>
#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "campaign/campaign_terms.h"
#include "campaign/safe_file.h"
#include "model/tables.h"

namespace skyloom {
namespace {

using namespace campaign_terms;

// The JSON text of one campaign, appended piece by piece into a buffer that
// grows ahead of it, so that each piece is one copy.
class Json_Text {
public:
    // The buffer's size is the room set aside and end_ marks how far the text reaches, so the
    // bytes beyond end_ are uninitialized. text_ must stay declared before end_, which is
    // initialized from its data.
    explicit Json_Text(qsizetype expected) : text_(expected, Qt::Uninitialized), end_(text_.data()) {}

    // Appends the text as it stands, without quotes or escapes, so it suits JSON punctuation and
    // fixed words. The view must not point into this buffer, because Room can move it before the
    // copy.
    Json_Text& operator<<(std::string_view raw)
    {
        std::memcpy(Room(raw.size()), raw.data(), raw.size());
        end_ += raw.size();
        return *this;
    }

    // A number as QJsonValue holds it: a whole number of a double's
    // precision as an integer, a larger one as the double it was given as.
    void Number(std::int64_t number)
    {
        // 2^53 is 9007199254740992, up to which a double holds every whole number exactly. One
        // more, 9007199254740993, is rounded back to 2^53 by the cast below.
        constexpr std::int64_t Exact = std::int64_t{1} << 53;
        if (number > Exact || number < -Exact) {
            const QByteArray text = QByteArray::number(static_cast<double>(number), 'g', QLocale::FloatingPointShortest);
            *this << std::string_view(text.constData(), static_cast<std::size_t>(text.size()));
            return;
        }
        // The longest number that gets here has 17 characters, so to_chars cannot run out of room
        // and its error code needs no check.
        constexpr std::size_t Longest = 20;  // "-9007199254740992" and room to spare
        char* room = Room(Longest);
        end_ = std::to_chars(room, room + Longest, number).ptr;
    }

    // A string in quotes, escaped as QJsonDocument escapes: quote, backslash
    // and the control characters, the short forms where JSON has them.
    // Anything that is not valid UTF-8 becomes U+FFFD, as in a QString.
    void String(std::string_view utf8)
    {
        // Stays true for an empty text, which the plain branch then writes as two quotes. The cast
        // to unsigned matters where char is signed: a byte from 0x80 up would otherwise compare as
        // negative.
        bool plain = true;
        for (const char c : utf8) {
            const auto byte = static_cast<unsigned char>(c);
            plain = plain && byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
        }
        if (plain) {  // the usual case: a word or a number
            char* room = Room(utf8.size() + 2);
            room[0] = '"';
            std::memcpy(room + 1, utf8.data(), utf8.size());
            room[utf8.size() + 1] = '"';
            end_ = room + utf8.size() + 2;
            return;
        }
        // ASCII is already valid UTF-8, so a text that merely needs escapes skips the conversion
        // to QString and back.
        const bool ascii =
            std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii) {
            Escaped(utf8);
        } else {
            // The round trip through QString is what puts U+FFFD in place of invalid bytes. The
            // result needs a name of its own, since Escaped reads it through a view.
            const QByteArray valid = Text_Of(utf8).toUtf8();
            Escaped(std::string_view(valid.constData(), static_cast<std::size_t>(valid.size())));
        }
    }

    // Ends the use of this object: the buffer moves to the caller, while end_ still points into
    // it, so nothing may be appended afterwards.
    QByteArray Take()
    {
        // Cuts off the unused room, which would otherwise reach the file as stray bytes after the
        // JSON.
        text_.truncate(end_ - text_.constData());
        return std::move(text_);
    }

private:
    // At least `bytes` of room at the end, which the caller fills.
    char* Room(std::size_t bytes)
    {
        // Kept as an offset because resize can move the buffer, after which the old end_ points at
        // freed memory.
        const qsizetype used = end_ - text_.constData();
        if (static_cast<std::size_t>(text_.size() - used) < bytes) {
            // Doubling keeps the number of copies low over many small pieces; the second value
            // serves a piece larger than that. With 100 bytes of room and 90 used, a piece of 30
            // gives max(200, 120) = 200, and one of 150 gives max(200, 240) = 240.
            text_.resize(std::max(2 * text_.size(), used + static_cast<qsizetype>(bytes)));
            end_ = text_.data() + used;
        }
        // Asking for room does not claim it: end_ stays where it was until the caller moves it
        // past what it wrote. That is why callers may ask for the worst case and use less.
        return end_;
    }

    void Escaped(std::string_view utf8)
    {
        static constexpr char Hex[] = "0123456789abcdef";
        // Reserved once for the worst case, so the loop writes without further checks. Three
        // bytes, a, newline and b, reserve 20 and use 6: two quotes, two letters and the two
        // characters of \n.
        char* out = Room(6 * utf8.size() + 2);  // \u00XX at most, and the quotes
        *out++ = '"';
        for (const char c : utf8) {
            const auto byte = static_cast<unsigned char>(c);
            const char* shorter = nullptr;
            switch (c) {
            case '"': shorter = "\\\""; break;
            case '\\': shorter = "\\\\"; break;
            case '\b': shorter = "\\b"; break;
            case '\f': shorter = "\\f"; break;
            case '\n': shorter = "\\n"; break;
            case '\r': shorter = "\\r"; break;
            case '\t': shorter = "\\t"; break;
            default: break;
            }
            if (shorter) {
                *out++ = shorter[0];
                *out++ = shorter[1];
            } else if (byte < 0x20) {
                const char escape[] = {'\\', 'u', '0', '0', Hex[byte >> 4], Hex[byte & 0xf]};
                out = std::copy(std::begin(escape), std::end(escape), out);
            } else {
                *out++ = c;
            }
        }
        *out++ = '"';
        end_ = out;
    }

    QByteArray text_;
    char* end_;  // where the next piece goes
};

// An object's member at an indent of `depth` levels, as far as its value.
std::string_view Indent(int depth)
{
    // Sixteen spaces serve depths up to 4, the deepest used here, by the members of a month.
    // substr stops at the end of the text, so a greater depth would get the same indent as 4
    // without an error.
    static constexpr std::string_view Spaces = "                ";
    return Spaces.substr(0, static_cast<std::size_t>(4 * depth));
}

// The key goes out unescaped, so it must be a name that needs no escaping, as the fixed names
// passed here are.
void Key(Json_Text& json, int depth, std::string_view key)
{
    json << Indent(depth) << "\"" << key << "\": ";
}

// {"precip", "temp", "wind"} as the object member at `depth`.
void Triple(Json_Text& json, int depth, const Weather_Triple& triple)
{
    // The brace continues the line that Key began, and nothing follows the closing one: the comma
    // or line end after the object is the caller's to write. The other multi-line values work the
    // same way.
    json << "{\n";
    Key(json, depth + 1, "precip");
    json.Number(triple.Precip);
    json << ",\n";
    Key(json, depth + 1, "temp");
    json.Number(triple.Temp);
    json << ",\n";
    Key(json, depth + 1, "wind");
    json.Number(triple.Wind);
    json << "\n" << Indent(depth) << "}";
}

// The parameters come as temp, precip, wind but are written in sorted key order, precipitation
// first. All three have the same type, so swapped arguments would compile and put words under the
// wrong keys.
void Words(Json_Text& json, int depth, const std::string& temp, const std::string& precip, const std::string& wind)
{
    json << "{\n";
    Key(json, depth + 1, "precipitation");
    json.String(precip);
    json << ",\n";
    Key(json, depth + 1, "temperature");
    json.String(temp);
    json << ",\n";
    Key(json, depth + 1, "wind");
    json.String(wind);
    json << "\n" << Indent(depth) << "}";
}

// Row i of the table takes its name from names[i], so names must have at least as many items as
// the table. The indents are fixed for a member of the top-level object.
template <typename Table, typename Names>
void Table_Rows(Json_Text& json, const Table& table, const Names& names)
{
    json << "[\n";
    for (std::size_t row = 0; row < table.size(); ++row) {
        json << Indent(2) << "{\n";
        Key(json, 3, "name");
        json.String(names[row].Name);
        json << ",\n";
        Key(json, 3, "precip");
        json.Number(table[row].Precip);
        json << ",\n";
        Key(json, 3, "temp");
        json.Number(table[row].Temp);
        json << ",\n";
        Key(json, 3, "wind");
        json.Number(table[row].Wind);
        json << "\n" << Indent(2) << (row + 1 == table.size() ? "}\n" : "},\n");
    }
    json << Indent(1) << "]";
}

// text_of gives a view of the item's text, which has to stay valid until String has copied it. An
// empty list comes out as a bracket, a line end and the indented closing bracket, the same form
// Calendar_Object writes for no months.
template <typename Strings, typename Text_Of_Item>
void String_Array(Json_Text& json, int depth, const Strings& strings, Text_Of_Item text_of)
{
    json << "[\n";
    for (std::size_t i = 0; i < strings.size(); ++i) {
        json << Indent(depth + 1);
        json.String(text_of(strings[i]));
        json << (i + 1 == strings.size() ? "\n" : ",\n");
    }
    json << Indent(depth) << "]";
}

// One log day on one line, as QJsonDocument's compact form.
void Log_Day(Json_Text& json, const Log_Entry& entry)
{
    // Built on the first call and then indexed by the cause's number, which spares a search
    // through Cause_Names for each day. This needs the causes to be numbered from 0 without gaps
    // and each to have its entry in Cause_Names; a number past the end would read outside the
    // array.
    static const std::array<std::string_view, Cause_Names.size()> cause_texts = [] {
        std::array<std::string_view, Cause_Names.size()> texts;
        for (const auto& [cause, name] : Cause_Names) texts[static_cast<std::size_t>(cause)] = name;
        return texts;
    }();
    json << "{\"cause\":";
    json.String(cause_texts[static_cast<std::size_t>(entry.Cause)]);
    // A day without a climate leaves the key out, and so does not by itself call for format
    // version 2.
    if (!entry.Climate_Id.empty()) {
        json << ",\"climate\":";
        json.String(entry.Climate_Id);
    }
    json << ",\"day\":";
    json.Number(entry.Day);
    json << ",\"modified\":{\"precip\":";
    json.Number(entry.Modified.Precip);
    json << ",\"temp\":";
    json.Number(entry.Modified.Temp);
    json << ",\"wind\":";
    json.Number(entry.Modified.Wind);
    json << "},\"season_row\":";
    json.Number(entry.Season_Row);
    json << ",\"terrain_row\":";
    json.Number(entry.Terrain_Row);
    json << ",\"words\":{\"precipitation\":";
    json.String(entry.Precipitation_Val);
    json << ",\"temperature\":";
    json.String(entry.Temperature_Val);
    json << ",\"wind\":";
    json.String(entry.Wind_Val);
    json << "}}";
}

// {"day_zero", "months", "name"} at the top level.
void Calendar_Object(Json_Text& json, const Campaign_Calendar& calendar)
{
    json << "{\n";
    Key(json, 2, "day_zero");
    json << "{\n";
    Key(json, 3, "day");
    json.Number(calendar.Day_Zero.Day);
    json << ",\n";
    Key(json, 3, "month");
    json.Number(calendar.Day_Zero.Month);
    json << ",\n";
    Key(json, 3, "year");
    json.Number(calendar.Day_Zero.Year);
    json << "\n" << Indent(2) << "},\n";
    Key(json, 2, "months");
    const std::vector<Month>& months = calendar.Calendar.Months;
    if (months.empty()) {
        json << "[\n" << Indent(2) << "]";  // QJsonDocument's empty array
    } else {
        json << "[\n";
        for (std::size_t i = 0; i < months.size(); ++i) {
            json << Indent(3) << "{\n";
            Key(json, 4, "days");
            json.Number(months[i].Days);
            json << ",\n";
            Key(json, 4, "name");
            json.String(months[i].Name);
            json << "\n" << Indent(3) << (i + 1 == months.size() ? "}\n" : "},\n");
        }
        json << Indent(2) << "]";
    }
    json << ",\n";
    Key(json, 2, "name");
    json.String(calendar.Calendar.Name);
    json << "\n" << Indent(1) << "}";
}

// Gives 16 lowercase digits, padded with zeros on the left: 0x1f yields "1f", which replaces the
// last two of the sixteen zeros. A 64-bit word never has more than 16 hex digits, so the buffer
// suffices. The words are written as strings because Number would round those beyond 2^53.
std::string Hex_Word(std::uint64_t word)
{
    std::string hex(16, '0');
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, word, 16).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    hex.replace(16 - length, length, digits, length);
    return hex;
}

} // namespace

// Picks the lowest version that can hold the campaign, so one that uses none of the later features
// is still written as version 1. Whatever Campaign_Json comes to write that version 1 lacks has to
// be counted here as well.
int Version_Needed(const Campaign& campaign)
{
    const bool log_needs_2 = std::any_of(campaign.Log.begin(), campaign.Log.end(),
                                         [](const Log_Entry& entry) { return Needs_Version_2(entry); });
    const bool beyond_version_1 = campaign.Calendar || campaign.Season_Follows || log_needs_2 ||
                                  campaign.Drift != Drift_Mode::Free || campaign.Display != Display_Choices{};
    return beyond_version_1 ? 2 : 1;
}

QByteArray Campaign_Json(const Campaign& campaign)
{
    const Model_State& state = campaign.State;
    // An estimate, not a limit: 200 bytes a day and 16 KiB for the rest, or 216384 bytes for 1000
    // days. Room grows the buffer if the text turns out longer.
    Json_Text json(static_cast<qsizetype>(campaign.Log.Size()) * 200 + 16 * 1024);
    // The keys in the order QJsonObject sorts them, but the format and
    // version first and the log last.
    json << "{\n";
    // Each member up to the log ends with its own comma. The log is written in every case and
    // comes last, so optional members can be left out without leaving a stray comma.
    Key(json, 1, "format");
    json.String(Campaign_Format);
    json << ",\n";
    Key(json, 1, "version");
    json.Number(Version_Needed(campaign));
    json << ",\n";
    if (campaign.Calendar) {
        Key(json, 1, "calendar");
        Calendar_Object(json, *campaign.Calendar);
        json << ",\n";
    }
    Key(json, 1, "change_in");
    Triple(json, 1, state.Change_In);
    json << ",\n";
    if (campaign.Climate) {
        Key(json, 1, "climate");
        json.String(*campaign.Climate);
        json << ",\n";
    }
    Key(json, 1, "current_value");
    Triple(json, 1, state.Current_Value);
    json << ",\n";
    Key(json, 1, "day");
    json.Number(state.Day_Count);
    json << ",\n";
    // Left out when the choices equal the defaults, the same test Version_Needed makes, so a
    // version 1 file never carries this key.
    if (campaign.Display != Display_Choices{}) {
        const Display_Choices& display = campaign.Display;
        Key(json, 1, "display");
        json << "{\n";
        Key(json, 2, "copy_totals");
        json << (display.Copy_Totals ? "true" : "false") << ",\n";
        Key(json, 2, "name_conditions");
        json << (display.Name_Conditions ? "true" : "false") << ",\n";
        Key(json, 2, "unit");
        json.String(Unit_Name(display.Unit));
        json << "\n" << Indent(1) << "},\n";
    }
    if (campaign.Drift != Drift_Mode::Free) {
        Key(json, 1, "drift");
        json.String(Drift_Name(campaign.Drift));
        json << ",\n";
    }
    if (campaign.Edit_Texts) {
        Key(json, 1, "edit_values");
        String_Array(json, 1, *campaign.Edit_Texts, [](const std::string& text) -> std::string_view { return text; });
        json << ",\n";
    }
    Key(json, 1, "entries");
    json << "{\n";
    const std::pair<std::string_view, const std::string*> entries[] = {
        {"precip_cv", &state.Precip_CV}, {"precip_sv", &state.Precip_SV}, {"temp_cv", &state.Temp_CV},
        {"temp_sv", &state.Temp_SV},     {"wind_cv", &state.Wind_CV},     {"wind_sv", &state.Wind_SV},
    };
    // In sorted key order, unlike the list in Unwritable. The last item is recognized by its name,
    // which works because the names differ.
    for (const auto& [name, text] : entries) {
        Key(json, 2, name);
        json.String(*text);
        json << (name == entries[std::size(entries) - 1].first ? "\n" : ",\n");
    }
    json << Indent(1) << "},\n";
    Key(json, 1, "modified");
    Triple(json, 1, Modified(state));
    json << ",\n";
    Key(json, 1, "random");
    json << "{\n";
    Key(json, 2, "generator");
    json.String(Generator_Name);
    json << ",\n";
    Key(json, 2, "state");
    std::array<std::string, std::tuple_size_v<Dice_Engine::State>> words;
    // The engine's words keep their own order, since their positions are part of the generator's
    // state.
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = Hex_Word(state.Random.Engine_State()[i]);
    String_Array(json, 2, words, [](const std::string& word) -> std::string_view { return word; });
    json << "\n" << Indent(1) << "},\n";
    if (campaign.Season_Follows) {
        Key(json, 1, "season_follows");
        json << "true,\n";
    }
    Key(json, 1, "season_mod");
    Triple(json, 1, state.Season_Mod);
    json << ",\n";
    Key(json, 1, "season_row");
    json.Number(state.Season_Row);
    json << ",\n";
    Key(json, 1, "season_table");
    Table_Rows(json, state.Season_Table, Season_Names);
    json << ",\n";
    Key(json, 1, "terrain_mod");
    Triple(json, 1, state.Terrain_Mod);
    json << ",\n";
    Key(json, 1, "terrain_row");
    json.Number(state.Terrain_Row);
    json << ",\n";
    Key(json, 1, "terrain_table");
    Table_Rows(json, state.Terrain_Table, Terrain_Names);
    json << ",\n";
    Key(json, 1, "words");
    Words(json, 1, state.Temperature_Val, state.Precipitation_Val, state.Wind_Val);
    json << ",\n    \"log\": [";
    // The comma goes before each day except the first, so the loop need not know which day is
    // last. With no days the closing bracket follows the opening one directly, giving [].
    bool first = true;
    for (const Log_Entry& entry : campaign.Log) {
        json << (first ? "\n        " : ",\n        ");
        Log_Day(json, entry);
        first = false;
    }
    json << (first ? "]\n}\n" : "\n    ]\n}\n");
    return json.Take();
}

// Returns the reason for the first text found too long, or nothing if the campaign can be written.
// Campaign_Json does not check lengths itself.
std::optional<QString> Unwritable(const Campaign& campaign)
{
    const Model_State& state = campaign.State;
    const auto too_long = [](const std::string& text) {
        // Counts UTF-16 units, as QString does, and not the bytes of the stored text: an é takes
        // two bytes and counts as one, while an emoji of four bytes counts as two. A text of
        // exactly Max_Text_Length passes.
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

std::optional<QString> Save_Campaign(const Campaign& campaign, const QString& path)
{
    // Checked before Replace_File is called, so a campaign that is refused leaves the file at the
    // path as it was.
    if (std::optional<QString> reason = Unwritable(campaign)) return reason;
    if (std::optional<QString> reason = Replace_File(path, Campaign_Json(campaign))) {
        // Both texts go into a single arg call, which fills the places in one pass; with chained
        // calls, a path containing %2 would have the reason inserted into it.
        return QStringLiteral("Could not write %1: %2").arg(path, *reason);
    }
    return std::nullopt;
}

} // namespace skyloom
