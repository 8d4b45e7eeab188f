// How the windows look: their borders and sizes, where the controls stand
// (a few anchors, and what every control must keep to: none covers another,
// boxes stand under their headings and beside their captions, the grid is
// even), the faces they use, that every caption fits its control, and where
// the lines and frames are drawn. CTest runs it once per screen scale factor.
#include <QBackingStore>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <array>
#include <cstdlib>
#include <memory>
#include <set>
#include <span>

#include "model/state.h"
#include "model/tables.h"
#include "tests/support/layout_geometry.h"
#include "tests/support/ui_test_support.h"
#include "tests/support/window_fixture.h"
#include "ui/caption_fit.h"
#include "ui/edit_window.h"
#include "ui/fonts.h"
#include "ui/main_window.h"

using namespace skyloom;
using namespace skyloom::testing;

namespace {

const std::set<QString> Bold_In_Main_Window = {
    "Command1", "Command3", "Command4", "Command5", "Command6", "Label1",  "Label2",
    "Label3",   "Label4",   "Day",      "Temperature", "Precipitation", "Wind", "Label9",
    "Label14",  "Label15",  "Label16",  "Label5",   "Label17"};
const std::set<QString> Bold_In_Edit_Window = {"Command1", "Command2", "Command3"};

// The two blocks of the Edit Values grid: the name of their caption array
// and the table rows they show.
const std::pair<const char*, std::span<const Row_Names>> Grid_Blocks[] = {{"Label1", Terrain_Names},
                                                                          {"Label2", Season_Names}};
const std::array<const char*, 3> Box_Suffixes = {"_Temp_Val", "_Precip_Val", "_Wind_Val"};

// The factor the run asked Qt to scale the screen by; 1 without one.
qreal Requested_Scale()
{
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? factor : 1.0;
}

// A widget as drawn, in device pixels, read at device-independent places.
// A place stands for the device pixel under its middle, so that a line one
// pixel high is read on its own row and not on its neighbours' at 1.5.
class Drawn {
public:
    explicit Drawn(QWidget& widget)
        : image_(widget.grab().toImage()),
          scale_(image_.devicePixelRatio()),
          background_(qGray(widget.palette().color(QPalette::Window).rgb()))
    {
    }

    int Gray(int x, int y) const
    {
        return qGray(image_.pixel(static_cast<int>((x + 0.5) * scale_), static_cast<int>((y + 0.5) * scale_)));
    }
    // Markedly darker than the window's background: a line or a border.
    bool Dark(int x, int y) const { return Gray(x, y) < background_ - 40; }
    // The window's background and nothing drawn over it.
    bool Blank(int x, int y) const { return std::abs(Gray(x, y) - background_) <= 8; }

private:
    QImage image_;
    qreal scale_;
    int background_;
};

QString At(int x, int y) { return QStringLiteral("%1, %2").arg(x).arg(y); }

// The controls whose texts a window draws.
QList<QWidget*> Texted_Controls(const QWidget& window)
{
    QList<QWidget*> controls;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child) ||
            qobject_cast<QLineEdit*>(child) || qobject_cast<QGroupBox*>(child)) {
            controls << child;
        }
    }
    return controls;
}

// The width of a text as the control lays it out: unrounded, by the metrics
// of its font on the control at the screen's scale.
qreal Text_Width(const QWidget& control, const QString& text)
{
    return QFontMetricsF(control.font(), &control).horizontalAdvance(text);
}

// Whether the caption fits inside the room its control gives its text, by
// the metrics of the font the control uses: the rule the face choice
// decides by.
QString Clipping(QWidget* control)
{
    QString text;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        text = button->text();
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        text = frame->title();
    }
    if (text.isEmpty()) return {};
    const QFontMetricsF metrics(control->font(), control);
    const QRect room = Caption_Room(*control);
    if (Caption_Fits(metrics, text, room.size())) return {};
    return QStringLiteral("\"%1\" needs %2 x %3, has %4 x %5")
        .arg(text)
        .arg(metrics.horizontalAdvance(text))
        .arg(metrics.height())
        .arg(room.width())
        .arg(room.height());
}

} // namespace

