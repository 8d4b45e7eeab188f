// The two faces the windows draw their texts in: the plain window font and
// the bold one of the buttons and headings.
#pragma once

#include <QFont>
#include <QString>

namespace skyloom {

inline constexpr char Designed_Face[] = "MS Sans Serif";
inline constexpr char Stand_In_Face[] = "Liberation Sans";
inline constexpr double Font_Points = 8.25;

// "MS Sans Serif" where that face is installed; elsewhere Liberation Sans,
// whose widths match Arial's, so that every caption fits the control it was
// laid out for. Looked up once, on the first call.
const QString& Skyloom_Face();

struct Window_Fonts {
    QFont plain;
    QFont bold;
};

// The face at 8.25 points, plain and bold.
Window_Fonts Make_Window_Fonts();

} // namespace skyloom
