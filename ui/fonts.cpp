// Picks the windows' face once, from what the font database holds.
#include "ui/fonts.h"

#include <QFontDatabase>

namespace skyloom {

const QString& Skyloom_Face()
{
    static const QString face = QFontDatabase::hasFamily(QString::fromLatin1(Designed_Face))
                                    ? QString::fromLatin1(Designed_Face)
                                    : QString::fromLatin1(Stand_In_Face);
    return face;
}

Window_Fonts Make_Window_Fonts()
{
    Window_Fonts fonts{QFont(Skyloom_Face()), QFont()};
    fonts.plain.setPointSizeF(Font_Points);
    fonts.plain.setWeight(QFont::Normal);
    fonts.bold = fonts.plain;
    fonts.bold.setWeight(QFont::Bold);
    return fonts;
}

} // namespace skyloom
