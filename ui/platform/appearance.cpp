// The dark palette and the switch between the schemes, alike on every
// platform.
#include "ui/platform/appearance.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <optional>

namespace skyloom {

namespace {

struct Started_With {
    QPalette palette;
    QString style;
};

// What the program had before the first change: the light scheme goes back
// to it.
std::optional<Started_With>& Light_Scheme()
{
    static std::optional<Started_With> light;
    return light;
}

Color_Scheme& Current_Scheme()
{
    static Color_Scheme current = Color_Scheme::Light;
    return current;
}

} // namespace

Color_Scheme Scheme_For_Portal_Value(std::uint32_t value)
{
    return value == 1 ? Color_Scheme::Dark : Color_Scheme::Light;
}

Color_Scheme Scheme_For_Apps_Use_Light_Theme(std::uint32_t value)
{
    return value == 0 ? Color_Scheme::Dark : Color_Scheme::Light;
}

QPalette Dark_Palette()
{
    const QColor window(53, 53, 53);
    const QColor base(42, 42, 42);
    const QColor text(255, 255, 255);
    const QColor disabled_text(150, 150, 150);
    const QColor accent(42, 130, 218);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, QColor(255, 80, 80));
    // The shades that bevels and etched lines are drawn in, around the window colour.
    palette.setColor(QPalette::Light, QColor(95, 95, 95));
    palette.setColor(QPalette::Midlight, QColor(74, 74, 74));
    palette.setColor(QPalette::Mid, QColor(40, 40, 40));
    palette.setColor(QPalette::Dark, QColor(30, 30, 30));
    palette.setColor(QPalette::Shadow, QColor(15, 15, 15));
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, QColor(90, 160, 240));
    palette.setColor(QPalette::LinkVisited, QColor(170, 130, 230));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled_text);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, disabled_text);
    return palette;
}

void Apply_Color_Scheme(Color_Scheme scheme)
{
    if (scheme == Current_Scheme()) return;
    auto& light = Light_Scheme();
    if (!light) light = Started_With{QApplication::palette(), QApplication::style()->name()};
    Current_Scheme() = scheme;
    if (scheme == Color_Scheme::Light) {
        if (QApplication::style()->name() != light->style) QApplication::setStyle(light->style);
        QApplication::setPalette(light->palette);
        return;
    }
    // Windows' own styles draw their controls from the system's theme, not
    // the palette: Fusion draws them from the palette.
    if (QApplication::style()->name().startsWith(QLatin1String("windows"), Qt::CaseInsensitive))
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(Dark_Palette());
}

} // namespace skyloom
