// Writing campaign files: QJsonDocument's own text, with the format and
// version first and the log last, one day a line; and saving through a new
// file renamed over the old one.
#include "campaign/campaign_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "campaign/campaign_terms.h"
#include "model/tables.h"

namespace skyloom {
namespace {

using namespace campaign_terms;

// The keys a log day repeats, made once: a ten-year log writes each of them
// thousands of times.
struct Log_Keys {
    QString temp = QStringLiteral("temp"), precip = QStringLiteral("precip"), wind = QStringLiteral("wind");
    QString temperature = QStringLiteral("temperature"), precipitation = QStringLiteral("precipitation");
    QString day = QStringLiteral("day"), season_row = QStringLiteral("season_row"),
            terrain_row = QStringLiteral("terrain_row"), cause = QStringLiteral("cause"),
            modified = QStringLiteral("modified"), words = QStringLiteral("words");
};

// Built on the first call and then handed out by reference, so no order of static initialisation
// matters and every caller shares the same strings.
const Log_Keys& Keys()
{
    static const Log_Keys keys;
    return keys;
}

// The casts settle that temperature and precipitation go in as doubles, whatever number type the
// model keeps them in.
QJsonObject Triple_Json(const Weather_Triple& triple)
{
    QJsonObject object;
    object.insert(Keys().temp, static_cast<double>(triple.Temp));
    object.insert(Keys().precip, static_cast<double>(triple.Precip));
    object.insert(Keys().wind, triple.Wind);
    return object;
}

// The state and the log days both take their words through here, which keeps the key names alike
// in the two places.
QJsonObject Words_Json(const std::string& temp, const std::string& precip, const std::string& wind)
{
    QJsonObject object;
    object.insert(Keys().temperature, Text_Of(temp));
    object.insert(Keys().precipitation, Text_Of(precip));
    object.insert(Keys().wind, Text_Of(wind));
    return object;
}

// The names are looked up by the table's row index, so they must have at least as many rows as the
// table. A row carries no index in the file; its place in the array is its number.
template <typename Table, typename Names>
QJsonArray Table_Json(const Table& table, const Names& names)
{
    QJsonArray rows;
    for (std::size_t row = 0; row < table.size(); ++row) {
        QJsonObject cells = Triple_Json(table[row]);
        cells.insert(QStringLiteral("name"), Text_Of(names[row].Name));
        rows.append(cells);
    }
    return rows;
}

QJsonObject Log_Entry_Json(const Log_Entry& entry)
{
    // Built once, as a lookup from the enum's numeric value to its text. The array has as many
    // slots as Cause_Names has pairs and the index is not checked, so each Log_Cause must have its
    // pair there and a value below the number of pairs.
    static const std::array<QString, Cause_Names.size()> cause_texts = [] {
        std::array<QString, Cause_Names.size()> texts;
        for (const auto& [cause, name] : Cause_Names) texts[static_cast<std::size_t>(cause)] = Text_Of(name);
        return texts;
    }();
    const Log_Keys& keys = Keys();
    QJsonObject object;
    object.insert(keys.day, entry.Day);
    object.insert(keys.season_row, entry.Season_Row);
    object.insert(keys.terrain_row, entry.Terrain_Row);
    object.insert(keys.cause, cause_texts[static_cast<std::size_t>(entry.Cause)]);
    object.insert(keys.modified, Triple_Json(entry.Modified));
    object.insert(keys.words, Words_Json(entry.Temperature_Val, entry.Precipitation_Val, entry.Wind_Val));
    return object;
}

// Sixteen hex digits, padded with zeros, so 255 becomes "00000000000000ff". The word goes out as a
// string because a JSON number read as a double is exact only up to 2^53, and a generator state
// with one changed bit gives other weather.
QString Hex_Word(std::uint64_t word)
{
    return QStringLiteral("%1").arg(word, 16, 16, QLatin1Char('0'));
}

// QJsonDocument sorts an object's keys; the format and version come first
// and the log last, one day a line, so the file reads from the top. Each
// part is QJsonDocument's own text; only the outer braces are joined here.
QByteArray Members_Text(const QJsonObject& object)
{
    // Two characters go from the front and three from the end. For {"day": 3} the text has 17
    // characters, and the 12 kept are the indented member without a newline or comma after it, so
    // the caller adds both. The object must have at least one member: the text of an empty one is
    // shorter than the five characters taken off.
    QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    // "{\n" ... "\n}\n" around the member lines.
    return text.sliced(2, text.size() - 5);
}

QJsonObject Body_Json(const Campaign& campaign)
{
    const Model_State& state = campaign.State;
    QJsonArray random_state;
    // The words keep the engine's own order, since the state is that sequence and not a set.
    for (std::uint64_t word : state.Random.Engine_State()) random_state.append(Hex_Word(word));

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
    // An unset climate leaves its key out, which keeps it apart from a climate that is set to an
    // empty text. The edit values below follow the same rule.
    if (campaign.Climate) body.insert("climate", Text_Of(*campaign.Climate));
    if (campaign.Edit_Texts) {
        QJsonArray texts;
        for (const std::string& text : *campaign.Edit_Texts) texts.append(Text_Of(text));
        body.insert("edit_values", texts);
    }
    return body;
}

} // namespace

QByteArray Campaign_Json(const Campaign& campaign)
{
    // The header is an object of its own, because in one object with the body its keys would be
    // sorted in among the others.
    const QJsonObject header{{"format", Campaign_Format}, {"version", Campaign_Version}};
    QByteArray text;
    // Only an estimate, to save regrowing the buffer: 3,650 days reserve 730,000 + 16,384 bytes. A
    // longer text still fits, as the array grows.
    text.reserve(static_cast<qsizetype>(campaign.Log.Size()) * 200 + 16 * 1024);
    text += "{\n";
    text += Members_Text(header);
    text += ",\n";
    text += Members_Text(Body_Json(campaign));
    text += ",\n    \"log\": [";
    bool first = true;
    for (const Log_Entry& entry : campaign.Log) {
        // The separator goes before each entry, so no comma follows the last one. Compact text has
        // no line break of its own, which keeps a day on one line.
        text += first ? "\n        " : ",\n        ";
        text += QJsonDocument(Log_Entry_Json(entry)).toJson(QJsonDocument::Compact);
        first = false;
    }
    // An empty log closes on the same line as "[]"; otherwise the bracket gets a line of its own.
    text += first ? "]\n}\n" : "\n    ]\n}\n";
    return text;
}

// Gives the reason why the campaign can't be saved, or nothing when it can. The first box that is
// too long decides the message.
std::optional<QString> Unwritable(const Campaign& campaign)
{
    const Model_State& state = campaign.State;
    const auto too_long = [](const std::string& text) {
        // The length is counted in QString's UTF-16 units, not in the bytes of the std::string:
        // "é" is two bytes but counts as one, and an emoji outside the basic plane counts as two.
        // A text of exactly Max_Text_Length passes.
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

// An empty result means saved; otherwise it holds the message for the user.
std::optional<QString> Save_Campaign(const Campaign& campaign, const QString& path)
{
    // Checked before the file is opened, so a refused campaign leaves the disk untouched.
    if (std::optional<QString> reason = Unwritable(campaign)) return reason;
    const QByteArray text = Campaign_Json(campaign);
    // Until commit() the text goes to a temporary file, and each early return below leaves the old
    // campaign as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    }
    if (file.write(text) != text.size()) {
        // Read before cancelWriting(), so that the message is the one the failed write left.
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("Could not write %1: %2").arg(path, reason);
    }
    // Errors that show only when the data is flushed or the file renamed come out here, so a save
    // counts as done only after this call.
    if (!file.commit()) return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace skyloom
