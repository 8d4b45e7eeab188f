// The title bar Skyloom draws on Wayland: which buttons each window gets,
// and which part of the frame a point is in, checked without a compositor.
#include <QTest>
#include <QWindow>
#include <memory>
#include <vector>

#include "tests/support/window_fixture.h"
#include "ui/platform/wayland_decoration/title_bar_layout.h"

using namespace skyloom;
using namespace skyloom::title_bar;

// Checks four functions of the title bar layout: Buttons_For, Part_At, Button_Rect and Title_Rect.
// Two tests are tables, where a slot ending in _data fills the rows and the slot of the same name
// without it runs once for each row. The metatype declarations let the layout's types travel
// through the table columns, and the toString specialisations spell them out when a comparison
// fails. Another test feeds the flags and size limits of the fixture's own windows to Buttons_For,
// and the last one checks the geometry for every combination of buttons.
Q_DECLARE_METATYPE(skyloom::title_bar::Buttons)
Q_DECLARE_METATYPE(skyloom::title_bar::Hit)
Q_DECLARE_METATYPE(Qt::WindowFlags)

namespace QTest {
template <>
char* toString(const Buttons& buttons)
{
    // QTest frees the returned text with delete[], so it has to come from qstrdup, which allocates
    // with new[].
    return qstrdup(QByteArray("{close ") + (buttons.close ? "yes" : "no") + ", maximise " +
                   (buttons.maximise ? "yes" : "no") + ", minimise " + (buttons.minimise ? "yes" : "no") + "}");
}
template <>
char* toString(const Hit& hit)
{
    // Indexed by the numeric value of Part, so the names must stay in the enum's order, and a new
    // part needs an entry here or the lookup runs past the end.
    static const char* const names[] = {"Client", "Title", "Close", "Maximise", "Minimise", "Edge"};
    // The edges are printed as a hexadecimal mask of Qt::Edge bits: bottom (8) and right (4)
    // together give "edges c".
    return qstrdup(QByteArray(names[static_cast<int>(hit.part)]) + " edges " +
                   QByteArray::number(hit.edges.toInt(), 16));
}
} // namespace QTest

namespace {

// Passed as both minimum and maximum, which leaves the window no room to resize.
constexpr QSize Fixed{400, 300};
constexpr QSize Any_Minimum{0, 0};
constexpr QSize Any_Maximum{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
// CustomizeWindowHint turns off the default title bar hints, so rows built on this get only the
// buttons whose hints they add.
constexpr Qt::WindowFlags Customized = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;

constexpr Buttons Close_Only{.close = true};
constexpr Buttons Close_Minimise{.close = true, .minimise = true};
constexpr Buttons All_Three{.close = true, .maximise = true, .minimise = true};

// Every set of buttons a window can have.
std::vector<Buttons> Every_Button_Set()
{
    std::vector<Buttons> sets;
    // Bit 0 is close, bit 1 maximise and bit 2 minimise; bits = 5 gives close and minimise without
    // maximise.
    for (int bits = 0; bits < 8; ++bits)
        sets.push_back({.close = (bits & 1) != 0, .maximise = (bits & 2) != 0, .minimise = (bits & 4) != 0});
    return sets;
}

} // namespace

class Title_Bar_Layout_Test : public testing::Window_Fixture {
    Q_OBJECT

private slots:
    void Buttons_follow_the_flags_and_the_sizes_data()
    {
        // QFETCH finds a column by this name at run time and needs the same type, so a renamed
        // column has to be renamed in the test slot too.
        QTest::addColumn<Qt::WindowFlags>("flags");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("maximum");
        QTest::addColumn<Buttons>("expected");
        QTest::newRow("main window: fixed, minimise and close")
            << (Qt::Window | Customized | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) << Fixed << Fixed
            << Close_Minimise;
        QTest::newRow("Edit Values: fixed dialog, close") << (Qt::Dialog | Customized | Qt::WindowCloseButtonHint)
                                                           << Fixed << Fixed << Close_Only;
        // The flags ask for all three buttons, but with minimum equal to maximum the maximise
        // button is expected to go.
        QTest::newRow("maximise asked on a fixed size")
            << (Qt::Window | Customized | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) << Fixed << Fixed
            << Close_Minimise;
        // Width is pinned at 400 while height may run from 0 to 900, so maximise stays: one fixed
        // dimension is not enough to drop it.
        QTest::newRow("maximise asked, fixed in width only")
            << (Qt::Window | Customized | Qt::WindowMaximizeButtonHint) << QSize(400, 0) << QSize(400, 900)
            << Buttons{.maximise = true};
        QTest::newRow("no close asked") << (Qt::Window | Customized | Qt::WindowMinMaxButtonsHint) << Any_Minimum
                                        << Any_Maximum << Buttons{.maximise = true, .minimise = true};
        QTest::newRow("nothing asked") << (Qt::Window | Customized) << Any_Minimum << Any_Maximum << Buttons{};
        // Qt::Window alone is a Qt::WindowType, and a row's value must have exactly the column's
        // type, hence the explicit conversion.
        QTest::newRow("plain window, resizable") << Qt::WindowFlags(Qt::Window) << Any_Minimum << Any_Maximum
                                                 << All_Three;
        QTest::newRow("plain window, fixed") << Qt::WindowFlags(Qt::Window) << Fixed << Fixed << Close_Minimise;
        QTest::newRow("plain dialog, resizable") << Qt::WindowFlags(Qt::Dialog) << Any_Minimum << Any_Maximum
                                                 << Close_Only;
    }
    void Buttons_follow_the_flags_and_the_sizes()
    {
        QFETCH(Qt::WindowFlags, flags);
        QFETCH(QSize, minimum);
        QFETCH(QSize, maximum);
        QFETCH(Buttons, expected);
        QCOMPARE(Buttons_For(flags, minimum, maximum), expected);
    }

