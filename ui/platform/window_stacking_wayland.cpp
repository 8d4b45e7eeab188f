// Bringing a window to the front under a Wayland compositor that ignored an
// activation with a valid token, or offers no activation at all.
#include <QWidget>

#include "ui/platform/window_stacking_p.h"

namespace skyloom {

void Remap_To_Front(QWidget& front)
{
    // A window mapped afresh is put on top and given the focus, so the
    // window is unmapped and mapped again; its widgets, and so its texts
    // and its focus, stay as they are. It costs the compositor's place for
    // the window and a close-and-open animation, so it is the last resort,
    // taken only once the focus did not come.
    front.hide();
    front.show();
    front.activateWindow();
}

} // namespace skyloom
