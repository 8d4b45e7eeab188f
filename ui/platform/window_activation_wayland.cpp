// xdg_activation_v1, spoken directly: Qt 6.4 asks for a token only for the
// window it activates, from whichever surface it last saw input on, and
// cannot hand one to another process. Qt's connection to the compositor is
// shared; this file keeps its own event queue on it, so that waiting for a
// token never dispatches Qt's events.
#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <string_view>

#include <unistd.h>

#include "ui/platform/window_activation_p.h"
#include "xdg-activation-v1-client-protocol.h"

namespace skyloom {

namespace {

constexpr char App_Id[] = "org.skyloom.Skyloom";

void* Integration_Resource(const char* name)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native ? native->nativeResourceForIntegration(name) : nullptr;
}

wl_surface* Surface_Of(QWindow* window)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native || !window || !window->handle()) return nullptr;
    return static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
}

// The compositor's xdg_activation_v1, bound once on a queue of its own,
// and a seat of its own on the same queue that tells the serial of the
// user's last button or key press. Qt tells only the serial of the last
// input event, often the release that followed the press, and mutter grants
// a token only for the press.
class Activation {
public:
    static Activation& Get()
    {
        static Activation activation;
        return activation;
    }

    xdg_activation_v1* Global() const { return activation_; }
    wl_seat* Seat() const { return seat_; }
    uint32_t Press_Serial() const { return press_serial_; }

    // Takes in what the compositor has sent so far.
    void Catch_Up() const
    {
        if (queue_) wl_display_roundtrip_queue(display_, queue_);
    }
    void Flush() const { wl_display_flush(display_); }

private:
    Activation() : display_(static_cast<wl_display*>(Integration_Resource("wl_display")))
    {
        if (!display_) return;
        queue_ = wl_display_create_queue(display_);
        auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), queue_);
        wl_registry* registry = wl_display_get_registry(display);
        wl_proxy_wrapper_destroy(display);
        static constexpr wl_registry_listener listener{
            [](void* data, wl_registry* globals, uint32_t name, const char* interface, uint32_t version) {
                auto* self = static_cast<Activation*>(data);
                const std::string_view offered(interface);
                if (!self->activation_ && offered == xdg_activation_v1_interface.name) {
                    self->activation_ = static_cast<xdg_activation_v1*>(
                        wl_registry_bind(globals, name, &xdg_activation_v1_interface, 1));
                } else if (!self->seat_ && offered == wl_seat_interface.name) {
                    self->seat_ = static_cast<wl_seat*>(
                        wl_registry_bind(globals, name, &wl_seat_interface, std::min(version, 5U)));
                    wl_seat_add_listener(self->seat_, &Seat_Listener, self);
                }
            },
            [](void*, wl_registry*, uint32_t) {},
        };
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip_queue(display_, queue_);
        wl_registry_destroy(registry);
        // The seat's devices, and their events, between two requests for a
        // token: taken in whenever the program waits for events, so they do
        // not pile up on the queue.
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                         qGuiApp, [this] { wl_display_dispatch_queue_pending(display_, queue_); });
    }

    void Pressed(uint32_t serial) { press_serial_ = serial; }

    void Capabilities(uint32_t capabilities)
    {
        const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
        const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
        if (pointer && !pointer_) {
            pointer_ = wl_seat_get_pointer(seat_);
            wl_pointer_add_listener(pointer_, &Pointer_Listener, this);
        } else if (!pointer && pointer_) {
            wl_pointer_release(pointer_);
            pointer_ = nullptr;
        }
        if (keyboard && !keyboard_) {
            keyboard_ = wl_seat_get_keyboard(seat_);
            wl_keyboard_add_listener(keyboard_, &Keyboard_Listener, this);
        } else if (!keyboard && keyboard_) {
            wl_keyboard_release(keyboard_);
            keyboard_ = nullptr;
        }
    }

    static constexpr wl_seat_listener Seat_Listener{
        [](void* data, wl_seat*, uint32_t capabilities) { static_cast<Activation*>(data)->Capabilities(capabilities); },
        [](void*, wl_seat*, const char*) {},
    };
    static constexpr wl_pointer_listener Pointer_Listener{
        [](void*, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {},
        [](void*, wl_pointer*, uint32_t, wl_surface*) {},
        [](void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {},
        [](void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t, uint32_t state) {
            if (state == WL_POINTER_BUTTON_STATE_PRESSED) static_cast<Activation*>(data)->Pressed(serial);
        },
        [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
        [](void*, wl_pointer*) {},
        [](void*, wl_pointer*, uint32_t) {},
        [](void*, wl_pointer*, uint32_t, uint32_t) {},
        [](void*, wl_pointer*, uint32_t, int32_t) {},
        nullptr, // axis_value120, from version 8 on
    };
    static constexpr wl_keyboard_listener Keyboard_Listener{
        [](void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); },
        [](void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {},
        [](void*, wl_keyboard*, uint32_t, wl_surface*) {},
        [](void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t, uint32_t state) {
            if (state == WL_KEYBOARD_KEY_STATE_PRESSED) static_cast<Activation*>(data)->Pressed(serial);
        },
        [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {},
        [](void*, wl_keyboard*, int32_t, int32_t) {},
    };

    wl_display* display_;
    wl_event_queue* queue_ = nullptr;
    xdg_activation_v1* activation_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    uint32_t press_serial_ = 0;
};

} // namespace

QString Wayland_Activation_Token(QWindow* source)
{
    Activation& activation = Activation::Get();
    if (!activation.Global()) return {};
    // The press of the click or key that asked for the window.
    activation.Catch_Up();
    wl_seat* seat = activation.Seat();
    const uint32_t serial = activation.Press_Serial();
    xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(activation.Global());
    QString token;
    static constexpr xdg_activation_token_v1_listener listener{
        [](void* data, xdg_activation_token_v1*, const char* text) {
            *static_cast<QString*>(data) = QString::fromUtf8(text);
        },
    };
    xdg_activation_token_v1_add_listener(request, &listener, &token);
    if (seat && serial) xdg_activation_token_v1_set_serial(request, serial, seat);
    if (wl_surface* surface = Surface_Of(source)) xdg_activation_token_v1_set_surface(request, surface);
    xdg_activation_token_v1_set_app_id(request, App_Id);
    xdg_activation_token_v1_commit(request);
    // The compositor answers the commit before the round trip's own answer,
    // so one round trip is the whole, bounded, wait.
    activation.Catch_Up();
    xdg_activation_token_v1_destroy(request);
    return token;
}

bool Wayland_Activate(QWindow& window, const QString& token)
{
    Activation& activation = Activation::Get();
    wl_surface* surface = Surface_Of(&window);
    if (!activation.Global() || !surface || token.isEmpty()) return false;
    xdg_activation_v1_activate(activation.Global(), token.toUtf8().constData(), surface);
    activation.Flush();
    return true;
}

} // namespace skyloom
