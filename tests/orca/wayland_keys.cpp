// Types keys into a wlroots compositor (sway) through one virtual keyboard
// of the standard US keymap, for the Orca session under sway. wtype makes a
// new keyboard for every call, with a keymap of its own that numbers the
// keys 9, 10, ... in the order they are named; Orca matches its commands
// (where am I on KP_Enter, say all on KP_Add) by the key's code in the
// standard keymap, so none of them is ever recognised from wtype, and
// while wtype's is the seat's only keyboard, every call takes the keyboard
// focus away and back, which Orca announces. This keyboard lasts the whole
// session and sends the codes of the standard keymap.
// Reads lines from stdin, each a list of key combinations in xdotool's
// spelling (ctrl+a, shift+Tab, KP_Enter, minus, 1), types them with a pause
// of DELAY_MS (default 150) between two, and answers each line with "ok"
// once the compositor has taken its keys, or with "error: ..." naming a key
// the keymap lacks.
// Usage: wayland_keys [DELAY_MS]
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "virtual-keyboard-client-protocol.h"

namespace {

constexpr uint32_t Evdev_Offset = 8; // an xkb key code is the evdev code plus 8

zwp_virtual_keyboard_manager_v1* manager = nullptr;
wl_seat* seat = nullptr;

void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat) {
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
}

void Global_Remove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener Listener{Global, Global_Remove};

// The key that gives a keysym, and whether it needs Shift for it (level 2).
struct Key {
    xkb_keycode_t code = XKB_KEYCODE_INVALID;
    bool shifted = false;
};

// Every keysym of the keymap's first layout, at its first two levels; the
// first key found for a keysym wins (KP_Enter and Return stay apart).
std::map<xkb_keysym_t, Key> Keys_Of(xkb_keymap* keymap)
{
    std::map<xkb_keysym_t, Key> keys;
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
        for (xkb_level_index_t level = 0; level < 2; ++level) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, code, 0, level, &syms);
            if (count == 1) keys.emplace(syms[0], Key{code, level == 1});
        }
    }
    return keys;
}

// xdotool's names for the modifiers, as keysyms.
const char* Modifier_Keysym(const std::string& name)
{
    if (name == "ctrl" || name == "control") return "Control_L";
    if (name == "shift") return "Shift_L";
    if (name == "alt") return "Alt_L";
    if (name == "super") return "Super_L";
    return nullptr;
}

class Keyboard {
public:
    Keyboard(zwp_virtual_keyboard_v1* keyboard, xkb_keymap* keymap)
        : keyboard_(keyboard), state_(xkb_state_new(keymap)), keys_(Keys_Of(keymap))
    {
    }
    ~Keyboard() { xkb_state_unref(state_); }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // The keys of one combination such as "ctrl+shift+n", in the order
    // pressed; empty, with `error` set, when a name is not in the keymap.
    std::vector<xkb_keycode_t> Combination(const std::string& text, std::string& error) const
    {
        std::vector<xkb_keycode_t> codes;
        std::stringstream parts(text);
        std::string part;
        std::vector<std::string> names;
        while (std::getline(parts, part, '+')) names.push_back(part);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const bool last = i + 1 == names.size();
            const char* modifier = last ? nullptr : Modifier_Keysym(names[i]);
            const std::string name = modifier ? modifier : names[i];
            const xkb_keysym_t sym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
            const auto key = keys_.find(sym);
            if (sym == XKB_KEY_NoSymbol || key == keys_.end()) {
                error = "no key for \"" + names[i] + "\" in \"" + text + "\"";
                return {};
            }
            if (key->second.shifted) codes.push_back(keys_.at(XKB_KEY_Shift_L).code);
            codes.push_back(key->second.code);
        }
        return codes;
    }

    // Presses the keys in order and releases them in the reverse order.
    void Type(const std::vector<xkb_keycode_t>& codes)
    {
        for (const xkb_keycode_t code : codes) Send(code, true);
        for (auto code = codes.rbegin(); code != codes.rend(); ++code) Send(*code, false);
    }

private:
    // The compositor takes the modifiers' state from the client, not from
    // the keys, so each key is followed by the state it leaves.
    void Send(xkb_keycode_t code, bool down)
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        const auto ms = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
        zwp_virtual_keyboard_v1_key(keyboard_, ms, code - Evdev_Offset,
                                    down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        xkb_state_update_key(state_, code, down ? XKB_KEY_DOWN : XKB_KEY_UP);
        zwp_virtual_keyboard_v1_modifiers(keyboard_, xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED),
                                          xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
                                          xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
                                          xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE));
    }

    zwp_virtual_keyboard_v1* keyboard_;
    xkb_state* state_;
    std::map<xkb_keysym_t, Key> keys_;
};

// Hands the keymap's text to the compositor through a memory file.
bool Send_Keymap(zwp_virtual_keyboard_v1* keyboard, xkb_keymap* keymap)
{
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text) return false;
    const std::size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("wayland-keys-keymap", MFD_CLOEXEC);
    bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
    std::free(text);
    if (written) zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<uint32_t>(size));
    if (fd >= 0) close(fd);
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    const auto delay = std::chrono::milliseconds(argc > 1 ? std::atoi(argv[1]) : 150);
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("wayland_keys: no Wayland display\n", stderr);
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &Listener, nullptr);
    wl_display_roundtrip(display);
    if (!manager || !seat) {
        std::fputs("wayland_keys: the compositor offers no zwp_virtual_keyboard_manager_v1 or no seat\n", stderr);
        return 1;
    }
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    if (!keymap) {
        std::fputs("wayland_keys: no US keymap\n", stderr);
        return 1;
    }
    zwp_virtual_keyboard_v1* handle = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
    if (!Send_Keymap(handle, keymap) || wl_display_roundtrip(display) < 0) {
        std::fputs("wayland_keys: the keymap was not taken\n", stderr);
        return 1;
    }
    {
        Keyboard keyboard(handle, keymap);
        std::cout << "ready" << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
            std::stringstream words(line);
            std::string word, error;
            std::vector<std::vector<xkb_keycode_t>> combinations;
            while (error.empty() && words >> word) combinations.push_back(keyboard.Combination(word, error));
            if (!error.empty()) {
                std::cout << "error: " << error << std::endl;
                continue;
            }
            for (std::size_t i = 0; i < combinations.size(); ++i) {
                if (i > 0) std::this_thread::sleep_for(delay);
                keyboard.Type(combinations[i]);
                if (wl_display_flush(display) < 0) return 1;
            }
            if (wl_display_roundtrip(display) < 0) return 1;
            std::cout << "ok" << std::endl;
        }
    }
    zwp_virtual_keyboard_v1_destroy(handle);
    wl_display_roundtrip(display);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    wl_display_disconnect(display);
    return 0;
}
