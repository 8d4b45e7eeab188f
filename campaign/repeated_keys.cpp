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

// Frames are kept for reuse as the scan goes in and out of a log of
// thousands of small objects, so each depth allocates its list of keys once.
class Frames {
public:
    bool Empty() const { return depth_ == 0; }
    Frame& Top() { return frames_[depth_ - 1]; }
    void Push(bool object)
    {
        if (depth_ == frames_.size()) frames_.emplace_back();
        Frame& frame = frames_[depth_++];
        frame.object = object;
        frame.expect_key = object;
        frame.keys.clear();
    }
    void Pop()
    {
        if (depth_ > 0) --depth_;
    }

private:
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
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
    Frames frames;
    qsizetype members_written = 0;
    bool escaped_key = false;
    const qsizetype size = json.size();
    for (qsizetype i = 0; i < size; ++i) {
        switch (json[i]) {
        case '"': {
            qsizetype end = i + 1;
            while (end < size && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
            if (!frames.Empty() && frames.Top().object && frames.Top().expect_key) {
                Frame& frame = frames.Top();
                const QByteArrayView key = json.sliced(i + 1, std::min(end, size) - i - 1);
                escaped_key = escaped_key || key.contains('\\');
                if (std::find(frame.keys.begin(), frame.keys.end(), key) != frame.keys.end()) {
                    return Repeated_Key{key.toByteArray()};
                }
                frame.keys.push_back(key);
                frame.expect_key = false;
            }
            i = end;
            break;
        }
        case '{': frames.Push(true); break;
        case '[': frames.Push(false); break;
        case '}':
        case ']': frames.Pop(); break;
        case ',':
            if (!frames.Empty() && frames.Top().object) frames.Top().expect_key = true;
            break;
        case ':': ++members_written; break;
        default: break;
        }
    }
    // Without an escape in any key, keys written alike are the only equal
    // ones, and the scan above has compared them all.
    if (escaped_key && members_written > Members_Kept(parsed)) return Repeated_Key{};
    return std::nullopt;
}

} // namespace skyloom
