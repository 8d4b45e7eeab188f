// Skyloom's own window decoration for Qt's Wayland platform: the title bar
// that Qt draws where the compositor draws none (mutter, weston). Qt's own
// offers minimise, maximise and close on every window; this one offers only
// the buttons the window allows (title_bar_layout.h), so a fixed-size window
// cannot be maximised and Edit Values has a close box alone, placed as the
// desktop's button layout puts them. Drawn as GNOME draws its own: a
// centred bold title in the desktop's interface font on a bar of the palette's neutral shades, set off while
// the window is active.
// Qt 6.4 workaround: Qt's Wayland decoration offers maximise and minimise whatever the window's flags. Remove when: a Qt whose own decoration reads the flags is the oldest Skyloom builds with; this plugin, scripts/fetch-qt-wayland-headers and the package's pin on libqt6waylandclient6 go with it.
#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStyleHints>
#include <QWidget>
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
    Decoration()
    {
        // The bar follows the window's activation, the palette and the
        // desktop's button layout as they change; see Refresh.
        qApp->installEventFilter(this);
        QObject::connect(
            qApp, &QGuiApplication::focusWindowChanged, this,
            [this] {
                if (window() && window()->handle() && Active() != painted_active_) Refresh();
            },
            Qt::QueuedConnection);
    }

    QMargins margins(MarginsType type) const override
    {
        return type == ShadowsOnly ? QMargins() : Frame_Margins;
    }

    bool handleMouse(QWaylandInputDevice* device, const QPointF& local, const QPointF&, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers) override
    {
        const Hit hit = Part_At(local, Frame_Size(), Window_Arrangement(), Window_Resizable());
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
        } else if (hit.part == Part::Title && isLeftClicked(buttons)) {
            if (Second_Click_At(local) && Window_Resizable())
                Toggle_Maximised();
            else
                startMove(device, buttons);
        } else if (hit.part == Part::Title) {
            // A move under way, or the release of a press elsewhere.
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
        const Hit hit = Part_At(local, Frame_Size(), Window_Arrangement(), Window_Resizable());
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
        const Arrangement arrangement = Window_Arrangement();
        painted_active_ = Active();
        const Colours colours = Colours_For(QGuiApplication::palette(), painted_active_);

        QPainter painter(device);
        // The frame only: the client area is the window's own drawing.
        QRegion frame_region(frame);
        frame_region -= frame.marginsRemoved(Frame_Margins);
        painter.setClipRegion(frame_region);
        // The top corners are round, as GNOME's: what lies outside them is
        // left clear, for the compositor to show what is behind.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(frame, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath outline = Frame_Outline(frame.size());
        painter.fillPath(outline, colours.bar);
        painter.strokePath(outline, QPen(colours.line, 1));
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(colours.line);
        painter.drawLine(0, Frame_Margins.top() - 1, frame.width() - 1, Frame_Margins.top() - 1);

        const QString title = window()->title();
        if (!title.isEmpty()) {
            const QVariant described = qApp->property(Title_Font_Property);
            const QFont font = described.isValid() ? Title_Font(described.toString()) : Title_Font(Default_Title_Font);
            const QFontMetrics metrics(font);
            const QRect room = Title_Room(arrangement, frame.width());
            const QString shown = metrics.elidedText(title, Qt::ElideRight, room.width());
            painter.setFont(font);
            painter.setPen(colours.ink);
            painter.drawText(Title_Rect(metrics.horizontalAdvance(shown), arrangement, frame.width()),
                             Qt::AlignVCenter | Qt::AlignHCenter | Qt::TextSingleLine, shown);
        }

        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(colours.ink, 1.5);
        pen.setCapStyle(Qt::RoundCap);
        for (const Part button : {Part::Close, Part::Maximise, Part::Minimise}) {
            const QRectF place = Button_Rect(button, arrangement, frame.width());
            if (place.isEmpty()) continue;
            // A faint round face behind each glyph, as GNOME's buttons have.
            painter.setPen(Qt::NoPen);
            painter.setBrush(colours.line);
            painter.setOpacity(0.45);
            painter.drawEllipse(place);
            painter.setOpacity(1);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            const QRectF glyph = place.adjusted(8, 8, -8, -8);
            switch (button) {
            case Part::Close:
                painter.drawLine(glyph.topLeft(), glyph.bottomRight());
                painter.drawLine(glyph.bottomLeft(), glyph.topRight());
                break;
            case Part::Maximise:
                painter.drawRect(glyph);
                break;
            default:
                painter.drawLine(glyph.bottomLeft(), glyph.bottomRight());
                break;
            }
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ApplicationPaletteChange:
            if (watched == qApp) Refresh();
            break;
        case QEvent::DynamicPropertyChange:
            if (watched == qApp &&
                (static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == Button_Layout_Property ||
                 static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == Title_Font_Property))
                Refresh();
            break;
        case QEvent::Paint:
            if (isDirty()) Damage_Frame(watched);
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool Active() const { return window()->handle() && window()->handle()->isActive(); }
    QSize Frame_Size() const { return window()->size().grownBy(Frame_Margins); }
    Arrangement Window_Arrangement() const
    {
        const QVariant layout = qApp->property(Button_Layout_Property);
        const Buttons buttons = Buttons_For(window()->flags(), window()->minimumSize(), window()->maximumSize());
        if (layout.isValid()) return Arrange(layout.toString(), buttons);
        return Arrange(Default_Button_Layout(qEnvironmentVariable("XDG_CURRENT_DESKTOP")), buttons);
    }
    bool Window_Resizable() const { return Resizable(window()->minimumSize(), window()->maximumSize()); }

    // Whether a press at local makes a double click with the last press on
    // the title bar.
    bool Second_Click_At(QPointF local)
    {
        const QStyleHints* hints = QGuiApplication::styleHints();
        const bool second = last_title_press_.isValid() &&
                            last_title_press_.elapsed() < hints->mouseDoubleClickInterval() &&
                            (local - last_title_press_at_).manhattanLength() <= hints->mouseDoubleClickDistance();
        if (second) {
            last_title_press_.invalidate();
        } else {
            last_title_press_.start();
            last_title_press_at_ = local;
        }
        return second;
    }

    // Qt repaints the frame only as the window flushes a paint of its own,
    // and then tells the compositor of the client area's change alone, so
    // a change of the frame by itself would not show. Marks the frame for
    // painting and has the window repaint; Damage_Frame then adds the frame.
    void Refresh()
    {
        if (!window() || !window()->handle()) return;
        update();
        if (QWidget* widget = Window_Widget()) widget->update();
    }

    // While a widget of this window paints, its backing store holds back
    // flushes until the paint ends: the frame's region added then goes
    // with the paint's own, as one commit.
    void Damage_Frame(QObject* painted)
    {
        auto* widget = qobject_cast<QWidget*>(painted);
        if (!widget || !window() || widget->window()->windowHandle() != window()) return;
        QBackingStore* store = widget->window()->backingStore();
        if (!store) return;
        const QRect surface(QPoint(-Frame_Margins.left(), -Frame_Margins.top()), Frame_Size());
        store->flush(QRegion(surface) - QRegion(QRect(QPoint(0, 0), window()->size())), window());
    }

    QWidget* Window_Widget() const
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowHandle() == window()) return widget;
        return nullptr;
    }

    void Toggle_Maximised()
    {
        QWindow* const target = window();
        target->setWindowStates(target->windowStates() ^ Qt::WindowMaximized);
    }

    // Only buttons the window has can be hit: Part_At finds no other.
    void Press(Part button)
    {
        QWindow* const target = window();
        switch (button) {
        case Part::Close:
            QWindowSystemInterface::handleCloseEvent(target);
            break;
        case Part::Maximise:
            Toggle_Maximised();
            break;
        case Part::Minimise:
            target->setWindowState(Qt::WindowMinimized);
            break;
        default:
            break;
        }
    }

    Part pressed_ = Part::Client;
    bool painted_active_ = false;
    QElapsedTimer last_title_press_;
    QPointF last_title_press_at_;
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
