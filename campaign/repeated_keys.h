// Qt's JSON parser keeps the last of two equal keys in an object and says
// nothing, and it lets control characters stand unescaped inside strings,
// which JSON forbids. A campaign file that does either is damaged or forged,
// so the text Qt accepted is scanned once more for both.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>

#include <optional>

namespace skyloom {

// What the scan found wrong with a text that QJsonDocument accepted.
struct Json_Fault {
    enum class Kind { Repeated_Key, Control_Character };
    Kind kind;
    QByteArray key;       // a repeated key as written, without quotes; empty when only the count shows it
    qsizetype offset = 0; // where an unescaped control character stands
};

// The first fault of `json`, a document that QJsonDocument accepted as
// `parsed`. A key spelt two ways ("a" and "\u0061") is found by counting:
// the members written outnumber those Qt kept. The time taken grows with
// the length of the text alone, however many keys one object holds.
std::optional<Json_Fault> Find_Json_Fault(QByteArrayView json, const QJsonValue& parsed);

} // namespace skyloom
