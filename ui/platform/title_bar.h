// Where Qt draws the title bar itself (on Wayland, under a compositor that
// draws none, as mutter and weston), Qt's own decoration offers minimise,
// maximise and close on every window, whatever the window's flags and fixed
// size say. Skyloom's programs draw theirs with a decoration plugin of their
// own (ui/platform/wayland_decoration), which offers only the buttons each
// window allows.
#pragma once

#include "installation/own_folders.h"

namespace skyloom {

// On Wayland, makes Qt take the title bar from Skyloom's own decoration
// plugin in the running program's Own_Folders::Plugin_Dir, unless the user
// chose a decoration with QT_WAYLAND_DECORATION, or the folder is not the
// user's own (Not_Own_Fault). Called after QApplication
// is made, before the first window is shown; nothing on other platforms,
// where the window manager draws the buttons the windows ask for, and
// where the folders are not looked up at all. Nothing either in a build
// without the plugin (ui/platform/wayland_decoration/CMakeLists.txt).
void Use_Own_Title_Bar(Skyloom_Program program);

} // namespace skyloom
