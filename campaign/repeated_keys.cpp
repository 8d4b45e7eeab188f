// One pass over the text of an accepted JSON document: strings are skipped
// as a whole, so only structural characters outside strings count.
#include "campaign/repeated_keys.h"

#include <QHash>
#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <array>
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
    // Far deeper than Qt's parser goes: the scan may run on text that Qt
    // has yet to refuse, and must not grow a frame for each of millions of
    // brackets.
    static constexpr std::size_t Deepest = 4096;

    bool Empty() const { return depth_ == 0; }
    bool Full() const { return depth_ == Deepest; }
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

// The bytes that end a run of plain characters inside a string: its closing
// quote, an escape, or a control character, which JSON forbids there.
constexpr std::array<bool, 256> Ends_A_Run = [] {
    std::array<bool, 256> ends{};
    for (std::size_t byte = 0; byte < 0x20; ++byte) ends[byte] = true;
    ends['"'] = ends['\\'] = true;
    return ends;
}();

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

Json_Text_Scan Scan_Json_Text(QByteArrayView json)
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
            while (end < size) {
                const auto byte = static_cast<unsigned char>(text[end]);
                if (!Ends_A_Run[byte]) {
                    ++end;
                } else if (byte == '\\') {
                    end += 2;
                } else if (byte == '"') {
                    break;
                } else {
                    return {Json_Fault{Json_Fault::Kind::Control_Character, {}, end}, false, 0};
                }
            }
            if (!frames.Empty() && frames.Top().object && frames.Top().expect_key) {
                Frame& frame = frames.Top();
                const QByteArrayView key = json.sliced(i + 1, std::min(end, size) - i - 1);
                escaped_key = escaped_key || key.contains('\\');
                if (!frame.keys.Insert(key)) {
                    return {Json_Fault{Json_Fault::Kind::Repeated_Key, key.toByteArray(), i}, false, 0};
                }
                frame.expect_key = false;
            }
            i = end;
            break;
        }
        case '{':
        case '[':
            if (frames.Full()) return {Json_Fault{Json_Fault::Kind::Too_Deep, {}, i}, false, 0};
            frames.Push(text[i] == '{');
            break;
        case '}':
        case ']': frames.Pop(); break;
        case ',':
            if (!frames.Empty() && frames.Top().object) frames.Top().expect_key = true;
            break;
        case ':': ++members_written; break;
        default: break;
        }
    }
    return {std::nullopt, escaped_key, members_written};
}

std::optional<Json_Fault> Find_Json_Fault(const Json_Text_Scan& scan, const QJsonValue& parsed)
{
    if (scan.fault) return scan.fault;
    // Without an escape in any key, keys written alike are the only equal
    // ones, and the scan of the text has compared them all.
    if (scan.escaped_key && scan.members_written > Members_Kept(parsed)) {
        return Json_Fault{Json_Fault::Kind::Repeated_Key, {}, 0};
    }
    return std::nullopt;
}

} // namespace skyloom
