// File sizes in words for messages; see human_size.h for the rules.
#include "campaign/human_size.h"

#include <array>
#include <cmath>

namespace skyloom {

QString Human_Size(qint64 bytes, Size_Rounding rounding)
{
    if (bytes == 1) return QStringLiteral("1 byte");
    // Negative sizes also end here and are printed as a count of bytes.
    if (bytes < 1024) return QStringLiteral("%1 bytes").arg(bytes);
    static constexpr std::array<const char*, 4> Units = {"KB", "MB", "GB", "TB"};
    const auto round = [rounding](double value) { return rounding == Size_Rounding::Up ? std::ceil(value) : std::round(value); };
    std::size_t unit = 0;
    double scaled = static_cast<double>(bytes) / 1024.0;
    // The last unit has no successor, so 2048 TB stays "2048 TB".
    while (scaled >= 1024.0 && unit + 1 < Units.size()) {
        scaled /= 1024.0;
        ++unit;
    }
    // The choice of format rests on the rounded tenths, not on the raw value: 9.96 KB gives 100
    // tenths and so reads "10 KB", never "10.0 KB".
    const double tenths = round(scaled * 10.0);
    if (tenths < 100.0) {
        return QStringLiteral("%1 %2").arg(tenths / 10.0, 0, 'f', 1).arg(QLatin1StringView(Units[unit]));
    }
    const double whole = round(scaled);
    // 1023.6 KB rounds to 1024 KB, which reads better as 1.0 MB.
    if (whole >= 1024.0 && unit + 1 < Units.size()) {
        // Dividing by 102.4 turns this unit into tenths of the next: 1024 / 102.4 = 10 tenths,
        // shown as 1.0.
        return QStringLiteral("%1 %2").arg(round(whole / 102.4) / 10.0, 0, 'f', 1).arg(QLatin1StringView(Units[unit + 1]));
    }
    return QStringLiteral("%1 %2").arg(whole, 0, 'f', 0).arg(QLatin1StringView(Units[unit]));
}

} // namespace skyloom
