// The title bar Skyloom draws on Wayland: which buttons each window gets,
// where the desktop's layout puts them, which part of the frame a point is
// in, where the title goes and the bar's colours, checked without a
// compositor.
#include <QApplication>
#include <QStyle>
#include <QTest>
#include <QWindow>
#include <memory>
#include <vector>

#include "tests/support/contrast.h"
#include "tests/support/window_fixture.h"
#include "ui/platform/appearance.h"
#include "ui/platform/wayland_decoration/title_bar_layout.h"

using namespace skyloom;
using namespace skyloom::title_bar;

// Feeds the title bar functions hand-worked inputs and compares their results, following the path
// a real window takes: flags and size limits become a set of buttons, the buttons and a layout
// string become an arrangement, and the arrangement with a frame size gives rectangles, the
// title's place and the part under a point. Colours, the rounded outline and the font are checked
// on their own. Most tests come in pairs: Qt Test calls the slot ending in _data first to fill a
// table, then runs its partner once per row. The declared metatypes let the tables hold the title
// bar's own types, and the toString specialisations spell those types out when a comparison fails.
Q_DECLARE_METATYPE(skyloom::title_bar::Buttons)
Q_DECLARE_METATYPE(skyloom::title_bar::Hit)
Q_DECLARE_METATYPE(Qt::WindowFlags)
Q_DECLARE_METATYPE(skyloom::title_bar::Arrangement)

namespace QTest {
// QCOMPARE finds these specialisations by type and prints their text for the actual and expected
// values when they differ. The caller owns the returned text and frees it with delete[], so it has
// to be a fresh qstrdup copy and not a pointer into a temporary QByteArray.
template <>
char* toString(const Buttons& buttons)
{
    return qstrdup(QByteArray("{close ") + (buttons.close ? "yes" : "no") + ", maximise " +
                   (buttons.maximise ? "yes" : "no") + ", minimise " + (buttons.minimise ? "yes" : "no") + "}");
}
const char* Name_Of(Part part)
{
    // Indexed by the enum's numeric value, so the names must stand in the order Part declares its
    // values. A new part needs its name here at the same position, or failures name the wrong part
    // or read past the array.
    static const char* const names[] = {"Client", "Title", "Close", "Maximise", "Minimise", "Edge"};
    return names[static_cast<int>(part)];
}
template <>
char* toString(const Hit& hit)
{
    // The edges are printed as the hexadecimal value of the Qt::Edges flags: top 1, left 2, right
    // 4, bottom 8. The bottom right corner therefore reads "Edge edges c".
    return qstrdup(QByteArray(Name_Of(hit.part)) + " edges " + QByteArray::number(hit.edges.toInt(), 16));
}
template <>
char* toString(const Arrangement& arrangement)
{
    // Written like a layout string, with a colon between the sides: Close at the left and two at
    // the right give "Close : Minimise Maximise", and an empty arrangement gives just ":".
    QByteArray text;
    for (const Part part : arrangement.left) text += QByteArray(Name_Of(part)) + ' ';
    text += ':';
    for (const Part part : arrangement.right) text += ' ' + QByteArray(Name_Of(part));
    return qstrdup(text);
}
} // namespace QTest