    // What the decoration reads from the two windows: their platform
    // windows' flags and size limits.
    void The_windows_get_the_buttons_of_their_borders()
    {
        // A widget has no windowHandle until its native window exists; QVERIFY leaves the test on
        // null, before the pointer is used.
        const QWindow* main = window_->windowHandle();
        QVERIFY(main);
        QCOMPARE(Buttons_For(main->flags(), main->minimumSize(), main->maximumSize()), Close_Minimise);
        Form2* edit = Open_Edit_Values();
        QVERIFY(edit);
        const QWindow* edit_window = edit->windowHandle();
        QVERIFY(edit_window);
        QCOMPARE(Buttons_For(edit_window->flags(), edit_window->minimumSize(), edit_window->maximumSize()),
                 Close_Only);
    }

    void Points_fall_in_the_parts_of_the_frame_data()
    {
        // A client area of 400 x 300: the frame is 406 x 333.
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<bool>("resizable");
        QTest::addColumn<Hit>("expected");
        const Hit title{Part::Title, {}};
        QTest::newRow("close box") << QPointF(389, 15) << Close_Only << false << Hit{Part::Close, {}};
        // Where a title bar with all three buttons has maximise and minimise.
        QTest::newRow("beside a lone close box") << QPointF(366, 15) << Close_Only << false << title;
        // The button places are 23 pixels apart, counted from the close box: 389, 366, 343.
        // Buttons pack towards the right, so minimise sits at 366 without maximise and at 343 with
        // it.
        QTest::newRow("two beside a lone close box") << QPointF(343, 15) << Close_Only << false << title;
        QTest::newRow("beside close, with minimise") << QPointF(366, 15) << Close_Minimise << false
                                                     << Hit{Part::Minimise, {}};
        QTest::newRow("beside close, all three") << QPointF(366, 15) << All_Three << false << Hit{Part::Maximise, {}};
        QTest::newRow("two beside close, all three")
            << QPointF(343, 15) << All_Three << false << Hit{Part::Minimise, {}};
        QTest::newRow("between two buttons") << QPointF(377, 15) << All_Three << false << title;
        QTest::newRow("title") << QPointF(100, 15) << All_Three << false << title;
        // Hit{} is the expected answer both inside the client area and outside the frame.
        QTest::newRow("client area") << QPointF(100, 100) << All_Three << true << Hit{};
        QTest::newRow("first row of the client area") << QPointF(100, 30) << All_Three << true << Hit{};
        // Height 15 would be in the title bar, but x = 500 is beyond the frame's 406 pixels.
        QTest::newRow("outside the frame") << QPointF(500, 15) << All_Three << true << Hit{};
        QTest::newRow("left border, fixed") << QPointF(1, 100) << All_Three << false << Hit{};
        // With no resizing, the top border counts as title, whereas the left border above gives
        // Hit{}.
        QTest::newRow("top border, fixed") << QPointF(100, 1) << All_Three << false << title;
        QTest::newRow("left border, resizable") << QPointF(1, 100) << All_Three << true << Hit{Part::Edge, Qt::LeftEdge};
        QTest::newRow("right border, resizable") << QPointF(404, 100) << All_Three << true
                                                 << Hit{Part::Edge, Qt::RightEdge};
        QTest::newRow("top border, resizable") << QPointF(100, 1) << All_Three << true << Hit{Part::Edge, Qt::TopEdge};
        // The last pixel of a 406 x 333 frame, where two edges must be reported together.
        QTest::newRow("bottom right corner, resizable")
            << QPointF(405, 332) << All_Three << true << Hit{Part::Edge, Qt::BottomEdge | Qt::RightEdge};
        QTest::newRow("top left corner, resizable")
            << QPointF(0, 0) << All_Three << true << Hit{Part::Edge, Qt::TopEdge | Qt::LeftEdge};
    }
    void Points_fall_in_the_parts_of_the_frame()
    {
        QFETCH(QPointF, point);
        QFETCH(Buttons, buttons);
        QFETCH(bool, resizable);
        QFETCH(Hit, expected);
        // The frame follows Frame_Margins, but the points in the table are plain numbers and need
        // revising if the margins change.
        const QSize frame = QSize(400, 300).grownBy(Frame_Margins);
        QCOMPARE(Part_At(point, frame, buttons, resizable), expected);
    }

