// Where the Weather Log opens: wholly on the main window's screen, beside
// the main window where the screen has room; and that it is a window of its
// own that still goes with the main window.
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTest>

#include "tests/support/window_fixture.h"
#include "ui/campaign_actions.h"
#include "ui/log_window.h"
#include "ui/window_place.h"

using namespace skyloom;
using namespace skyloom::testing;

namespace {

// The pixels between two rectangles that do not meet, across the side
// where they are apart.
int Distance(const QRect& a, const QRect& b)
{
    const int across = std::max(b.left() - (a.left() + a.width()), a.left() - (b.left() + b.width()));
    const int down = std::max(b.top() - (a.top() + a.height()), a.top() - (b.top() + b.height()));
    return std::max(across, down);
}

// Whether a window of `size` fits between `beside` and an edge of `screen`.
bool Room_Beside(QSize size, const QRect& beside, const QRect& screen)
{
    const int right = screen.left() + screen.width() - (beside.left() + beside.width());
    const int left = beside.left() - screen.left();
    const int below = screen.top() + screen.height() - (beside.top() + beside.height());
    const int above = beside.top() - screen.top();
    return std::max(right, left) > size.width() + 8 || std::max(below, above) > size.height() + 8;
}

} // namespace

class Log_Window_Place_Test final : public Window_Fixture {
    Q_OBJECT

private slots:
    void The_log_opens_on_the_screen_beside_the_main_window_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("log");
        const QSize log(891, 453);
        const QRect one(0, 0, 1280, 1024);
        const QRect wide(0, 0, 1920, 1080);
        // A second screen to the right of a first, its panel at the top.
        const QRect second(1920, 30, 1280, 994);
        QTest::newRow("one screen, main window in the middle") << one << QRect(395, 317, 495, 390) << log;
        QTest::newRow("one screen, main window at the left edge") << one << QRect(0, 0, 495, 390) << log;
        QTest::newRow("one screen, main window at the right edge") << one << QRect(785, 300, 495, 390) << log;
        QTest::newRow("one screen, main window at the bottom right") << one << QRect(785, 634, 495, 390) << log;
        QTest::newRow("wide screen, main window at the left") << wide << QRect(100, 100, 495, 390) << log;
        QTest::newRow("wide screen, main window at the right") << wide << QRect(1400, 600, 495, 390) << log;
        QTest::newRow("wide screen, main window in the middle") << wide << QRect(712, 345, 495, 390) << log;
        QTest::newRow("second screen, main window at its right edge")
            << second << QRect(2705, 400, 495, 390) << log;
        QTest::newRow("second screen, main window at its top left") << second << QRect(1920, 30, 495, 390) << log;
        QTest::newRow("screen narrower than the log") << QRect(0, 0, 800, 600) << QRect(150, 100, 495, 390) << log;
        QTest::newRow("main window partly off the screen") << one << QRect(-200, -40, 495, 390) << log;
    }
    void The_log_opens_on_the_screen_beside_the_main_window()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, main);
        QFETCH(QSize, log);
        const QRect place = Place_Beside(log, main, screen);
        QVERIFY2(screen.contains(place), qPrintable(QStringLiteral("(%1, %2) %3 x %4 runs off the screen")
                                                        .arg(place.x()).arg(place.y())
                                                        .arg(place.width()).arg(place.height())));
        QCOMPARE(place.size(), log.boundedTo(screen.size()));
        if (Room_Beside(place.size(), main, screen)) {
            QVERIFY2(!place.intersects(main), "the log covers the main window where the screen had room beside it");
            const int distance = Distance(place, main);
            QVERIFY2(distance > 0 && distance <= 16, qPrintable(QStringLiteral("the log stands %1 px from the main "
                                                                               "window, not beside it")
                                                                    .arg(distance)));
        }
    }

    // The program's own log: no child of the main window, so that the
    // main window can come above it, wholly on the main window's screen,
    // and gone with the main window.
    void The_log_is_a_window_of_its_own_that_goes_with_the_main_window()
    {
        window_->Actions().Show_Log();
        QPointer<Log_Window> log = window_->Actions().Log_Window_Made();
        QVERIFY(log);
        QVERIFY(log->isVisible());
        QVERIFY(!log->parentWidget());
        QVERIFY(log->isWindow());
        const QRect screen = window_->screen()->availableGeometry();
        QVERIFY2(screen.contains(log->frameGeometry()),
                 qPrintable(QStringLiteral("the log at (%1, %2) %3 x %4 runs off the %5 x %6 screen")
                                .arg(log->frameGeometry().x()).arg(log->frameGeometry().y())
                                .arg(log->frameGeometry().width()).arg(log->frameGeometry().height())
                                .arg(screen.width()).arg(screen.height())));
        window_.reset();
        QVERIFY(!log);
    }
};

QTEST_MAIN(Log_Window_Place_Test)
#include "log_window_place_test.moc"
