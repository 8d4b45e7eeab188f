// Keeps the Edit Values window reachable while its creation has the main
// window disabled. The window manager may raise and focus the main window
// (a click on it, Alt+Tab, the taskbar) although it takes no input; the
// Edit Values window could then vanish behind it, with nothing left for the
// user to click. Whenever the disabled main window becomes the active
// window, the edit window is brought back to the front with the focus.
#pragma once

class QString;
class QWidget;

namespace skyloom {

// Lasts as long as `front`. Acts only while `owner` is disabled and `front`
// is shown.
void Keep_In_Front_While_Disabled(QWidget& owner, QWidget& front);

// Gives the focus back to `window`, enabled again, before the window in
// front of it goes: called while that window is still shown, with `token`
// made from the user's click or key in it that closes it. The request comes
// while the token's window still has the focus, as a compositor that grants
// it only to the focused window's program needs (KWin, once some other
// program's window was activated meanwhile). Where no request can be made
// (a Wayland compositor without activation), the window system's own
// choice, the window it stacks under the one that goes, is all there is:
// no window is made again to take the focus from it.
void Give_Focus_Back(QWidget& window, const QString& token);

} // namespace skyloom
