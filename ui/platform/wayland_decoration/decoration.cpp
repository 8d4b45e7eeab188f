// Skyloom's own window decoration for Qt's Wayland platform: the title bar
// that Qt draws where the compositor draws none (mutter, weston). Qt's own
// offers minimise, maximise and close on every window; this one offers only
// the buttons the window allows (title_bar_layout.h), so a fixed-size window
// cannot be maximised and Edit Values has a close box alone. Drawn in the
// palette's colours, lit while the window is active.
// Qt 6.4 workaround: Qt's Wayland decoration offers maximise and minimise whatever the window's flags. Remove when: a Qt whose own decoration reads the flags is the oldest Skyloom builds with; this plugin, scripts/fetch-qt-wayland-headers and the package's pin on libqt6waylandclient6 go with it.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QWindow>

#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

#include <QtWaylandClient/private/qwaylandabstractdecoration_p.h>
#include <QtWaylandClient/private/qwaylanddecorationplugin_p.h>

#include "ui/platform/wayland_decoration/title_bar_layout.h"

namespace skyloom::title_bar {

namespace {

using QtWaylandClient::QWaylandAbstractDecoration;
using QtWaylandClient::QWaylandInputDevice;

class Decoration final : public QWaylandAbstractDecoration {
public:
    QMargins margins(MarginsType type) const override
    {
        return type == ShadowsOnly ? QMargins() : Frame_Margins;
    }

    bool handleMouse(QWaylandInputDevice* device, const QPointF& local, const QPointF&, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers) override
    {
        const Hit hit = Part_At(local, Frame_Size(), Window_Buttons(), Window_Resizable());
        if (hit.part == Part::Client) {
            // Qt passes the press on to the window; a button pressed on the
            // frame and released here does nothing.
            pressed_ = Part::Client;
            setMouseButtons(buttons);
            return false;
        }
        if (isRightClicked(buttons) && hit.part == Part::Title) {
            showWindowMenu(device);
        } else if (hit.part == Part::Edge) {
            startResize(device, hit.edges, buttons);
        } else if (hit.part == Part::Title) {
            startMove(device, buttons);
        } else if (isLeftClicked(buttons)) {
            pressed_ = hit.part;
        } else if (isLeftReleased(buttons)) {
            // A button acts when it is both pressed and released on.
            if (pressed_ == hit.part) Press(hit.part);
            pressed_ = Part::Client;
        }
        setMouseButtons(buttons);
        return true;
    }

    bool handleTouch(QWaylandInputDevice* device, const QPointF& local, const QPointF&, QEventPoint::State state,
                     Qt::KeyboardModifiers) override
    {
        const Hit hit = Part_At(local, Frame_Size(), Window_Buttons(), Window_Resizable());
        if (hit.part == Part::Client) return false;
        if (state != QEventPoint::Pressed) return true;
        // A touch has no buttons: it moves or resizes as a left press would.
        setMouseButtons(Qt::NoButton);
        if (hit.part == Part::Title)
            startMove(device, Qt::LeftButton);
        else if (hit.part == Part::Edge)
            startResize(device, hit.edges, Qt::LeftButton);
        else
            Press(hit.part);
        setMouseButtons(Qt::NoButton);
        return true;
    }

protected:
    void paint(QPaintDevice* device) override
    {
        // The device is the whole surface, at the buffer's scale.
        const QRect frame(QPoint(0, 0),
                          (QSizeF(device->width(), device->height()) / device->devicePixelRatioF()).toSize());
        const Buttons buttons = Window_Buttons();
        const bool active = window()->handle() && window()->handle()->isActive();
        const QPalette palette = QGuiApplication::palette();
        const QColor bar = active ? palette.color(QPalette::Active, QPalette::Highlight)
                                  : palette.color(QPalette::Inactive, QPalette::Window);
        const QColor ink = active ? palette.color(QPalette::Active, QPalette::HighlightedText)
                                  : palette.color(QPalette::Inactive, QPalette::WindowText);

        QPainter painter(device);
        // The frame only: the client area is the window's own drawing.
        QRegion frame_region(frame);
        frame_region -= frame.marginsRemoved(Frame_Margins);
        painter.setClipRegion(frame_region);
        painter.fillRect(frame, palette.color(QPalette::Inactive, QPalette::Window));
        painter.fillRect(QRect(0, 0, frame.width(), Frame_Margins.top()), bar);
        painter.setPen(palette.color(QPalette::Active, QPalette::Mid));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));

        const QString title = window()->title();
        if (!title.isEmpty()) {
            const QRect room = Title_Rect(buttons, frame.width());
            const QFont font = QGuiApplication::font();
            painter.setFont(font);
            painter.setPen(ink);
            painter.drawText(room, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                             QFontMetrics(font).elidedText(title, Qt::ElideRight, room.width()));
        }

        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(ink, 1.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (buttons.close) {
            const QRectF glyph = QRectF(Button_Rect(Part::Close, buttons, frame.width())).adjusted(5, 5, -5, -5);
            painter.drawLine(glyph.topLeft(), glyph.bottomRight());
            painter.drawLine(glyph.bottomLeft(), glyph.topRight());
        }
        if (buttons.maximise) {
            const QRectF glyph = QRectF(Button_Rect(Part::Maximise, buttons, frame.width())).adjusted(4.5, 4.5, -4.5, -4.5);
            painter.drawRect(glyph);
            painter.drawLine(glyph.topLeft() + QPointF(0, 1.5), glyph.topRight() + QPointF(0, 1.5));
        }
        if (buttons.minimise) {
            const QRectF glyph = QRectF(Button_Rect(Part::Minimise, buttons, frame.width())).adjusted(5, 5, -5, -5);
            painter.drawLine(glyph.bottomLeft(), glyph.bottomRight());
        }
    }

private:
    QSize Frame_Size() const { return window()->size().grownBy(Frame_Margins); }
    Buttons Window_Buttons() const
    {
        return Buttons_For(window()->flags(), window()->minimumSize(), window()->maximumSize());
    }
    bool Window_Resizable() const { return Resizable(window()->minimumSize(), window()->maximumSize()); }

    // Only buttons the window has can be hit: Part_At finds no other.
    void Press(Part button)
    {
        QWindow* const target = window();
        switch (button) {
        case Part::Close:
            QWindowSystemInterface::handleCloseEvent(target);
            break;
        case Part::Maximise:
            target->setWindowStates(target->windowStates() ^ Qt::WindowMaximized);
            break;
        case Part::Minimise:
            target->setWindowState(Qt::WindowMinimized);
            break;
        default:
            break;
        }
    }

    Part pressed_ = Part::Client;
};

class Decoration_Plugin final : public QtWaylandClient::QWaylandDecorationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QWaylandDecorationFactoryInterface_iid FILE "skyloom.json")
public:
    QWaylandAbstractDecoration* create(const QString&, const QStringList&) override { return new Decoration; }
};

} // namespace

} // namespace skyloom::title_bar

#include "decoration.moc"
