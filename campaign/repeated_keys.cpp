// One pass over the text of an accepted JSON document: strings are skipped
// as a whole, so only structural characters outside strings count.
#include "campaign/repeated_keys.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <vector>

namespace skyloom {
namespace {

struct Frame {
    bool object = false;
    bool expect_key = false;
    std::vector<QByteArrayView> keys;
};

qsizetype Members_Kept(const QJsonValue& value)
{
    qsizetype members = 0;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        members += object.size();
        for (auto it = object.begin(); it != object.end(); ++it) members += Members_Kept(it.value());
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray()) members += Members_Kept(item);
    }
    return members;
}

} // namespace

std::optional<Repeated_Key> Find_Repeated_Key(QByteArrayView json, const QJsonValue& parsed)
{
    std::vector<Frame> frames;
    qsizetype members_written = 0;
    const qsizetype size = json.size();
    for (qsizetype i = 0; i < size; ++i) {
        switch (json[i]) {
        case '"': {
            qsizetype end = i + 1;
            while (end < size && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
            if (!frames.empty() && frames.back().object && frames.back().expect_key) {
                Frame& frame = frames.back();
                const QByteArrayView key = json.sliced(i + 1, std::min(end, size) - i - 1);
                if (std::find(frame.keys.begin(), frame.keys.end(), key) != frame.keys.end()) {
                    return Repeated_Key{key.toByteArray()};
                }
                frame.keys.push_back(key);
                frame.expect_key = false;
            }
            i = end;
            break;
        }
        case '{': frames.push_back({true, true, {}}); break;
        case '[': frames.push_back({false, false, {}}); break;
        case '}':
        case ']':
            if (!frames.empty()) frames.pop_back();
            break;
        case ',':
            if (!frames.empty() && frames.back().object) frames.back().expect_key = true;
            break;
        case ':': ++members_written; break;
        default: break;
        }
    }
    if (members_written > Members_Kept(parsed)) return Repeated_Key{};
    return std::nullopt;
}

} // namespace skyloom
