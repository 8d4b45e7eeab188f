// The Edit Values window's lifecycle through its real widgets: creation
// from the tables, OK, Cancel, the close box, showing it again, and what
// reaches the main window.
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>

#include "model/entries.h"
#include "model/tables.h"
#include "tests/support/ui_test_support.h"
#include "tests/support/window_fixture.h"
#include "ui/edit_window.h"
#include "ui/main_window.h"

using namespace skyloom;
using namespace skyloom::testing;

namespace {

// Column order within a table row. It has to match the order in which Table_Cell_Texts lists the
// values, because box names and table texts are paired by position alone.
const std::array<const char*, 3> Suffixes = {"_Temp_Val", "_Precip_Val", "_Wind_Val"};

// The 66 box names in table order.
QStringList Box_Names()
{
    // Terrain rows come before season rows and each row gives three names, so 66 names stand for
    // 22 rows and the last row starts at index 63.
    QStringList names;
    for (const Row_Names& row : Terrain_Names) {
        for (const char* suffix : Suffixes) names << From_Model(row.Short_Name) + suffix;
    }
    for (const Row_Names& row : Season_Names) {
        for (const char* suffix : Suffixes) names << From_Model(row.Short_Name) + suffix;
    }
    return names;
}

// Records whether the main window was enabled each time the edit window hid.
class Hide_Watcher : public QObject {
public:
    // The filter sees the hide event before the edit window handles it, so the recorded state is
    // the one at the moment of hiding. Both windows are held by reference or filter only; the main
    // window must outlive the watcher.
    Hide_Watcher(QWidget& edit_window, const QWidget& main_window) : main_window_(main_window)
    {
        edit_window.installEventFilter(this);
    }
    // One entry per hide event, so the length also tells how often the window was hidden.
    std::vector<bool> main_enabled_at_hide;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) main_enabled_at_hide.push_back(main_window_.isEnabled());
        // Returning false lets the event go on to the window; the watcher must not alter what it
        // observes.
        return false;
    }

private:
    const QWidget& main_window_;
};

} // namespace

// Each test drives the windows through clicks and typing, then compares three views: the box
// texts, the table values and a snapshot of the main window. A slot whose name ends in _data
// supplies the rows for the slot of the same name without that ending.
class Edit_Window_Test : public Window_Fixture {
    Q_OBJECT

private:
    // Shared index for Box_Texts and Cell: position i here is position i in the table texts.
    const QStringList box_names_ = Box_Names();

    QStringList Box_Texts(Form2* edit) const
    {
        QStringList texts;
        for (const QString& name : box_names_) texts << Control_In<QLineEdit>(*edit, name).text();
        return texts;
    }
    QStringList Table_Texts_Now() const
    {
        QStringList texts;
        for (const std::string& text : Table_Cell_Texts(window_->State())) texts << QString::fromStdString(text);
        return texts;
    }
    // Reads the committed table value, not the text in the box. The name must be in box_names_:
    // for an unknown one indexOf gives -1, which is not a valid index for at().
    QString Cell(const QString& box_name) const
    {
        return Table_Texts_Now().at(box_names_.indexOf(box_name));
    }

private slots:
    void First_opening_disables_the_main_window_and_shows_the_tables()
    {
        // Taken before opening so that the later comparison covers the opening itself, and the spy
        // would also catch a write that put back the same value.
        const QMap<QString, QString> main_before = Snapshot(*window_);
        QSignalSpy written(window_.get(), &Form1::Control_Written);

        Form2* edit = Open_Edit_Values();

        // A failed check returns from the test at once, so the lines below can use the pointer.
        QVERIFY(edit);
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        QCOMPARE(edit->windowTitle(), QStringLiteral("Edit Values"));
        QVERIFY(edit->isEnabled());
        QVERIFY(!window_->isEnabled());
        QCOMPARE(Box_Texts(edit), Table_Texts_Now());
        // First and last rows as literals. Comparing boxes with tables alone would also pass if
        // both held the same wrong values.
        QCOMPARE(Box_Texts(edit).mid(0, 3), QStringList({"-10", "1", "6"}));
        QCOMPARE(Box_Texts(edit).mid(63, 3), QStringList({"-5", "0", "0"}));
        QCOMPARE(written.count(), 0);
        QCOMPARE(Snapshot(*window_), main_before);
    }

