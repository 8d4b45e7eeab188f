// The xdg_activation_v1 interface tables that wayland-scanner writes as C,
// built into this C++ program: the header first, so that the tables keep
// the external linkage that a const definition would lose in C++. The
// tables' own visibility mark then comes too late to count, and says so.
#include "xdg-activation-v1-client-protocol.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#include "xdg-activation-v1-protocol.c"
#pragma GCC diagnostic pop
