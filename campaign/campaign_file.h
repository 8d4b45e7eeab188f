// Campaign files: JSON written through QJsonDocument, versioned, one log day
// a line. Reading gives either a whole campaign or the reason it was
// refused; writing replaces the file only once the new one is complete.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "campaign/campaign.h"

namespace skyloom {

inline constexpr char Campaign_Format[] = "skyloom-campaign";
// The newest version read and written. A campaign that uses nothing of a
// later version is written as version 1, so that an older Skyloom still
// opens it; one with a calendar is version 2.
inline constexpr int Campaign_Version = 2;
int Version_Needed(const Campaign& campaign);

// The longest box text a campaign keeps, in UTF-16 units. A box holds a
// number the user types; this is far beyond any number and keeps the
// largest file small.
inline constexpr qsizetype Max_Text_Length = 4'096;

// The largest campaign this program writes (a full log of the longest
// words and totals, and every box text at its longest, made of characters
// that JSON escapes) comes to about 15.5 MB; files beyond twice that are
// refused before they are parsed.
inline constexpr qint64 Max_Campaign_File_Bytes = 32 * 1024 * 1024;

// The largest Current_Value that Next_Day can reach by `day` from a value
// within -100 to 100: a quantity moves by at most 4 a roll, and rolls at
// most every second day after its first. Past day 32,767 the counter stops,
// and the bound of that day (65,636) holds for any run of days a player
// could press.
std::int64_t Current_Value_Bound(std::int16_t day);

struct Campaign_Reading {
    std::optional<Campaign> campaign;  // set when the file was accepted
    QString error;                     // why it was refused, otherwise
};

// The file's text.
QByteArray Campaign_Json(const Campaign& campaign);
// Reads a file's text. Nothing is clamped or mended: any value out of its
// range, any missing, unknown or repeated key refuses the whole file.
Campaign_Reading Read_Campaign_Json(QByteArrayView bytes);

// Why a campaign cannot be written so that it reads back, or nothing.
std::optional<QString> Unwritable(const Campaign& campaign);

// Writes the campaign to `path` through a new file renamed over the old one
// (Replace_File), so that a crash or a full disk leaves the old file whole.
// Gives the reason on failure ("Could not write <path>: The disk is full."),
// nothing on success.
[[nodiscard]] std::optional<QString> Save_Campaign(const Campaign& campaign, const QString& path);
Campaign_Reading Open_Campaign(const QString& path);

} // namespace skyloom
