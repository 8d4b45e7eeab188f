// What each window system's file gives Keep_In_Front_While_Disabled.
#pragma once

class QWidget;

namespace skyloom {

// Raises `front` and gives it the focus, as far as the window system lets a
// program do so, on the strength of the user's click on the disabled
// `owner` (window_stacking_unix.cpp, window_stacking_win.cpp).
void Bring_To_Front(QWidget& owner, QWidget& front);

// On Linux, for each of the two window systems met there.
void Focus_Without_Window_Manager(QWidget& front); // window_stacking_xcb.cpp
void Remap_To_Front(QWidget& front);               // window_stacking_wayland.cpp

} // namespace skyloom
