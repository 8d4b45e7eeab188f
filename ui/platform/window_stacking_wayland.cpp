// Bringing a window to the front under a Wayland compositor.
#include <QWidget>

#include "ui/platform/window_stacking_p.h"

namespace skyloom {

void Remap_To_Front(QWidget& front)
{
    // Qt 6.4 workaround: activateWindow() on Wayland may end in an urgency hint. Remove when: sway_windows_test.sh passes without the re-map.
    // Wayland lets no program raise its window, and a compositor may answer
    // a request for the focus with an urgency hint (sway's default). A window
    // mapped afresh is put on top and given the focus, so the window is
    // unmapped and mapped again; its widgets, and so its texts and its focus,
    // stay as they are.
    // Whether the compositor would have honoured the request cannot be told
    // from here, so every Wayland session takes this way.
    front.hide();
    front.show();
    front.activateWindow();
}

} // namespace skyloom
