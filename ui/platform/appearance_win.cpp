// The desktop's colour scheme on Windows: AppsUseLightTheme in the user's
// Personalize key, read once at the start. Windows draws the title bars.
#include "ui/platform/appearance.h"

#include <QSettings>

namespace skyloom {

void Follow_Desktop_Appearance()
{
    const QSettings personalize(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    // Windows before 10 has no such value: light, as those versions are.
    const QVariant light = personalize.value(QStringLiteral("AppsUseLightTheme"));
    if (!light.isValid()) return;
    Apply_Color_Scheme(Scheme_For_Apps_Use_Light_Theme(light.toUInt()));
}

} // namespace skyloom