class Layout_Test : public Window_Fixture {
    Q_OBJECT

private:
    // The rows of a test that runs once for each window.
    static void Both_Windows()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << "Form1";
        QTest::newRow("edit window") << "Form2";
    }
    // The main window, or the Edit Values window opened from it; the
    // caller waits for it to be drawn.
    QWidget* Window(const QString& which)
    {
        if (which == "Form1") return window_.get();
        return Open_Edit_Values();
    }

private slots:

    void Main_window_is_fixed_with_minimise_and_close()
    {
        QCOMPARE(window_->size(), QSize(489, 352));
        QCOMPARE(window_->minimumSize(), window_->size());
        QCOMPARE(window_->maximumSize(), window_->size());
        QCOMPARE(window_->pos(), QPoint(80, 105));
        const Qt::WindowFlags flags = window_->windowFlags();
        QCOMPARE(window_->windowType(), Qt::Window);
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    }

    void Edit_window_is_a_fixed_dialog_tied_to_the_main_window()
    {
        Form2* edit = Open_Edit_Values();
        QVERIFY(edit);
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        QCOMPARE(edit->size(), QSize(486, 323));
        QCOMPARE(edit->minimumSize(), edit->size());
        QCOMPARE(edit->maximumSize(), edit->size());
        QCOMPARE(edit->pos(), QPoint(88, 129));
        const Qt::WindowFlags flags = edit->windowFlags();
        QCOMPARE(edit->windowType(), Qt::Dialog);
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(edit->parentWidget(), nullptr);
        QCOMPARE(edit->windowHandle()->transientParent(), window_->windowHandle());
    }

    // The client areas keep their size in device-independent pixels at
    // every factor, and are drawn in factor times as many device pixels.
    void Windows_scale_evenly_by_the_screen_factor_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("size");
        QTest::newRow("main window") << "Form1" << QSize(489, 352);
        QTest::newRow("edit window") << "Form2" << QSize(486, 323);
    }
    void Windows_scale_evenly_by_the_screen_factor()
    {
        QFETCH(QString, window);
        QFETCH(QSize, size);
        QWidget* shown = Window(window);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const qreal factor = Requested_Scale();
        QCOMPARE(shown->size(), size);
        QCOMPARE(shown->devicePixelRatioF(), factor);
        QCOMPARE(shown->windowHandle()->devicePixelRatio(), factor);
        const QSize device_size = (QSizeF(size) * factor).toSize();
        const QPaintDevice* backing = shown->backingStore()->paintDevice();
        QVERIFY(backing);
        QCOMPARE(QSize(backing->width(), backing->height()), device_size);
        const QImage picture = shown->grab().toImage();
        QCOMPARE(picture.devicePixelRatio(), factor);
        QCOMPARE(picture.size(), device_size);
    }

    void Controls_stand_where_the_layout_puts_them_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("pixels");
        // Twips divided by 15, relative to the window or to the frame.
        QTest::newRow("Frame1") << "Form1" << "Frame1" << "Form1" << QRect(8, 8, 241, 265);
        QTest::newRow("Frame2") << "Form1" << "Frame2" << "Form1" << QRect(256, 8, 225, 185);
        QTest::newRow("Option1") << "Form1" << "Option1" << "Frame1" << QRect(8, 16, 121, 17);
        QTest::newRow("Option10") << "Form1" << "Option10" << "Frame1" << QRect(8, 208, 129, 17);
        QTest::newRow("Option22") << "Form1" << "Option22" << "Frame2" << QRect(8, 160, 129, 17);
        QTest::newRow("Label4") << "Form1" << "Label4" << "Frame1" << QRect(136, 224, 97, 17);
        QTest::newRow("Command1") << "Form1" << "Command1" << "Form1" << QRect(256, 200, 113, 25);
        QTest::newRow("Command4") << "Form1" << "Command4" << "Form1" << QRect(256, 248, 225, 25);
        QTest::newRow("Temperature") << "Form1" << "Temperature" << "Form1" << QRect(8, 296, 73, 17);
        QTest::newRow("Wind_Val") << "Form1" << "Wind_Val" << "Form1" << QRect(88, 328, 81, 17);
        QTest::newRow("Label15") << "Form1" << "Label15" << "Form1" << QRect(216, 328, 33, 17);
        QTest::newRow("Temp_SV") << "Form1" << "Temp_SV" << "Form1" << QRect(256, 296, 81, 19);
        QTest::newRow("Precip_Mod") << "Form1" << "Precip_Mod" << "Form1" << QRect(344, 312, 57, 17);
        QTest::newRow("Wind_CV") << "Form1" << "Wind_CV" << "Form1" << QRect(400, 328, 81, 19);
        // The grid's corners: with its even spacing they place every row
        // caption and box of both blocks.
        QTest::newRow("Label1_0") << "Form2" << "Label1_0" << "Form2" << QRect(8, 32, 89, 17);
        QTest::newRow("High_Mtn_Temp_Val") << "Form2" << "High_Mtn_Temp_Val" << "Form2" << QRect(88, 32, 41, 19);
        QTest::newRow("Dp_Water_Wind_Val") << "Form2" << "Dp_Water_Wind_Val" << "Form2" << QRect(184, 248, 41, 19);
        QTest::newRow("Winter1_Temp_Val") << "Form2" << "Winter1_Temp_Val" << "Form2" << QRect(344, 32, 41, 19);
        QTest::newRow("Label2_11") << "Form2" << "Label2_11" << "Form2" << QRect(256, 296, 49, 17);
        QTest::newRow("Fall3_Wind_Val") << "Form2" << "Fall3_Wind_Val" << "Form2" << QRect(440, 296, 41, 19);
        QTest::newRow("Label3_0") << "Form2" << "Label3_0" << "Form2" << QRect(88, 8, 41, 17);
        QTest::newRow("Label5_1") << "Form2" << "Label5_1" << "Form2" << QRect(440, 8, 49, 17);
        QTest::newRow("Label1_8") << "Form2" << "Label1_8" << "Form2" << QRect(8, 224, 81, 17);
        QTest::newRow("Label2_9") << "Form2" << "Label2_9" << "Form2" << QRect(256, 248, 41, 17);
        QTest::newRow("Command2") << "Form2" << "Command2" << "Form2" << QRect(88, 288, 73, 25);
        QTest::newRow("Command3") << "Form2" << "Command3" << "Form2" << QRect(168, 288, 73, 25);
    }
    void Controls_stand_where_the_layout_puts_them()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, pixels);
        const QWidget* shown = Window(window);
        QVERIFY(shown);
        const QWidget& control = Control_In(*shown, name);
        QCOMPARE(control.parentWidget()->objectName(), parent);
        QCOMPARE(control.geometry(), pixels);
    }

    void Labels_align_as_the_read_out_needs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("alignment");
        QTest::newRow("Day") << "Day" << int(Qt::AlignRight);
        QTest::newRow("Temperature") << "Temperature" << int(Qt::AlignRight);
        QTest::newRow("Precipitation") << "Precipitation" << int(Qt::AlignRight);
        QTest::newRow("Wind") << "Wind" << int(Qt::AlignRight);
        QTest::newRow("Temp_Mod") << "Temp_Mod" << int(Qt::AlignHCenter);
        QTest::newRow("Precip_Mod") << "Precip_Mod" << int(Qt::AlignHCenter);
        QTest::newRow("Wind_Mod") << "Wind_Mod" << int(Qt::AlignHCenter);
        QTest::newRow("Day_Val") << "Day_Val" << int(Qt::AlignLeft);
        QTest::newRow("Label15") << "Label15" << int(Qt::AlignLeft);
    }
    void Labels_align_as_the_read_out_needs()
    {
        QFETCH(QString, name);
        QFETCH(int, alignment);
        QCOMPARE(int(Control<QLabel>(name).alignment() & Qt::AlignHorizontal_Mask), alignment);
    }

    // No control covers what another shows. Neighbours may share a pixel's
    // width, as the buttons do where they meet and as the options, captions
    // and read-outs 255 twips high do on their rows 240 twips apart; the
    // read-out's boxes stack by their borders.
    void No_control_covers_another_data() { Both_Windows(); }
    void No_control_covers_another()
    {
        QFETCH(QString, window);
        const QWidget* shown = Window(window);
        QVERIFY(shown);
        for (const QList<QWidget*>& siblings : Sibling_Groups(*shown)) {
            for (qsizetype i = 0; i < siblings.size(); ++i) {
                for (qsizetype j = i + 1; j < siblings.size(); ++j) {
                    const QRect shared = Covered(*siblings[i], *siblings[j]);
                    QVERIFY2(shared.width() <= 1 || shared.height() <= 1,
                             qPrintable(QStringLiteral("%1 and %2 share %3 x %4 pixels at %5")
                                            .arg(siblings[i]->objectName(), siblings[j]->objectName())
                                            .arg(shared.width())
                                            .arg(shared.height())
                                            .arg(At(shared.left(), shared.top()))));
                }
            }
        }
    }

    // Every box of the read-out and of the grid stands under the heading of
    // its column, and its row's caption ends before it begins.
    void Every_box_stands_under_its_heading_and_beside_its_caption_data() { Both_Windows(); }
    void Every_box_stands_under_its_heading_and_beside_its_caption()
    {
        QFETCH(QString, window);
        const QWidget* shown = Window(window);
        QVERIFY(shown);
        for (const QLineEdit* box : shown->findChildren<QLineEdit*>()) {
            const QString name = box->objectName();
            QVERIFY2(Column_Heading(*box), qPrintable(name + " stands under no column heading"));
            const QLabel* caption = Row_Caption(*box);
            QVERIFY2(caption, qPrintable(name + " has no caption on its row"));
            QVERIFY2(Clear_Area(*caption).right() < box->x(),
                     qPrintable(QStringLiteral("%1's caption \"%2\" runs to %3, into the box at %4")
                                    .arg(name, caption->text())
                                    .arg(Clear_Area(*caption).right())
                                    .arg(box->x())));
        }
    }

    // Each row of both tables has its caption, showing the row's name, and
    // its three boxes, named after the row's short name; the grid holds no
    // other box.
    void Edit_window_grid_has_a_row_for_each_table_row()
    {
        const Form2* edit = Open_Edit_Values();
        QVERIFY(edit);
        int boxes = 0;
        for (const auto& [labels, rows] : Grid_Blocks) {
            for (std::size_t row = 0; row < rows.size(); ++row) {
                const auto& label = Control_In<QLabel>(*edit, QStringLiteral("%1_%2").arg(labels).arg(row));
                QCOMPARE(label.text(), From_Model(rows[row].Name));
                for (const char* suffix : Box_Suffixes) {
                    Control_In<QLineEdit>(*edit, From_Model(rows[row].Short_Name) + suffix);
                    ++boxes;
                }
            }
        }
        QCOMPARE(edit->findChildren<QLineEdit*>().size(), boxes);
    }

    // In each block of the grid the rows step down evenly and the columns
    // step right evenly; the captions share the block's left edge, a row's
    // boxes stand level with its caption, and all boxes have one size. With
    // the corners anchored above, that places every caption and box.
    void Edit_window_grid_is_evenly_spaced()
    {
        const Form2* edit = Open_Edit_Values();
        QVERIFY(edit);
        const QSize box_size = Control_In<QLineEdit>(*edit, "High_Mtn_Temp_Val").size();
        for (const auto& [labels, rows] : Grid_Blocks) {
            const auto row_of = [&](std::size_t row) {
                const auto& caption = Control_In<QLabel>(*edit, QStringLiteral("%1_%2").arg(labels).arg(row));
                std::array<const QLineEdit*, 3> boxes{};
                for (std::size_t column = 0; column < 3; ++column) {
                    boxes[column] =
                        &Control_In<QLineEdit>(*edit, From_Model(rows[row].Short_Name) + Box_Suffixes[column]);
                }
                return std::pair{&caption, boxes};
            };
            const auto [first_caption, first_boxes] = row_of(0);
            const int row_pitch = row_of(1).first->y() - first_caption->y();
            const int column_pitch = (first_boxes[2]->x() - first_boxes[0]->x()) / 2;
            QVERIFY2(row_pitch > 0 && column_pitch > 0, labels);
            for (std::size_t row = 0; row < rows.size(); ++row) {
                const auto [caption, boxes] = row_of(row);
                const int row_number = static_cast<int>(row);
                QVERIFY2(caption->x() == first_caption->x(),
                         qPrintable(QStringLiteral("%1 starts at %2, the block's first caption at %3")
                                        .arg(caption->objectName())
                                        .arg(caption->x())
                                        .arg(first_caption->x())));
                QVERIFY2(caption->y() == first_caption->y() + row_number * row_pitch,
                         qPrintable(QStringLiteral("%1 stands at %2, not %3 rows of %4 below %5")
                                        .arg(caption->objectName())
                                        .arg(caption->y())
                                        .arg(row_number)
                                        .arg(row_pitch)
                                        .arg(first_caption->y())));
                for (std::size_t column = 0; column < 3; ++column) {
                    const QLineEdit& box = *boxes[column];
                    const int column_left = first_boxes[0]->x() + static_cast<int>(column) * column_pitch;
                    QVERIFY2(box.pos() == QPoint(column_left, caption->y()),
                             qPrintable(QStringLiteral("%1 stands at %2; level with its caption, in columns "
                                                       "%3 apart from %4, it would stand at %5")
                                            .arg(box.objectName(), At(box.x(), box.y()))
                                            .arg(column_pitch)
                                            .arg(first_boxes[0]->x())
                                            .arg(At(column_left, caption->y()))));
                    QVERIFY2(box.size() == box_size, qPrintable(box.objectName()));
                }
            }
        }
    }

    void Lines_are_drawn_across_the_season_frame_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row");
        QTest::newRow("between Winter and Spring") << "Line1" << 72;
        QTest::newRow("between Spring and Summer") << "Line2" << 136;
        QTest::newRow("between Summer and Fall") << "Line3" << 200;
    }
    void Lines_are_drawn_across_the_season_frame()
    {
        QFETCH(QString, name);
        QFETCH(int, row);
        auto& frame = Control<QGroupBox>("Frame1");
        QCOMPARE(Control_In<QFrame>(frame, name).frameShape(), QFrame::HLine);
        const Drawn drawn(frame);
        // From 120 to 3480 twips across the frame: pixels 8 to 231, on the
        // line's own row and on neither row beside it.
        for (int x : {8, 9, 60, 120, 180, 231}) {
            QVERIFY2(drawn.Dark(x, row), qPrintable("no line at " + At(x, row)));
            QVERIFY2(drawn.Blank(x, row - 1), qPrintable("line above its row at " + At(x, row - 1)));
            QVERIFY2(drawn.Blank(x, row + 1), qPrintable("line below its row at " + At(x, row + 1)));
        }
        QVERIFY2(drawn.Blank(7, row), "line starts before 120 twips");
        QVERIFY2(drawn.Blank(232, row), "line runs past 3480 twips");
    }

    // Each frame draws its etched border, a dark and a light line, along
    // the edges of its rectangle; its top runs through the caption's middle.
    void Frames_draw_their_borders_at_their_rectangles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("Month/Season") << "Frame1" << QRect(8, 8, 241, 265);
        QTest::newRow("Terrain Type") << "Frame2" << QRect(256, 8, 225, 185);
    }
    void Frames_draw_their_borders_at_their_rectangles()
    {
        QFETCH(QString, name);
        QFETCH(QRect, pixels);
        const auto* frame = &Control<QGroupBox>(name);
        QCOMPARE(frame->geometry(), pixels);
        const Drawn drawn(*window_);
        const int top = pixels.top() + frame->fontMetrics().height() / 2;
        // The border is two pixels wide: either of its lines may be the
        // dark one, but nothing is drawn just outside it, nor inside it
        // before the options and labels begin.
        // What is wrong with the border at an edge point, or nothing.
        const auto border_fault = [&](QPoint edge, QPoint inward) -> QString {
            const QPoint next = edge + inward;
            if (!drawn.Dark(edge.x(), edge.y()) && !drawn.Dark(next.x(), next.y())) {
                return "no border at " + At(edge.x(), edge.y());
            }
            const QPoint outside = edge - inward;
            if (!drawn.Blank(outside.x(), outside.y())) {
                return "border outside the frame at " + At(outside.x(), outside.y());
            }
            const QPoint inside = edge + 3 * inward;
            if (!drawn.Blank(inside.x(), inside.y())) return "border inside the frame at " + At(inside.x(), inside.y());
            return {};
        };
        QList<std::pair<QPoint, QPoint>> edges;
        for (int y : {top + 4, pixels.top() + pixels.height() / 3, pixels.bottom() - 4}) {
            edges.append({{pixels.left(), y}, {1, 0}});
            edges.append({{pixels.right(), y}, {-1, 0}});
        }
        // Along the top only to the right of the caption.
        for (int x : {pixels.left() + pixels.width() / 2, pixels.right() - 4}) edges.append({{x, top}, {0, 1}});
        for (int x : {pixels.left() + 4, pixels.left() + pixels.width() / 2, pixels.right() - 4}) {
            edges.append({{x, pixels.bottom()}, {0, -1}});
        }
        for (const auto& [edge, inward] : edges) {
            const QString fault = border_fault(edge, inward);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    void Windows_use_the_chosen_face_bold_where_marked_data() { Both_Windows(); }
    void Windows_use_the_chosen_face_bold_where_marked()
    {
        QFETCH(QString, window);
        QWidget* shown = Window(window);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const std::set<QString>& bold = window == "Form1" ? Bold_In_Main_Window : Bold_In_Edit_Window;
        int bold_seen = 0;
        for (QWidget* control : Texted_Controls(*shown)) {
            const QFont font = control->font();
            const QString name = control->objectName();
            QCOMPARE(QFontInfo(font).family(), Skyloom_Face());
            QCOMPARE(font.pointSizeF(), 8.25);
            QVERIFY2(font.bold() == bold.contains(name), qPrintable(name));
            bold_seen += font.bold() ? 1 : 0;
        }
        QCOMPARE(bold_seen, static_cast<int>(bold.size()));
    }

    void Every_caption_fits_its_control_data() { Both_Windows(); }
    void Every_caption_fits_its_control()
    {
        QFETCH(QString, window);
        QWidget* shown = Window(window);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        for (QWidget* control : Texted_Controls(*shown)) {
            const QString clipped = Clipping(control);
            QVERIFY2(clipped.isEmpty(), qPrintable(control->objectName() + ": " + clipped));
        }
    }

    void Every_word_and_number_fits_its_read_out()
    {
        struct Read_Out {
            const char* name;
            QStringList texts;
        };
        QStringList temp_words, precip_words, wind_words;
        for (int value = -40; value <= 60; ++value) {
            for (auto [words, word] : {std::pair{&temp_words, Temp_Word(value)},
                                       std::pair{&precip_words, Precip_Word(value)},
                                       std::pair{&wind_words, Wind_Word(value)}}) {
                const QString text = From_Model(word);
                if (!words->contains(text)) *words << text;
            }
        }
        const QStringList totals = {"-32768", "-999", "32767"};
        const Read_Out read_outs[] = {{"Temperature_Val", temp_words},
                                      {"Precipitation_Val", precip_words},
                                      {"Wind_Val", wind_words},
                                      {"Day_Val", {"32767"}},
                                      {"Temp_Mod", totals},
                                      {"Precip_Mod", totals},
                                      {"Wind_Mod", totals}};
        for (const Read_Out& read_out : read_outs) {
            const auto* label = &Control<QLabel>(read_out.name);
            for (const QString& text : read_out.texts) {
                QVERIFY2(Text_Width(*label, text) <= label->contentsRect().width(),
                         qPrintable(QStringLiteral("%1: \"%2\"").arg(read_out.name, text)));
            }
        }
        QCOMPARE(temp_words.size(), 8);
    }
};

QTEST_MAIN(Layout_Test)
#include "layout_test.moc"
