// The zwp_virtual_keyboard_v1 interface tables that wayland-scanner writes
// as C, built as C++: the header first keeps their external linkage, and
// their visibility mark, coming after it, is left unsaid.
#include "virtual-keyboard-client-protocol.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#include "virtual-keyboard-protocol.c"
#pragma GCC diagnostic pop
