// Where Qt draws the title bar itself (on Wayland, under a compositor that
// draws none, as mutter and weston), its maximise and minimise buttons are
// there on every window whatever the window's flags and fixed size say.
// The program keeps the borders its windows ask for: a fixed-size window is
// not maximised, and a window without a minimise button is not minimised.
#pragma once

class QApplication;

namespace skyloom {

// For the life of `application`, on the platforms where Qt draws the title
// bar; nothing elsewhere, where the window manager draws the buttons the
// windows ask for.
void Keep_Title_Bar_To_Window_Borders(QApplication& application);

} // namespace skyloom