namespace {

// Passed as both minimum and maximum, which is how a window that can't be resized shows itself to
// Buttons_For.
constexpr QSize Fixed{400, 300};
constexpr QSize Any_Minimum{0, 0};
// QWIDGETSIZE_MAX is the maximum Qt gives a widget that has no limit set, so together with
// Any_Minimum it stands for a freely resizable window.
constexpr QSize Any_Maximum{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
// CustomizeWindowHint turns off the default title bar hints, so a window with these flags gets
// just the buttons whose hints are added to them. None of the three flags asks for a button.
constexpr Qt::WindowFlags Customized = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;

constexpr Buttons Close_Only{.close = true};
constexpr Buttons Close_Minimise{.close = true, .minimise = true};
constexpr Buttons All_Three{.close = true, .maximise = true, .minimise = true};

// Every set of buttons a window can have.
std::vector<Buttons> Every_Button_Set()
{
    std::vector<Buttons> sets;
    // Counts through the eight combinations of three bits: 1 is close, 2 maximise, 4 minimise. For
    // example, 5 gives close and minimise, and 0 the window with no buttons.
    for (int bits = 0; bits < 8; ++bits)
        sets.push_back({.close = (bits & 1) != 0, .maximise = (bits & 2) != 0, .minimise = (bits & 4) != 0});
    return sets;
}

} // namespace

class Title_Bar_Layout_Test : public testing::Window_Fixture {
    Q_OBJECT

private slots:
    // A button needs its flag, and maximise also needs room to grow. Rows stream their values in
    // the order of the columns, and the types must match: a lone Qt::Window is wrapped in
    // Qt::WindowFlags below because the bare enum value is a different type.
    void Buttons_follow_the_flags_and_the_sizes_data()
    {
        QTest::addColumn<Qt::WindowFlags>("flags");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("maximum");
        QTest::addColumn<Buttons>("expected");
        QTest::newRow("main window: fixed, minimise and close")
            << (Qt::Window | Customized | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) << Fixed << Fixed
            << Close_Minimise;
        QTest::newRow("Edit Values: fixed dialog, close") << (Qt::Dialog | Customized | Qt::WindowCloseButtonHint)
                                                           << Fixed << Fixed << Close_Only;
        // The flag asks for both minimise and maximise, but a window whose minimum equals its
        // maximum has nothing to grow into, so maximise is dropped and minimise stays.
        QTest::newRow("maximise asked on a fixed size")
            << (Qt::Window | Customized | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) << Fixed << Fixed
            << Close_Minimise;
        // The width is held at 400 while the height may go from 0 to 900. One free direction is
        // enough to keep the maximise button.
        QTest::newRow("maximise asked, fixed in width only")
            << (Qt::Window | Customized | Qt::WindowMaximizeButtonHint) << QSize(400, 0) << QSize(400, 900)
            << Buttons{.maximise = true};
        QTest::newRow("no close asked") << (Qt::Window | Customized | Qt::WindowMinMaxButtonsHint) << Any_Minimum
                                        << Any_Maximum << Buttons{.maximise = true, .minimise = true};
        QTest::newRow("nothing asked") << (Qt::Window | Customized) << Any_Minimum << Any_Maximum << Buttons{};
        // Without CustomizeWindowHint no button is asked for by name, so the defaults for the kind
        // of window apply: all three for a plain window, close alone for a dialog. The fixed size
        // still takes maximise away in the next row.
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
        // windowHandle() is null until the widget has a platform window. QVERIFY returns from the
        // test on failure, so the checks here and below also keep a null pointer from being
        // dereferenced.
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

    // The desktop's layout, with the buttons the window has.
    void Buttons_stand_where_the_layout_puts_them_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<Arrangement>("expected");
        using enum Part;
        // The main window has a minimise button, but this layout doesn't name one, so it is left
        // out. A button is placed when the window has it and the layout names it; the row about a
        // lacked button shows the other half of the rule.
        QTest::newRow("GNOME's default, main window") << "appmenu:close" << Close_Minimise << Arrangement{{}, {Close}};
        QTest::newRow("GNOME's default, Edit Values") << "appmenu:close" << Close_Only << Arrangement{{}, {Close}};
        QTest::newRow("all at the right, main window")
            << ":minimize,maximize,close" << Close_Minimise << Arrangement{{}, {Minimise, Close}};
        QTest::newRow("all at the right, resizable")
            << ":minimize,maximize,close" << All_Three << Arrangement{{}, {Minimise, Maximise, Close}};
        // Within a side the order is the layout's, read from left to right, on the left side as
        // well as on the right. Close first here means close is nearest the window's left edge.
        QTest::newRow("at the left, in the layout's order")
            << "close,maximize,minimize:" << All_Three << Arrangement{{Close, Maximise, Minimise}, {}};
        QTest::newRow("both sides") << "close:minimize,maximize" << All_Three
                                    << Arrangement{{Close}, {Minimise, Maximise}};
        QTest::newRow("a lacked button is not offered")
            << "close:minimize,maximize" << Close_Only << Arrangement{{Close}, {}};
        QTest::newRow("spacers, icons and menus take no place")
            << "icon,appmenu:spacer,minimize,spacer,close" << Close_Minimise << Arrangement{{}, {Minimise, Close}};
        // The first mention wins, even across the colon: close goes to the left and its second
        // mention at the right is passed over, which leaves minimise alone there. A part must not
        // appear twice, since Button_Rect gives one rectangle for a part.
        QTest::newRow("a name given twice stands first") << "close:close,minimize" << Close_Minimise
                                                         << Arrangement{{Close}, {Minimise}};
        QTest::newRow("no colon: all at the left") << "minimize,close" << Close_Minimise
                                                   << Arrangement{{Minimise, Close}, {}};
        QTest::newRow("spaces around names") << " : minimize , close " << Close_Minimise
                                             << Arrangement{{}, {Minimise, Close}};
        QTest::newRow("no buttons at all") << ":" << All_Three << Arrangement{};
        QTest::newRow("a window with none") << "appmenu:minimize,maximize,close" << Buttons{} << Arrangement{};
    }
    void Buttons_stand_where_the_layout_puts_them()
    {
        QFETCH(QString, layout);
        QFETCH(Buttons, buttons);
        QFETCH(Arrangement, expected);
        QCOMPARE(Arrange(layout, buttons), expected);
    }

