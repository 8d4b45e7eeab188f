// Bringing a window forward on Linux, where the program meets either window
// system at run time.
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>

#include "ui/platform/window_activation.h"
#include "ui/platform/window_activation_p.h"

namespace skyloom {

namespace {

bool On_Wayland() { return QGuiApplication::platformName() == QLatin1String("wayland"); }
bool On_X11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Activates the window after its first expose, once it is mapped: a
// compositor ignores a request for a surface that is not yet a window.
class Activate_When_Exposed final : public QObject {
public:
    Activate_When_Exposed(QWindow& window, QString token) : QObject(&window), token_(std::move(token))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                // After the expose is handled, when the first frame is
                // committed.
                QMetaObject::invokeMethod(
                    window, [window, token = token_] { Wayland_Activate(*window, token); },
                    Qt::QueuedConnection);
                deleteLater();
                window->removeEventFilter(this);
            }
        }
        return false;
    }

private:
    QString token_;
};

} // namespace

QString Activation_Token_From_Input_In(QWindow* source)
{
    if (On_Wayland()) return Wayland_Activation_Token(source);
    if (On_X11()) return X11_Activation_Token();
    return {};
}

QString Activation_Token_Variable()
{
    if (On_Wayland()) return QStringLiteral("XDG_ACTIVATION_TOKEN");
    if (On_X11()) return QStringLiteral("DESKTOP_STARTUP_ID");
    return {};
}

void Activate_With_Token(QWidget& window, const QString& token)
{
    QWindow* handle = window.windowHandle();
    if (On_Wayland() && handle && !token.isEmpty()) {
        // Qt's own request would ask for a token of its own, from a surface
        // that may not be the one the user clicked; this one is.
        if (!handle->isExposed()) {
            new Activate_When_Exposed(*handle, token);
            return;
        }
        if (Wayland_Activate(*handle, token)) return;
    }
    window.activateWindow();
    if (On_X11() && handle && !token.isEmpty()) X11_Activate(*handle, token);
}

} // namespace skyloom
