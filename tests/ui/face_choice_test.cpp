// How the windows' face is chosen: the designed face only where it is
// installed and every caption of both windows fits its control in it, the
// stand-in otherwise; the caption list is what the windows build, measured
// by the same rule as the built controls; and the program's windows draw in
// the face chosen, every caption fitting. CTest runs it once per screen
// scale factor.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "tests/support/ui_test_support.h"
#include "tests/support/window_fixture.h"
#include "ui/caption_fit.h"
#include "ui/edit_window.h"
#include "ui/fonts.h"
#include "ui/main_window.h"

using namespace skyloom;
using namespace skyloom::testing;

namespace {

const QString Stand_In = QStringLiteral("Liberation Sans");

// The main window's read-outs show the model's words and numbers, which
// change as the weather does: no captions of the layout.
const QStringList Read_Outs = {"Day_Val",  "Temperature_Val", "Precipitation_Val", "Wind_Val",
                               "Temp_Mod", "Precip_Mod",      "Wind_Mod"};

// The caption a built control shows and the kind of control it is; no
// kind for controls without a caption.
std::optional<Caption_Box> Shown_Caption(const QWidget& control)
{
    if (Read_Outs.contains(control.objectName())) return std::nullopt;
    Caption_Box shown{{}, control.size(), control.font().bold(), Control_Kind::Label};
    if (auto* label = qobject_cast<const QLabel*>(&control)) {
        shown.text = label->text();
    } else if (auto* option = qobject_cast<const QRadioButton*>(&control)) {
        shown.text = option->text();
        shown.kind = Control_Kind::Option;
    } else if (auto* button = qobject_cast<const QPushButton*>(&control)) {
        shown.text = button->text();
        shown.kind = Control_Kind::Push_Button;
    } else if (auto* frame = qobject_cast<const QGroupBox*>(&control)) {
        shown.text = frame->title();
        shown.kind = Control_Kind::Frame;
    }
    if (shown.text.isEmpty()) return std::nullopt;
    return shown;
}

QString Describe(const Caption_Box& caption)
{
    return QStringLiteral("\"%1\" %2 x %3 %4 kind %5")
        .arg(caption.text)
        .arg(caption.pixels.width())
        .arg(caption.pixels.height())
        .arg(caption.bold ? "bold" : "plain")
        .arg(static_cast<int>(caption.kind));
}

bool Same(const Caption_Box& a, const Caption_Box& b)
{
    return a.text == b.text && a.pixels == b.pixels && a.bold == b.bold && a.kind == b.kind;
}

} // namespace

class Face_Choice_Test : public Window_Fixture {
    Q_OBJECT

private:
    // Both windows as built, the edit window opened from the main one.
    std::vector<QWidget*> Open_Windows()
    {
        Form2* edit_window = Open_Edit_Values();
        if (!edit_window) return {window_.get()};
        return {window_.get(), edit_window};
    }

private slots:
    void initTestCase()
    {
        // Wine's own "MS Sans Serif", installed before anything asks for
        // the program's face: the designed face is then there to measure.
        const bool added = QFontDatabase::addApplicationFont(QStringLiteral(SKYLOOM_WINE_SANS_SERIF)) >= 0;
        // Wine's own font database skips its bitmap-only TrueType faces and
        // has its raster "MS Sans Serif" instead, which Qt's windows
        // platform does not list: there the program meets no designed face.
        if (QGuiApplication::platformName() == QLatin1String("windows")) return;
        QVERIFY2(added, SKYLOOM_WINE_SANS_SERIF " (fonts-wine) does not load");
        QVERIFY(QFontDatabase::hasFamily(QString::fromLatin1(Designed_Face)));
    }

