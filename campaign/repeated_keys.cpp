// One pass over the text of an accepted JSON document: strings are skipped
// as a whole, so only structural characters outside strings count.
#include "campaign/repeated_keys.h"

#include <QHash>
#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace skyloom {
namespace {

// The keys of one object. Nearly every object of a campaign has a handful,
// and looking through a few is cheaper than hashing them; past that a hash
// set takes over, so an object of many keys costs time in proportion. Qt's
// hash is seeded afresh in every process, so no file can be made to collide.
class Key_Set {
public:
    // Adds the key; false if the object already held it.
    bool Insert(QByteArrayView key)
    {
        if (many_) {
            const qsizetype before = many_->size();
            many_->insert(key);
            return many_->size() != before;
        }
        if (std::find(few_.begin(), few_.end(), key) != few_.end()) return false;
        few_.push_back(key);
        if (few_.size() > Few) {
            many_ = std::make_unique<QSet<QByteArrayView>>(few_.begin(), few_.end());
            few_.clear();
        }
        return true;
    }
    void Clear()
    {
        few_.clear();
        many_.reset();
    }

private:
    static constexpr std::size_t Few = 12;
    std::vector<QByteArrayView> few_;
    std::unique_ptr<QSet<QByteArrayView>> many_;
};

struct Frame {
    bool object = false;
    bool expect_key = false;
    Key_Set keys;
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
        frame.keys.Clear();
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

std::optional<Json_Fault> Find_Json_Fault(QByteArrayView json, const QJsonValue& parsed)
{
    Frames frames;
    qsizetype members_written = 0;
    bool escaped_key = false;
    const qsizetype size = json.size();
    const char* const text = json.data();
    for (qsizetype i = 0; i < size; ++i) {
        switch (text[i]) {
        case '"': {
            qsizetype end = i + 1;
            while (end < size && text[end] != '"') {
                const auto byte = static_cast<unsigned char>(text[end]);
                if (byte < 0x20) return Json_Fault{Json_Fault::Kind::Control_Character, {}, end};
                end += byte == '\\' ? 2 : 1;
            }
            if (!frames.Empty() && frames.Top().object && frames.Top().expect_key) {
                Frame& frame = frames.Top();
                const QByteArrayView key = json.sliced(i + 1, std::min(end, size) - i - 1);
                escaped_key = escaped_key || key.contains('\\');
                if (!frame.keys.Insert(key)) return Json_Fault{Json_Fault::Kind::Repeated_Key, key.toByteArray(), i};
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
    if (escaped_key && members_written > Members_Kept(parsed)) return Json_Fault{Json_Fault::Kind::Repeated_Key, {}, 0};
    return std::nullopt;
}

} // namespace skyloom
