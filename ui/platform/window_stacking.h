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

// Gives the focus back to `window`, enabled again as the window in front of
// it goes, on the strength of the user's click or key in that window:
// `token`, made from it while it was still shown. Where the window system
// hands the focus to some other program's window instead, or to none, the
// window is brought to the front as Edit Values is, as a last resort.
void Give_Focus_Back(QWidget& window, const QString& token);

} // namespace skyloom
