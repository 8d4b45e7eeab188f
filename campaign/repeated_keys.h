// Qt's JSON parser keeps the last of two equal keys in an object and says
// nothing, and it lets control characters stand unescaped inside strings,
// which JSON forbids. A campaign file that does either is damaged or forged,
// so its text is scanned for both as well; what the scan finds counts only
// for a text that Qt accepted.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>

#include <optional>

namespace skyloom {

// What the scan found wrong with a text that QJsonDocument accepted.
struct Json_Fault {
    enum class Kind { Repeated_Key, Control_Character, Too_Deep };
    Kind kind;
    QByteArray key;       // a repeated key as written, without quotes; empty when only the count shows it
    qsizetype offset = 0; // where an unescaped control character, or the bracket too deep, stands
};

// One pass over the text of `json`: the first repeated key or control
// character, and what the count of members needs. The time taken grows with
// the length of the text alone, however many keys one object holds. It
// reads nothing but the text, so it may run while Qt parses the same text.
struct Json_Text_Scan {
    std::optional<Json_Fault> fault;
    bool escaped_key = false;       // some key holds an escape
    qsizetype members_written = 0;  // the members of every object, as written
};
Json_Text_Scan Scan_Json_Text(QByteArrayView json);

// The first fault of a text whose scan is `scan`, once QJsonDocument has
// accepted it as `parsed`. A key spelt two ways ("a" and "\u0061") is found
// by counting: the members written outnumber those Qt kept.
std::optional<Json_Fault> Find_Json_Fault(const Json_Text_Scan& scan, const QJsonValue& parsed);

} // namespace skyloom
