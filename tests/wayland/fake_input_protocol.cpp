// The org_kde_kwin_fake_input interface tables that wayland-scanner writes
// as C, built as C++: the header first keeps their external linkage, and
// their visibility mark, coming after it, is left unsaid.
#include "fake-input-client-protocol.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#include "fake-input-protocol.c"
#pragma GCC diagnostic pop
