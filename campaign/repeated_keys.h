// Qt's JSON parser keeps the last of two equal keys in an object and says
// nothing. A campaign file that repeats a key is damaged or forged, so the
// text Qt accepted is scanned once more for repeats.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>

#include <optional>

namespace skyloom {

// The first key written twice in one object of `json`, a document that
// QJsonDocument accepted. A key spelt two ways ("a" and "\u0061") is found
// by counting: the members written outnumber those Qt kept.
struct Repeated_Key {
    QByteArray key;  // as written, without quotes; empty when only the count shows it
};

std::optional<Repeated_Key> Find_Repeated_Key(QByteArrayView json, const QJsonValue& parsed);

} // namespace skyloom
