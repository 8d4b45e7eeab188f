// A tooltip shown where the pointer rests on a window's free area, away
// from every control, which the controls' own tooltips do not take.
#pragma once

#include <QString>
#include <QWidget>

namespace skyloom {

// Shows `text` for the free area of `window` from now on.
void Show_Free_Area_Tip(QWidget& window, const QString& text);

} // namespace skyloom
