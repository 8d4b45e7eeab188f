// The two faces the windows draw their texts in: the plain window font and
// the bold one of the buttons and headings, and the choice of their face.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <span>
#include <vector>

namespace skyloom {

enum class Control_Kind;  // ui/controls.h

inline constexpr char Designed_Face[] = "MS Sans Serif";
inline constexpr double Font_Points = 8.25;

// The faces that stand in for the designed one, best first: faces whose
// widths match Arial's, which the windows' captions are measured in.
std::span<const QString> Stand_In_Faces();

// One caption as a window lays it out: its text, the size of its control
// in device-independent pixels, whether it is drawn bold, and the kind of
// control, which decides how much of that size is left for the text.
struct Caption_Box {
    QString text;
    QSize pixels;
    bool bold = false;
    Control_Kind kind;
};

struct Window_Fonts {
    QFont plain;
    QFont bold;
};

// The face at 8.25 points, plain and bold.
Window_Fonts Make_Window_Fonts(const QString& face);

// The designed face where it is installed and every caption fits its
// control in it, by the metrics of this screen; otherwise the first stand-in
// that is installed (the first one when none is, for Qt to substitute).
QString Choose_Face(std::span<const Caption_Box> captions, const QString& designed = QString::fromLatin1(Designed_Face),
                    std::span<const QString> stand_ins = Stand_In_Faces());

// The first caption that does not fit its control in these fonts, as
// "Temperature" needs 89 x 16, has 73 x 17; empty when all fit.
QString First_Misfit(std::span<const Caption_Box> captions, const Window_Fonts& fonts);

// The captions of both windows, from their layout tables.
std::vector<Caption_Box> Window_Captions();

// The face of the program's windows: chosen once, on the first call, for
// the captions of both windows.
const QString& Skyloom_Face();

// The program's face at 8.25 points, plain and bold.
Window_Fonts Make_Window_Fonts();

} // namespace skyloom