    void Ok_commits_the_normalised_texts_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("committed");
        // Each row overwrites one box and names the text expected after OK, for example 150 is
        // held to 100 and -2.5 goes to the even neighbour -2, not to -3.
        QTest::newRow("no number") << "High_Mtn_Temp_Val" << "abc" << "0";
        QTest::newRow("above the range") << "Fall3_Wind_Val" << "150" << "100";
        QTest::newRow("below the range") << "Sh_Water_Temp_Val" << "-100.5" << "-100";
        QTest::newRow("half to even") << "Desert_Precip_Val" << "-2.5" << "-2";
        QTest::newRow("blanks removed") << "Spring2_Precip_Val" << " 1 2 " << "12";
    }
    void Ok_commits_the_normalised_texts()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, committed);
        Form2* edit = Open_Edit_Values();
        Type_Into(Control_In<QLineEdit>(*edit, box), typed);

        Click(*edit, "Command1");

        QCOMPARE(Cell(box), committed);
        // The box has to show the normalised text too, so that it agrees with the table after OK.
        QCOMPARE(Control_In<QLineEdit>(*edit, box).text(), committed);
        QVERIFY(window_->isEnabled());
        QVERIFY(edit->isHidden());
        QVERIFY(!edit->isEnabled());

        // OK only hides the window, so opening again gives the same object. Unlike the first
        // opening, showing it again leaves the main window enabled.
        QCOMPARE(Open_Edit_Values(), edit);
        QVERIFY(edit->isVisible());
        QVERIFY(edit->isEnabled());
        QVERIFY(window_->isEnabled());
        QCOMPARE(Control_In<QLineEdit>(*edit, box).text(), committed);
    }

    void Every_way_out_enables_the_main_window_before_hiding_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("OK") << "Command1";
        QTest::newRow("Cancel") << "Command2";
        QTest::newRow("close box") << "close";
    }
    void Every_way_out_enables_the_main_window_before_hiding()
    {
        QFETCH(QString, way);
        Form2* edit = Open_Edit_Values();
        // The native window handle used for the close box exists only once the window has been
        // created on the platform, so wait until it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        Hide_Watcher watcher(*edit, *window_);
        // Closing destroys the window, which would leave the raw pointer dangling; a QPointer
        // turns null instead.
        const QPointer<Form2> alive(edit);

        if (way == "close") {
            edit->windowHandle()->close();
            // Destruction may come only after the event loop has run, hence the retrying check.
            QTRY_VERIFY(alive.isNull());
        } else {
            Click(*edit, way);
            QVERIFY(edit->isHidden());
            QVERIFY(!edit->isEnabled());
        }

        // Checks two things at once: exactly one hide happened, and the main window was already
        // enabled when it did.
        QCOMPARE(watcher.main_enabled_at_hide, std::vector<bool>({true}));
        QVERIFY(window_->isEnabled());
    }

    void Cancel_keeps_the_typed_texts_without_committing()
    {
        Form2* edit = Open_Edit_Values();
        Type_Into(Control_In<QLineEdit>(*edit, "High_Mtn_Temp_Val"), QStringLiteral("7"));

        Click(*edit, "Command2");

        QCOMPARE(Cell("High_Mtn_Temp_Val"), QStringLiteral("-10"));
        QVERIFY(window_->isEnabled());
        QVERIFY(edit->isHidden());

        QCOMPARE(Open_Edit_Values(), edit);
        QVERIFY(window_->isEnabled());
        QCOMPARE(Control_In<QLineEdit>(*edit, "High_Mtn_Temp_Val").text(), QStringLiteral("7"));
        // The kept text is still live input: OK now commits the 7 that Cancel left out of the
        // table.
        Click(*edit, "Command1");
        QCOMPARE(Cell("High_Mtn_Temp_Val"), QStringLiteral("7"));
    }

    void Close_box_discards_the_window_and_its_texts_data()
    {
        QTest::addColumn<bool>("through_platform");
        QTest::newRow("close box") << true;
        QTest::newRow("close()") << false;
    }
    void Close_box_discards_the_window_and_its_texts()
    {
        QFETCH(bool, through_platform);
        Form2* edit = Open_Edit_Values();
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        Type_Into(Control_In<QLineEdit>(*edit, "High_Mtn_Temp_Val"), QStringLiteral("7"));
        const QPointer<Form2> closed(edit);

        if (through_platform) {
            // The close request travels through the window system's path here, while the other row
            // calls the widget directly. Both must end the same way.
            edit->windowHandle()->close();
        } else {
            QVERIFY(edit->close());
        }

        QVERIFY(window_->isEnabled());
        // The main window has to drop its pointer immediately, before the wait below for the
        // object's destruction.
        QCOMPARE(window_->Edit_Window(), nullptr);
        QTRY_VERIFY(closed.isNull());
        QCOMPARE(Cell("High_Mtn_Temp_Val"), QStringLiteral("-10"));

        Form2* reopened = Open_Edit_Values();
        QVERIFY(reopened);
        // After a close the next opening counts as a first one: the main window is disabled again
        // and the boxes are filled from the tables, so the typed 7 is gone.
        QVERIFY(!window_->isEnabled());
        QCOMPARE(Control_In<QLineEdit>(*reopened, "High_Mtn_Temp_Val").text(), QStringLiteral("-10"));
    }

    void Edit_Values_on_a_shown_window_changes_nothing()
    {
        Form2* edit = Open_Edit_Values();
        // Cancel and reopen first, because only a window shown again leaves the main window
        // enabled while it is visible.
        Click(*edit, "Command2");
        QCOMPARE(Open_Edit_Values(), edit);
        // The uncommitted x differs from the table's -3, so refilling the boxes or committing them
        // would show up below.
        Type_Into(Control_In<QLineEdit>(*edit, "Forest_Wind_Val"), QStringLiteral("x"));
        const QStringList texts = Box_Texts(edit);

        QCOMPARE(Open_Edit_Values(), edit);

        QCOMPARE(Box_Texts(edit), texts);
        QVERIFY(window_->isEnabled());
        QVERIFY(edit->isVisible());
        QVERIFY(edit->isEnabled());
        QCOMPARE(Cell("Forest_Wind_Val"), QStringLiteral("-3"));
    }

    void Committed_edits_reach_the_totals_only_at_Apply_or_selection_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("then_click");
        QTest::addColumn<QString>("temp_total");
        // Columns: the box to edit, its new value, the main window control that should pick the
        // value up, and the temperature total expected afterwards.
        QTest::newRow("terrain row, Apply") << "High_Mtn_Temp_Val" << "-20" << "Command3" << "-20";
        QTest::newRow("season row, its option again") << "Winter1_Temp_Val" << "-20" << "Option1" << "-20";
        QTest::newRow("another season row, its option") << "Summer2_Temp_Val" << "0" << "Option8" << "0";
    }
    void Committed_edits_reach_the_totals_only_at_Apply_or_selection()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, then_click);
        QFETCH(QString, temp_total);
        Form2* edit = Open_Edit_Values();
        Type_Into(Control_In<QLineEdit>(*edit, box), typed);
        // Taken after typing but before OK, so any difference below comes from the commit alone.
        const QMap<QString, QString> main_before = Snapshot(*window_);
        QSignalSpy written(window_.get(), &Form1::Control_Written);

        Click(*edit, "Command1");

        QCOMPARE(written.count(), 0);
        QCOMPARE(Snapshot(*window_), main_before);
        // The season values in use are a copy: even when Winter1's table temperature becomes -20,
        // this still holds -10 until an option is clicked.
        QCOMPARE(window_->State().Season_Mod, Weather_Triple({-10, 0, -5}));

        Click(then_click);
        QCOMPARE(Text("Temp_Mod"), temp_total);
    }

    void Ok_again_without_typing_changes_no_table_value()
    {
        Form2* edit = Open_Edit_Values();
        // 4.5 is committed as 4, and the box then shows 4, so a second OK has nothing left to
        // round.
        Type_Into(Control_In<QLineEdit>(*edit, "Dunes_Wind_Val"), QStringLiteral("4.5"));
        Click(*edit, "Command1");
        const QStringList committed = Table_Texts_Now();

        Open_Edit_Values();
        Click(*edit, "Command1");

        QCOMPARE(Table_Texts_Now(), committed);
        QCOMPARE(Cell("Dunes_Wind_Val"), QStringLiteral("4"));
    }

    void Help_asks_for_context_2_and_changes_nothing()
    {
        Form2* edit = Open_Edit_Values();
        Type_Into(Control_In<QLineEdit>(*edit, "Plain_Temp_Val"), QStringLiteral("9"));
        const QStringList texts = Box_Texts(edit);
        const QStringList tables = Table_Texts_Now();
        const QMap<QString, QString> main_before = Snapshot(*window_);

        Click(*edit, "Command3");
        // The main window is disabled: its Help cannot be clicked.
        Click("Command6");

        // Exactly one request: a second entry would mean that the click on the main window's Help
        // got through.
        QCOMPARE(help_.contexts, std::vector<int>({2}));
        QVERIFY(edit->isVisible());
        QVERIFY(edit->isEnabled());
        QVERIFY(!window_->isEnabled());
        QCOMPARE(Box_Texts(edit), texts);
        QCOMPARE(Table_Texts_Now(), tables);
        QCOMPARE(Snapshot(*window_), main_before);
    }

    void Enter_and_Esc_press_no_button_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::newRow("a box") << "High_Mtn_Temp_Val";
        QTest::newRow("OK") << "Command1";
        QTest::newRow("Cancel") << "Command2";
        QTest::newRow("Help") << "Command3";
    }
    void Enter_and_Esc_press_no_button()
    {
        QFETCH(QString, focused);
        Form2* edit = Open_Edit_Values();
        // Keyboard focus needs an active window, otherwise the focus check below could not hold.
        QVERIFY(Wait_Until_Active(edit));
        // With abc in the box an unwanted OK would change the table from -10 to 0. An unwanted
        // Cancel would hide the window, and an unwanted Help would leave a context behind.
        Type_Into(Control_In<QLineEdit>(*edit, "High_Mtn_Temp_Val"), QStringLiteral("abc"));
        QWidget* control = &Control_In(*edit, focused);
        control->setFocus(Qt::TabFocusReason);

        // Return and the keypad's Enter are separate key codes in Qt, so both are tried.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(control, key);

        QCOMPARE(Focus_Name(), focused);
        QVERIFY(edit->isVisible());
        QVERIFY(!window_->isEnabled());
        QCOMPARE(Cell("High_Mtn_Temp_Val"), QStringLiteral("-10"));
        QVERIFY(help_.contexts.empty());
    }

    void Disabled_main_window_takes_no_clicks_typing_or_close()
    {
        Form2* edit = Open_Edit_Values();
        const QMap<QString, QString> before = Snapshot(*window_);
        QSignalSpy written(window_.get(), &Form1::Control_Written);

        Click("Command4");
        Click("Option8");
        QTest::keyClicks(&Control<QLineEdit>("Temp_SV"), QStringLiteral("99"));
        // The close is tried in three ways: the widget call, the platform window and a close event
        // sent directly.
        QVERIFY(!window_->close());
        window_->windowHandle()->close();
        QCloseEvent request;
        QCoreApplication::sendEvent(window_.get(), &request);

        // A QCloseEvent starts out accepted, so this holds only if the main window explicitly
        // refused it.
        QVERIFY(!request.isAccepted());
        QVERIFY(window_->isVisible());
        QCOMPARE(window_->Edit_Window(), edit);
        QCOMPARE(written.count(), 0);
        QCOMPARE(Snapshot(*window_), before);
    }

    void Closing_the_main_window_destroys_the_edit_window_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("hidden") << false;
        QTest::newRow("shown again") << true;
    }
    void Closing_the_main_window_destroys_the_edit_window()
    {
        QFETCH(bool, shown);
        Form2* edit = Open_Edit_Values();
        Type_Into(Control_In<QLineEdit>(*edit, "Hill_Temp_Val"), QStringLiteral("8"));
        // Cancel enables the main window again; while it is disabled it refuses to close.
        Click(*edit, "Command2");
        if (shown) Open_Edit_Values();
        const QPointer<Form2> alive(edit);

        QVERIFY(window_->close());

        // No retry here: the edit window must already be gone when close() returns. The main
        // window object still exists, so its tables can be read below, where the uncommitted 8
        // must not appear.
        QVERIFY(alive.isNull());
        QCOMPARE(Cell("Hill_Temp_Val"), QStringLiteral("0"));
    }
};

// Supplies main() with a QApplication and runs the slots. The class is declared in a source file,
// so its moc output has to be included after it.
QTEST_MAIN(Edit_Window_Test)
#include "edit_window_test.moc"
