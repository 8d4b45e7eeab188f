// Placing a window of its own beside the main window.
#include "ui/window_place.h"

#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace skyloom {

namespace {

// Between the main window's frame and the other window's.
constexpr int Gap = 8;

// Widened to 64 bits before multiplying, so large rectangles do not overflow an int.
qint64 Area(const QRect& rect) { return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height(); }

} // namespace

QRect Place_Beside(QSize frame, const QRect& beside, const QRect& screen)
{
    // Cutting the size to the screen's also keeps the upper bounds below from falling under the
    // lower ones, which std::clamp requires.
    const QSize size = frame.boundedTo(screen.size());
    const auto on_screen = [&](int x, int y) {
        x = std::clamp(x, screen.left(), screen.left() + screen.width() - size.width());
        y = std::clamp(y, screen.top(), screen.top() + screen.height() - size.height());
        return QRect(QPoint(x, y), size);
    };
    // The order is the preference. On a screen 1920 wide, with the main frame at 900 and 1000
    // wide, a frame of 600 would start at 1908 on the right and is pushed back to 1320, over the
    // main frame; on the left it spans 292 to 892 and covers nothing.
    const QRect places[] = {
        on_screen(beside.left() + beside.width() + Gap, beside.top()),
        on_screen(beside.left() - Gap - size.width(), beside.top()),
        on_screen(beside.left(), beside.top() + beside.height() + Gap),
        on_screen(beside.left(), beside.top() - Gap - size.height()),
    };
    QRect chosen = places[0];
    qint64 least = std::numeric_limits<qint64>::max();
    for (const QRect& place : places) {
        const qint64 covered = Area(place.intersected(beside));
        // Strictly less, so on a tie the earlier place stays.
        if (covered < least) {
            least = covered;
            chosen = place;
        }
        if (covered == 0) break;
    }
    return chosen;
}

void Open_Beside(QWidget& window, const QWidget& beside)
{
    const QScreen* screen = beside.screen();
    if (!screen) return;
    const QRect outer = beside.frameGeometry();
    const QRect inner = beside.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QSize frame_size = window.size().grownBy(frame);
    const QRect place = Place_Beside(frame_size, outer, screen->availableGeometry());
    // resize takes the size without the frame, so the margins added above come off again.
    window.resize(place.size().shrunkBy(frame));
    // A window not yet shown is moved by its frame's corner.
    window.move(place.topLeft());
}

} // namespace skyloom