    // The desktop's name is a colon-separated list, and an entry has to equal GNOME in full to
    // bring GNOME's layout. "ubuntu:GNOME" holds such an entry, while "GNOME-Flashback" is one
    // longer entry and gets the general layout.
    void The_default_layout_is_the_desktops_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("expected");
        QTest::newRow("GNOME") << "GNOME" << "appmenu:close";
        QTest::newRow("GNOME among others") << "ubuntu:GNOME" << "appmenu:close";
        QTest::newRow("GNOME Classic") << "GNOME-Classic:GNOME" << "appmenu:close";
        QTest::newRow("a name that only starts so") << "GNOME-Flashback" << ":minimize,maximize,close";
        QTest::newRow("none named") << "" << ":minimize,maximize,close";
        QTest::newRow("another desktop") << "KDE" << ":minimize,maximize,close";
    }
    void The_default_layout_is_the_desktops()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, expected);
        QCOMPARE(Default_Button_Layout(desktop).toString(), expected);
    }

    void Points_fall_in_the_parts_of_the_frame_data()
    {
        // A client area of 400 x 300: the frame is 406 x 340, the buttons
        // 24-pixel squares from 6 to 30 below the top, 6 in from the edge
        // and 6 apart.
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<Arrangement>("arrangement");
        QTest::addColumn<bool>("resizable");
        QTest::addColumn<Hit>("expected");
        using enum Part;
        // The expected answer for points of the bar that no button takes, including gaps between
        // buttons and places where a button would stand in a fuller arrangement.
        const Hit title{Title, {}};
        const Arrangement close_only{{}, {Close}};
        const Arrangement close_minimise{{}, {Minimise, Close}};
        const Arrangement all_three{{}, {Minimise, Maximise, Close}};
        const Arrangement at_the_left{{Close, Minimise}, {}};
        // The rightmost button spans x from 376 to 400, which is 6 short of the 406-pixel frame,
        // so its centre is 388. The next ones are 30 further left, a 24-pixel button and a 6-pixel
        // gap, with centres at 358 and 328.
        QTest::newRow("close box") << QPointF(388, 18) << close_only << false << Hit{Close, {}};
        // Where a title bar with all three buttons has maximise and minimise.
        QTest::newRow("beside a lone close box") << QPointF(358, 18) << close_only << false << title;
        QTest::newRow("two beside a lone close box") << QPointF(328, 18) << close_only << false << title;
        QTest::newRow("beside close, with minimise") << QPointF(358, 18) << close_minimise << false
                                                     << Hit{Minimise, {}};
        QTest::newRow("beside close, all three") << QPointF(358, 18) << all_three << false << Hit{Maximise, {}};
        QTest::newRow("two beside close, all three") << QPointF(328, 18) << all_three << false << Hit{Minimise, {}};
        // The gap between the last two buttons runs from x 370 to 376. A press there belongs to
        // the title and not to the nearer button.
        QTest::newRow("between two buttons") << QPointF(373, 18) << all_three << false << title;
        // From the left the same measures are mirrored: the first button spans 6 to 30 with its
        // centre at 18, the second 36 to 60 with its centre at 48.
        QTest::newRow("close at the left") << QPointF(18, 18) << at_the_left << false << Hit{Close, {}};
        QTest::newRow("minimise beside it") << QPointF(48, 18) << at_the_left << false << Hit{Minimise, {}};
        QTest::newRow("the right end, buttons at the left") << QPointF(388, 18) << at_the_left << false << title;
        QTest::newRow("title") << QPointF(100, 18) << all_three << false << title;
        // The title bar is 37 pixels high, so row 36 is its last and row 37 is the client area's
        // first. This row and the one two below pin the boundary from both sides.
        QTest::newRow("last row of the title bar") << QPointF(100, 36) << all_three << true << title;
        QTest::newRow("client area") << QPointF(100, 100) << all_three << true << Hit{};
        QTest::newRow("first row of the client area") << QPointF(100, 37) << all_three << true << Hit{};
        // A point beyond the frame gives the same default Hit as the client area, so a caller
        // can't tell the two apart from the result.
        QTest::newRow("outside the frame") << QPointF(500, 18) << all_three << true << Hit{};
        // On a window that can't be resized the border isn't an edge to drag: the side border
        // counts as client area and the top border as title. The same two points give Edge further
        // down, where resizable is true.
        QTest::newRow("left border, fixed") << QPointF(1, 100) << all_three << false << Hit{};
        QTest::newRow("top border, fixed") << QPointF(100, 1) << all_three << false << title;
        QTest::newRow("left border, resizable") << QPointF(1, 100) << all_three << true << Hit{Edge, Qt::LeftEdge};
        QTest::newRow("right border, resizable") << QPointF(404, 100) << all_three << true
                                                 << Hit{Edge, Qt::RightEdge};
        QTest::newRow("top border, resizable") << QPointF(100, 1) << all_three << true << Hit{Edge, Qt::TopEdge};
        // Near a corner both edges are reported together, so that a drag resizes in both
        // directions.
        QTest::newRow("bottom right corner, resizable")
            << QPointF(405, 339) << all_three << true << Hit{Edge, Qt::BottomEdge | Qt::RightEdge};
        QTest::newRow("top left corner, resizable")
            << QPointF(0, 0) << all_three << true << Hit{Edge, Qt::TopEdge | Qt::LeftEdge};
    }
    void Points_fall_in_the_parts_of_the_frame()
    {
        QFETCH(QPointF, point);
        QFETCH(Arrangement, arrangement);
        QFETCH(bool, resizable);
        QFETCH(Hit, expected);
        // The margins add 3 pixels at the left, right and bottom and 37 at the top: 400 + 6 is 406
        // and 300 + 40 is 340, the frame the points in the table were worked out for.
        const QSize frame = QSize(400, 300).grownBy(Frame_Margins);
        QCOMPARE(Part_At(point, frame, arrangement, resizable), expected);
    }

    // For every set of buttons in every layout: each button the window has
    // is a square in the title bar, clear of the others and of the title's
    // room, and is what a click on it hits; a button it lacks has no place.
    void Buttons_stand_apart_in_the_title_bar()
    {
        const int width = 406;
        const QSize frame(width, 340);
        for (const QStringView layout : {u":minimize,maximize,close", u"appmenu:close", u"close,minimize,maximize:",
                                         u"maximize:close,minimize"}) {
            for (const Buttons& buttons : Every_Button_Set()) {
                // toString hands over an array made with new[], so the array form of unique_ptr is
                // needed to free it. The text goes into the label that tells which combination
                // failed.
                const std::unique_ptr<char[]> named(QTest::toString(buttons));
                const QByteArray set = layout.toLatin1() + ' ' + named.get();
                const Arrangement arrangement = Arrange(layout, buttons);
                const QRect room = Title_Room(arrangement, width);
                // QRect::bottom() is the last row inside the rectangle, not the one after it, so
                // staying strictly below the top margin means the room ends within the title bar.
                QVERIFY2(room.width() > 0 && room.top() >= 0 && room.bottom() < Frame_Margins.top(), set);
                std::vector<QRect> placed;
                for (const auto& [part, present] : {std::pair{Part::Close, buttons.close},
                                                    std::pair{Part::Maximise, buttons.maximise},
                                                    std::pair{Part::Minimise, buttons.minimise}}) {
                    const QRect rect = Button_Rect(part, arrangement, width);
                    // Works out independently of Arrange whether the layout names the button. The
                    // layout strings spell "maximize" and "minimize" with a z, unlike the parts. A
                    // plain substring search is enough because none of the three names contains
                    // another.
                    const bool in_layout = layout.contains(part == Part::Close      ? u"close"
                                                           : part == Part::Maximise ? u"maximize"
                                                                                    : u"minimize");
                    // An empty rectangle is how Button_Rect says that a part has no place, whether
                    // the window lacks the button or the layout leaves it out.
                    if (!present || !in_layout) {
                        QVERIFY2(rect.isEmpty(), set);
                        continue;
                    }
                    QVERIFY2(rect.width() == rect.height() && rect.width() > 0, set);
                    QVERIFY2(QRect(0, 0, width, Frame_Margins.top()).contains(rect), set);
                    QVERIFY2(!rect.intersects(room), set);
                    // Comparing with the buttons placed so far covers every pair, because each
                    // button joins the list after its own check.
                    for (const QRect& other : placed) QVERIFY2(!rect.intersects(other), set);
                    placed.push_back(rect);
                    // Asked with resizable on, so the check also shows that the resize edges don't
                    // reach a button's centre. QRectF gives the exact centre, such as 388 for a
                    // button from 376 to 400, where QRect::center() would round. The extra
                    // parentheses keep the comma inside the braces from splitting the macro's
                    // arguments.
                    QCOMPARE(Part_At(QRectF(rect).center(), frame, arrangement, true), (Hit{part, {}}));
                }
            }
        }
    }

    // The title is centred on the whole bar, as GNOME centres it, whatever
    // the buttons on either side, until they crowd it; a title too long
    // for the room fills the room and no more.
    void The_title_is_centred_on_the_bar_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("text_width");
        QTest::addColumn<int>("expected_left");
        QTest::addColumn<int>("expected_width");
        // A 406-pixel frame: the room ends 12 pixels short of the buttons,
        // or of the border where there are none.
        QTest::newRow("close alone") << "appmenu:close" << 100 << 153 << 100;
        QTest::newRow("three at the right") << ":minimize,maximize,close" << 100 << 153 << 100;
        QTest::newRow("no buttons") << ":" << 100 << 153 << 100;
        // Centred, the title would run from 63 to 343. The leftmost button starts at 316, so the
        // room ends at 304, and the title slides left to 304 - 280 = 24 without being shortened.
        QTest::newRow("pushed left by three at the right") << ":minimize,maximize,close" << 280 << 24 << 280;
        // The buttons end at 90, so the room starts at 102. The centred position of 63 lies before
        // that, and the title moves right to 102, ending at 382, still inside the room's end at
        // 391.
        QTest::newRow("pushed right by three at the left") << "minimize,maximize,close:" << 280 << 102 << 280;
        // The room runs from 15, which is the 3-pixel border plus 12, to 304. That makes 289
        // pixels, and the 500-pixel title is cut to them.
        QTest::newRow("longer than the room") << ":minimize,maximize,close" << 500 << 15 << 289;
    }
    void The_title_is_centred_on_the_bar()
    {
        QFETCH(QString, layout);
        QFETCH(int, text_width);
        QFETCH(int, expected_left);
        QFETCH(int, expected_width);
        // The window is given all three buttons in every row, so the layout string alone decides
        // how many stand in the bar.
        const Arrangement arrangement = Arrange(layout, All_Three);
        const QRect title = Title_Rect(text_width, arrangement, 406);
        QCOMPARE(title.left(), expected_left);
        QCOMPARE(title.width(), expected_width);
        QVERIFY(Title_Room(arrangement, 406).contains(title));
    }

    // The title bar: never the accent colour, the title legible on the
    // bar, active and inactive told apart.
    void Title_bar_colours_are_neutral_and_legible_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << QApplication::style()->standardPalette();
        QTest::newRow("dark") << Dark_Palette();
    }
    void Title_bar_colours_are_neutral_and_legible()
    {
        QFETCH(QPalette, palette);
        const title_bar::Colours active = title_bar::Colours_For(palette, true);
        const title_bar::Colours inactive = title_bar::Colours_For(palette, false);
        for (const auto& [state, colours] : {std::pair{"active", active}, std::pair{"inactive", inactive}}) {
            QVERIFY2(colours.bar != palette.color(QPalette::Active, QPalette::Highlight), state);
            // Equal saturation means the bar is no more colourful than the window's background: a
            // grey palette gives a grey bar, and a tinted one keeps its degree of tint.
            QVERIFY2(colours.bar.hslSaturation() == palette.color(QPalette::Window).hslSaturation(), state);
            // Holds for the inactive bar too, so its title may be dimmed no further than this
            // contrast allows.
            QVERIFY2(testing::Contrast(colours.ink, colours.bar) >= 4.5, state);
            // The outline and the line under the bar are darker than the
            // bar, in the dark scheme too.
            QVERIFY2(colours.line.lightness() < colours.bar.lightness(), state);
            // The line also has to stand out against the window's own colour, which need not be as
            // light or as dark as the bar.
            QVERIFY2(colours.line.lightness() < palette.color(QPalette::Window).lightness(), state);
        }
        QVERIFY(active.bar != inactive.bar);
        // The line fades along with the bar when the window loses focus, but by the checks above
        // it must still stay darker than the inactive bar.
        QVERIFY(inactive.line.lightness() > active.line.lightness());
    }

    // The frame's top corners are round and left clear; the bottom ones
    // are square, and the rest of the edge is the frame's.
    void The_frame_has_round_top_corners_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        // The last column and row of the 406 by 300 frame tested below. Both must change with that
        // size, or the corner rows test the wrong points.
        const double right = 405, bottom = 299;
        QTest::newRow("top-left corner pixel") << QPointF(0.5, 0.5) << false;
        QTest::newRow("top-right corner pixel") << QPointF(right + 0.5, 0.5) << false;
        // Depends on Corner_Radius: for a circular arc of radius r this point is inside while (r -
        // 3.5) × √2 is below r, so up to a radius of nearly 12. A larger radius needs another
        // point here.
        QTest::newRow("just inside the top-left arc") << QPointF(3.5, 3.5) << true;
        QTest::newRow("the top edge past the arc") << QPointF(Corner_Radius + 1.0, 1.0) << true;
        QTest::newRow("the left edge below the arc") << QPointF(1.0, Corner_Radius + 1.0) << true;
        QTest::newRow("bottom-left corner pixel") << QPointF(1.0, bottom) << true;
        QTest::newRow("bottom-right corner pixel") << QPointF(right, bottom) << true;
        QTest::newRow("beyond the frame") << QPointF(right + 2.0, 100.0) << false;
    }
    void The_frame_has_round_top_corners()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, inside);
        QCOMPARE(Frame_Outline(QSize(406, 300)).contains(point), inside);
    }

    void The_title_is_written_in_the_desktops_font_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("pixels");
        // QFont keeps its size either in points or in pixels and reports -1 for the one not set,
        // which is why each row expects -1 in one of the last two columns.
        QTest::newRow("GNOME's default") << "Cantarell 11" << "Cantarell" << 11.0 << -1;
        QTest::newRow("a family of two words") << "Noto Sans 10" << "Noto Sans" << 10.0 << -1;
        // The style words between family and size are removed from the family and otherwise
        // ignored: the font is still bold and not italic, as the checks at the end demand of every
        // row.
        QTest::newRow("style words dropped") << "DejaVu Sans Semi-Bold Italic 9.5" << "DejaVu Sans" << 9.5 << -1;
        QTest::newRow("the first of a list") << "Ubuntu, Noto Sans 12" << "Ubuntu" << 12.0 << -1;
        QTest::newRow("in pixels") << "Cantarell 15px" << "Cantarell" << -1.0 << 15;
        QTest::newRow("no size") << "Cantarell" << "Cantarell" << 11.0 << -1;
        // The last number alone is the size; an earlier one stays part of the family's name.
        // Taking the first number found would give "Source Han Sans" at 2 points.
        QTest::newRow("a number in the family") << "Source Han Sans 2 10" << "Source Han Sans 2" << 10.0 << -1;
        QTest::newRow("nothing") << "" << "Sans" << 11.0 << -1;
    }
    void The_title_is_written_in_the_desktops_font()
    {
        QFETCH(QString, description);
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(int, pixels);
        const QFont font = Title_Font(description);
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pointSizeF(), points);
        QCOMPARE(font.pixelSize(), pixels);
        QVERIFY(font.bold());
        QVERIFY(!font.italic());
    }
};

// Makes the application object before running the slots, which the fixture's windows and
// QApplication::style() need. The moc file is included after it because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(Title_Bar_Layout_Test)
#include "title_bar_layout_test.moc"