    // For every set of buttons: each button the window has is a square in
    // the title bar, clear of the others and of the title, and is what a
    // click on it hits; a button it lacks has no place.
    void Buttons_stand_apart_in_the_title_bar()
    {
        const int width = 406;
        const QSize frame(width, 333);
        for (const Buttons& buttons : Every_Button_Set()) {
            // Owns the qstrdup buffer, so it is freed even when a failing QVERIFY2 returns early.
            // The text tells which set failed, as this loop has no row names.
            const std::unique_ptr<char[]> named(QTest::toString(buttons));
            const char* const set = named.get();
            const QRect title = Title_Rect(buttons, width);
            // QRect::bottom() is the last row inside the rectangle, so it must be strictly less
            // than the margin.
            QVERIFY2(title.width() > 0 && title.top() >= 0 && title.bottom() < Frame_Margins.top(), set);
            std::vector<QRect> placed;
            for (const auto& [part, present] : {std::pair{Part::Close, buttons.close},
                                                std::pair{Part::Maximise, buttons.maximise},
                                                std::pair{Part::Minimise, buttons.minimise}}) {
                const QRect rect = Button_Rect(part, buttons, width);
                if (!present) {
                    QVERIFY2(rect.isEmpty(), set);
                    // An absent button skips the remaining checks and never enters placed.
                    continue;
                }
                QVERIFY2(rect.width() == rect.height() && rect.width() > 0, set);
                QVERIFY2(QRect(0, 0, width, Frame_Margins.top()).contains(rect), set);
                QVERIFY2(!rect.intersects(title), set);
                // Comparing with the buttons placed earlier covers each pair once.
                for (const QRect& other : placed) QVERIFY2(!rect.intersects(other), set);
                placed.push_back(rect);
                // QRectF gives the exact middle, where QRect would round to a whole pixel.
                // Resizable is true, so the button must win over any resize edge. The parentheses
                // around Hit keep the macro from splitting at its comma.
                QCOMPARE(Part_At(QRectF(rect).center(), frame, buttons, true), (Hit{part, {}}));
            }
        }
    }
};

// Supplies main(). The moc output is included after it because the Q_OBJECT class is defined in
// this .cpp rather than in a header.
QTEST_MAIN(Title_Bar_Layout_Test)
#include "title_bar_layout_test.moc"
