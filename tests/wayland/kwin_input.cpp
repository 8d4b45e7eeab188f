// Drives KWin's pointer and keyboard through org_kde_kwin_fake_input, for
// the compositor test. Reads commands from stdin, one a line:
//   move X Y       absolute pointer motion, in the screen's pixels
//   button DOWN    left button pressed (1) or released (0)
//   key CODE       an evdev key code pressed and released
//   hold CODE      an evdev key code pressed, as a modifier for the next keys
//   let go CODE    and released
// and answers each with "ok" once KWin has taken it (a round trip).
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "fake-input-client-protocol.h"

namespace {

constexpr uint32_t Left_Button = 0x110; // BTN_LEFT

org_kde_kwin_fake_input* fake = nullptr;

void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0) {
        fake = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, version < 4 ? version : 4));
    }
}

void Global_Remove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener Listener{Global, Global_Remove};

} // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("kwin_input: no Wayland display\n", stderr);
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &Listener, nullptr);
    wl_display_roundtrip(display);
    if (!fake) {
        std::fputs("kwin_input: KWin offers no org_kde_kwin_fake_input (KWIN_WAYLAND_NO_PERMISSION_CHECKS=1?)\n", stderr);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake, "skyloom test", "drives the test's pointer and keyboard");
    if (wl_display_roundtrip(display) < 0) return 1;
    std::puts("ready");
    std::fflush(stdout);
    char line[128];
    while (std::fgets(line, sizeof line, stdin)) {
        double x = 0, y = 0;
        int value = 0;
        if (std::sscanf(line, "move %lf %lf", &x, &y) == 2) {
            org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_double(x), wl_fixed_from_double(y));
        } else if (std::sscanf(line, "button %d", &value) == 1) {
            org_kde_kwin_fake_input_button(fake, Left_Button, value ? 1 : 0);
        } else if (std::sscanf(line, "key %d", &value) == 1) {
            org_kde_kwin_fake_input_keyboard_key(fake, static_cast<uint32_t>(value), 1);
            org_kde_kwin_fake_input_keyboard_key(fake, static_cast<uint32_t>(value), 0);
        } else if (std::sscanf(line, "hold %d", &value) == 1) {
            org_kde_kwin_fake_input_keyboard_key(fake, static_cast<uint32_t>(value), 1);
        } else if (std::sscanf(line, "let go %d", &value) == 1) {
            org_kde_kwin_fake_input_keyboard_key(fake, static_cast<uint32_t>(value), 0);
        }
        if (wl_display_roundtrip(display) < 0) return 1;
        std::puts("ok");
        std::fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