    // The program decides once, by the captions of both windows in the
    // designed face at this scale; its windows then draw every text in the
    // face chosen, and every caption fits its built control.
    void Windows_draw_in_the_chosen_face_and_every_caption_fits()
    {
        const QString misfit =
            First_Misfit(Window_Captions(), Make_Window_Fonts(QString::fromLatin1(Designed_Face)));
        qInfo("designed face: %s", misfit.isEmpty() ? "every caption fits" : qPrintable(misfit));
        QCOMPARE(Skyloom_Face(), misfit.isEmpty() ? QString::fromLatin1(Designed_Face) : Stand_In);
        const std::vector<QWidget*> windows = Open_Windows();
        QCOMPARE(windows.size(), 2u);
        int captions = 0;
        for (QWidget* window : windows) {
            for (QWidget* control : window->findChildren<QWidget*>()) {
                const std::optional<Caption_Box> shown = Shown_Caption(*control);
                if (!shown) continue;
                ++captions;
                const QString name = control->objectName();
                QCOMPARE(QFontInfo(control->font()).family(), Skyloom_Face());
                const QFontMetricsF metrics(control->font(), control);
                const QSize room = Caption_Room(*control).size();
                QVERIFY2(Caption_Fits(metrics, shown->text, room),
                         qPrintable(QStringLiteral("%1: \"%2\" needs %3 x %4, has %5 x %6")
                                        .arg(name, shown->text)
                                        .arg(metrics.horizontalAdvance(shown->text))
                                        .arg(metrics.height())
                                        .arg(room.width())
                                        .arg(room.height())));
            }
        }
        QCOMPARE(captions, static_cast<int>(Window_Captions().size()));
    }

    // The list the choice measures is what the windows build, control for
    // control, and the room it gives each caption is the room the built
    // control gives it.
    void Captions_are_those_the_windows_show()
    {
        std::vector<Caption_Box> listed = Window_Captions();
        for (QWidget* window : Open_Windows()) {
            for (QWidget* control : window->findChildren<QWidget*>()) {
                const std::optional<Caption_Box> shown = Shown_Caption(*control);
                if (!shown) continue;
                const auto found = std::find_if(listed.begin(), listed.end(),
                                                [&](const Caption_Box& box) { return Same(box, *shown); });
                QVERIFY2(found != listed.end(),
                         qPrintable(control->objectName() + " is not listed: " + Describe(*shown)));
                QCOMPARE(Caption_Room(found->kind, found->pixels, control->font(), *control->style()),
                         Caption_Room(*control));
                listed.erase(found);
            }
        }
        for (const Caption_Box& left : listed) qWarning("listed but not shown: %s", qPrintable(Describe(left)));
        QVERIFY(listed.empty());
    }

    void Designed_face_is_kept_only_where_every_caption_fits_data()
    {
        QTest::addColumn<QString>("designed");
        QTest::addColumn<bool>("kept");
        // Narrower than Arial throughout, and no taller than the labels.
        QTest::newRow("narrow face") << "Nimbus Sans Narrow" << true;
        QTest::newRow("the stand-in itself") << Stand_In << true;
        // Wider than Arial: bold "Temperature" needs more than its 73 pixels.
        QTest::newRow("wide face") << "DejaVu Sans" << false;
        QTest::newRow("face not installed") << "Skyloom No Such Face" << false;
    }
    void Designed_face_is_kept_only_where_every_caption_fits()
    {
        QFETCH(QString, designed);
        QFETCH(bool, kept);
        const std::vector<Caption_Box> captions = Window_Captions();
        const QString misfit = First_Misfit(captions, Make_Window_Fonts(designed));
        if (QFontDatabase::hasFamily(designed)) QVERIFY2(misfit.isEmpty() == kept, qPrintable(misfit));
        QCOMPARE(Choose_Face(captions, designed), kept ? designed : Stand_In);
    }

    // The first stand-in the database has; with none there, the first.
    void Stand_ins_are_taken_in_order_data()
    {
        QTest::addColumn<QStringList>("stand_ins");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("first missing") << QStringList{"Skyloom Missing", "DejaVu Sans", Stand_In} << "DejaVu Sans";
        QTest::newRow("first there") << QStringList{Stand_In, "DejaVu Sans"} << Stand_In;
        QTest::newRow("none there") << QStringList{"Skyloom Missing", "Skyloom Gone"} << "Skyloom Missing";
    }
    void Stand_ins_are_taken_in_order()
    {
        QFETCH(QStringList, stand_ins);
        QFETCH(QString, chosen);
        const std::vector<QString> faces(stand_ins.begin(), stand_ins.end());
        QCOMPARE(Choose_Face(Window_Captions(), QStringLiteral("DejaVu Sans"), faces), chosen);
    }
};

QTEST_MAIN(Face_Choice_Test)
#include "face_choice_test.moc"
