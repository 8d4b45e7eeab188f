// Keeps the Edit Values window reachable while its creation has the main
// window disabled. The window manager may raise and focus the main window
// (a click on it, Alt+Tab, the taskbar) although it takes no input; the
// Edit Values window could then vanish behind it, with nothing left for the
// user to click. Whenever the disabled main window becomes the active
// window, the edit window is brought back to the front with the focus.
#pragma once

class QWidget;

namespace skyloom {

// Lasts as long as `front`. Acts only while `owner` is disabled and `front`
// is shown.
void Keep_In_Front_While_Disabled(QWidget& owner, QWidget& front);

} // namespace skyloom
