// xdg_activation_v1, spoken directly: Qt 6.4 asks for a token only for the
// window it activates, from whichever surface it last saw input on, and
// cannot hand one to another process. Qt's connection to the compositor is
// shared; this file keeps its own event queue on it, so that waiting for a
// token never dispatches Qt's events.
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <string_view>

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

// The compositor's xdg_activation_v1, bound once on a queue of its own.
class Activation {
public:
    static Activation& Get()
    {
        static Activation activation;
        return activation;
    }

    wl_display* Display() const { return display_; }
    wl_event_queue* Queue() const { return queue_; }
    xdg_activation_v1* Global() const { return activation_; }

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
            [](void* data, wl_registry* globals, uint32_t name, const char* interface, uint32_t) {
                auto* self = static_cast<Activation*>(data);
                if (!self->activation_ && std::string_view(interface) == xdg_activation_v1_interface.name) {
                    self->activation_ = static_cast<xdg_activation_v1*>(
                        wl_registry_bind(globals, name, &xdg_activation_v1_interface, 1));
                }
            },
            [](void*, wl_registry*, uint32_t) {},
        };
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip_queue(display_, queue_);
        wl_registry_destroy(registry);
    }

    wl_display* display_;
    wl_event_queue* queue_ = nullptr;
    xdg_activation_v1* activation_ = nullptr;
};

} // namespace

QString Wayland_Activation_Token(QWindow* source)
{
    Activation& activation = Activation::Get();
    if (!activation.Global()) return {};
    auto* seat = static_cast<wl_seat*>(Integration_Resource("wl_seat"));
    // The serial of the last button or key press Qt saw: the click that
    // asked for the window.
    const auto serial = static_cast<uint32_t>(reinterpret_cast<quintptr>(Integration_Resource("serial")));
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
    wl_display_roundtrip_queue(activation.Display(), activation.Queue());
    xdg_activation_token_v1_destroy(request);
    return token;
}

bool Wayland_Activate(QWindow& window, const QString& token)
{
    Activation& activation = Activation::Get();
    wl_surface* surface = Surface_Of(&window);
    if (!activation.Global() || !surface || token.isEmpty()) return false;
    xdg_activation_v1_activate(activation.Global(), token.toUtf8().constData(), surface);
    wl_display_flush(activation.Display());
    return true;
}

} // namespace skyloom
