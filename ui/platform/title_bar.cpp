// Undoing what Qt's own title bar asks beyond the window's borders.
#include "ui/platform/title_bar.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace skyloom {

namespace {

class Title_Bar_Filter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowStateChange) return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow()) return false;
        Qt::WindowStates states = window->windowState();
        const Qt::WindowStates asked = states;
        if (window->minimumSize() == window->maximumSize()) states &= ~Qt::WindowMaximized;
        if (!(window->windowFlags() & Qt::WindowMinimizeButtonHint)) states &= ~Qt::WindowMinimized;
        // Asked back at once, in the same burst of requests, so the
        // compositor does not move the window to its corner first.
        if (states != asked) window->setWindowState(states);
        return false;
    }
};

} // namespace

void Keep_Title_Bar_To_Window_Borders(QApplication& application)
{
    // Qt 6.4 workaround: Qt's Wayland title bar offers maximise and minimise whatever the window's flags. Remove when: a Qt whose decoration reads the flags is the oldest Skyloom builds with.
    // Only Qt's Wayland title bar disregards the flags; a decoration plugin
    // of Skyloom's own would need QtWaylandClient's private headers, which
    // Debian does not ship.
    if (QGuiApplication::platformName() != QLatin1String("wayland")) return;
    application.installEventFilter(new Title_Bar_Filter(&application));
}

} // namespace skyloom
