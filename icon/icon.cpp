// Builds the rain-cloud icon from the two XPM pictures compiled into the
// program, so no resource file or image plug-in is needed at start-up.
#include "icon/icon.h"

#include <QPixmap>

namespace {

#include "icon/skyloom-16.xpm"
#include "icon/skyloom-32.xpm"

} // namespace

namespace skyloom {

QIcon Skyloom_Icon()
{
    // Made on first use and kept for the whole run. It is never destroyed,
    // so no pixmap outlives the application object at exit.
    static const QIcon* const icon = [] {
        auto* made = new QIcon;
        made->addPixmap(QPixmap(skyloom_16_xpm));
        made->addPixmap(QPixmap(skyloom_32_xpm));
        return made;
    }();
    return *icon;
}

} // namespace skyloom
