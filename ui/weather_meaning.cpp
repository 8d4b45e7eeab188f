// The words of the named conditions, the degrees and the forecast.
#include "ui/weather_meaning.h"

#include <QCoreApplication>
#include <QStringList>
#include <string_view>

namespace skyloom {
namespace {

// The length is passed along because a string_view need not end in a null character.
QString From_Model(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Tr(const char* text) { return QCoreApplication::translate("Weather_Meaning", text); }

} // namespace

QString Condition_Names(const std::vector<const Condition*>& conditions)
{
    QStringList names;
    for (const Condition* condition : conditions) names << From_Model(condition->Name);
    return names.join(QStringLiteral(", "));
}

QString Condition_Effects(const Condition& condition)
{
    // All four texts go in with a single arg call, so a percent sign and digit inside one of them
    // is not taken for a placeholder.
    return Tr("%1. Travel: %2 Sight: %3 Camping: %4")
        .arg(From_Model(condition.Name), From_Model(condition.Travel), From_Model(condition.Sight),
             From_Model(condition.Camping));
}

std::optional<QString> Degrees_Text(const Log_Entry& day, Temperature_Unit unit)
{
    const std::optional<int> degrees = Degrees_On(day, unit);
    // Nothing is handed on as nothing, so Forecast_Line then shows the temperature's word without
    // brackets.
    if (!degrees) return std::nullopt;
    return QString::fromStdString(Format_Degrees(*degrees, unit));
}

QString Forecast_Line(const Log_Entry& day, const std::optional<std::string>& date, const Display_Choices& display)
{
    QString temperature = From_Model(day.Temperature_Val);
    if (const std::optional<QString> degrees = Degrees_Text(day, display.Unit)) {
        temperature = Tr("%1 (%2)").arg(temperature, *degrees);
    }
    // The day number fills %1 first; the second arg call then fills the lowest places left, %2 to
    // %4, in order.
    QString line = Tr("Day %1: Temperature %2, Precipitation %3, Wind %4.")
                       .arg(day.Day)
                       .arg(temperature, From_Model(day.Precipitation_Val), From_Model(day.Wind_Val));
    if (display.Name_Conditions) {
        const QString names = Condition_Names(Conditions_On(day));
        if (!names.isEmpty()) line = Tr("%1 %2.").arg(line, names);
    }
    // The line grows from the inside out: conditions are added behind it and the date goes in
    // front last, as in "3 Frostmoon, Year 2: Day 13: ...".
    if (date) line = Tr("%1: %2").arg(QString::fromStdString(*date), line);
    return line;
}

} // namespace skyloom
