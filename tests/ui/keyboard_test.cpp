// The keyboard: both windows' Tab orders, the first focus, and every
// feature reached and used with keys alone.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "model/tables.h"
#include "tests/support/ui_test_support.h"
#include "tests/support/window_fixture.h"
#include "ui/edit_window.h"
#include "ui/main_window.h"

using namespace skyloom;
using namespace skyloom::testing;

namespace {

// The focus widget is looked up again for every press, because a Tab or arrow key may have moved
// the focus since the last one.
void Press(Qt::Key key, int times = 1)
{
    for (int i = 0; i < times; ++i) QTest::keyClick(QApplication::focusWidget(), key);
}

// Presses the key once per expected name and gives the names the focus
// passed through.
QStringList Walk(Qt::Key key, qsizetype steps)
{
    // The name is taken after each press, so the starting control is not in the list unless the
    // walk comes round to it, and the focus is left on the last name returned.
    QStringList seen;
    for (qsizetype i = 0; i < steps; ++i) {
        Press(key);
        seen << Focus_Name();
    }
    return seen;
}

// What Backtab passes through, starting from the ring's last name: the ring
// backwards, coming round to that name again.
QStringList Backwards(const QStringList& ring)
{
    // For a ring A, B, C this gives B, A, C: the walk starts on C, so C is skipped at first and
    // added at the end. The ring must not be empty.
    QStringList back(ring.rbegin() + 1, ring.rend());
    back << ring.last();
    return back;
}

// The edit window's boxes of one table row, right to left.
QStringList Row_Right_To_Left(const Row_Names& row)
{
    const QString name = From_Model(row.Short_Name);
    return {name + "_Wind_Val", name + "_Precip_Val", name + "_Temp_Val"};
}

} // namespace

// Each move of the focus is checked by name before the next key that acts on it. A failed QCOMPARE
// leaves the test there, so Space never goes to the wrong control.
class Keyboard_Test : public Window_Fixture {
    Q_OBJECT

private:
    QStringList Totals() const { return {Text("Temp_Mod"), Text("Precip_Mod"), Text("Wind_Mod")}; }

private slots:
    void Main_window_opens_with_the_focus_in_the_season_group()
    {
        QCOMPARE(Focus_Name(), QStringLiteral("Option1"));
    }

    void Main_window_Tab_order_data()
    {
        QTest::addColumn<QStringList>("clicked");
        QTest::addColumn<QStringList>("toggled");
        QTest::addColumn<QString>("season_on");
        QTest::addColumn<QString>("terrain_on");
        QTest::newRow("first options") << QStringList{} << QStringList{} << "Option1" << "Option13";
        QTest::newRow("clicked Summer (2) and Desert")
            << QStringList{"Option8", "Option19"} << QStringList{} << "Option8" << "Option19";
        // toggle() checks an option without giving it the focus, so this row shows that Tab enters
        // a group at its checked option, not at the one last focused.
        QTest::newRow("turned on by a screen reader, never focused")
            << QStringList{} << QStringList{"Option12", "Option22"} << "Option12" << "Option22";
    }
    void Main_window_Tab_order()
    {
        QFETCH(QStringList, clicked);
        QFETCH(QStringList, toggled);
        QFETCH(QString, season_on);
        QFETCH(QString, terrain_on);
        for (const QString& name : clicked) Click(name);
        for (const QString& name : toggled) Control<QRadioButton>(name).toggle();
        // Puts the focus on the ring's last name, so that the first Tab lands on the ring's first.
        // The forward walk ends here again, which is where the backward one must start.
        QTest::mouseClick(&Control<QLineEdit>("Wind_CV"), Qt::LeftButton);
        QCOMPARE(Focus_Name(), QStringLiteral("Wind_CV"));

        // Each option group is a single stop, its checked option.
        const QStringList ring = {season_on, terrain_on, "Command1", "Command5", "Command6",
                                  "Command3", "Command4", "Temp_SV",  "Precip_SV", "Wind_SV",
                                  "Temp_CV",  "Precip_CV", "Wind_CV"};
        QCOMPARE(Walk(Qt::Key_Tab, ring.size()), ring);
        QCOMPARE(Walk(Qt::Key_Backtab, ring.size()), Backwards(ring));
    }

    void Edit_window_opens_with_the_focus_in_the_first_box_and_keeps_its_Tab_order()
    {
        Press(Qt::Key_Tab, 2);
        QCOMPARE(Focus_Name(), QStringLiteral("Command1"));
        Press(Qt::Key_Space);
        Form2* edit = window_->Edit_Window();
        QVERIFY(edit);
        // Keys go to the application's focus widget, which is in the edit window only once that
        // window is active.
        QVERIFY(Wait_Until_Active(edit));
        QCOMPARE(Focus_Name(), QStringLiteral("High_Mtn_Temp_Val"));

        // The ring starts after the box that has the focus. The first terrain row runs left to
        // right and is followed by two buttons, so the loop below begins at row 1.
        QStringList ring = {"High_Mtn_Precip_Val", "High_Mtn_Wind_Val", "Command1", "Command2"};
        for (std::size_t row = 1; row < Terrain_Rows; ++row) ring << Row_Right_To_Left(Terrain_Names[row]);
        for (const Row_Names& row : Season_Names) ring << Row_Right_To_Left(row);
        ring << "Command3" << "High_Mtn_Temp_Val";
        // 4 names above, 9 terrain rows and 12 season rows of 3 boxes each, and 2 at the end: 4 +
        // 27 + 36 + 2 = 69.
        QCOMPARE(ring.size(), 69);
        QCOMPARE(Walk(Qt::Key_Tab, ring.size()), ring);
        QCOMPARE(Walk(Qt::Key_Backtab, ring.size()), Backwards(ring));
    }

    // One continuous session: each step counts its key presses from where the step before left the
    // focus, so adding, removing or reordering a step changes the counts after it.
    void Every_feature_works_from_the_keyboard()
    {
        // Season: Summer (2) is seven steps down from Winter (1).
        Press(Qt::Key_Down, 7);
        QCOMPARE(Focus_Name(), QStringLiteral("Option8"));
        // An arrow key in an exclusive group checks the option it moves to, so no Space is needed.
        QVERIFY(Control<QRadioButton>("Option8").isChecked());
        QCOMPARE(Totals(), QStringList({"15", "11", "16"}));

        // Edit Values: lower the High Mountains temperature and commit it.
        Press(Qt::Key_Tab, 2);
        QCOMPARE(Focus_Name(), QStringLiteral("Command1"));
        Press(Qt::Key_Space);
        Form2* edit = window_->Edit_Window();
        QVERIFY(edit);
        QVERIFY(Wait_Until_Active(edit));
        QCOMPARE(Focus_Name(), QStringLiteral("High_Mtn_Temp_Val"));
        // Selects the box's whole text, so that the typed number replaces it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-20"));
        // Two boxes remain in the row, then comes Command1.
        Press(Qt::Key_Tab, 3);
        QCOMPARE(Focus_Name(), QStringLiteral("Command1"));
        Press(Qt::Key_Space);
        QVERIFY(edit->isHidden());
        QVERIFY(Wait_Until_Active(window_.get()));
        QCOMPARE(Focus_Name(), QStringLiteral("Command1"));
        // Read from the model itself, since the totals are only compared after Apply.
        QCOMPARE(window_->State().Terrain_Table[0].Temp, -20);

        // Apply brings the committed row into the totals.
        Press(Qt::Key_Tab, 3);
        QCOMPARE(Focus_Name(), QStringLiteral("Command3"));
        Press(Qt::Key_Space);
        // Only the temperature total moves, from 15 to 5.
        QCOMPARE(Totals(), QStringList({"5", "11", "16"}));

        // Terrain: Desert is six steps down from High Mountains.
        Press(Qt::Key_Backtab, 4);
        // Back over Command6, Command5 and Command1 to the checked terrain option.
        QCOMPARE(Focus_Name(), QStringLiteral("Option13"));
        Press(Qt::Key_Down, 6);
        QCOMPARE(Focus_Name(), QStringLiteral("Option19"));
        // Choosing a terrain updates the totals without Apply.
        QCOMPARE(Totals(), QStringList({"30", "9", "10"}));

        // Next Day.
        Press(Qt::Key_Tab, 5);
        QCOMPARE(Focus_Name(), QStringLiteral("Command4"));
        Press(Qt::Key_Space);
        QCOMPARE(Text("Day_Val"), QStringLiteral("1"));

        // Tab into a box selects its text, so typing replaces it; then Apply.
        Press(Qt::Key_Tab);
        QCOMPARE(Focus_Name(), QStringLiteral("Temp_SV"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25"));
        Press(Qt::Key_Backtab, 2);
        QCOMPARE(Focus_Name(), QStringLiteral("Command3"));
        Press(Qt::Key_Space);
        QCOMPARE(Text("Temp_SV"), QStringLiteral("25"));
        QCOMPARE(Text("Temp_Mod"), QStringLiteral("45"));
        QCOMPARE(Text("Temperature_Val"), QStringLiteral("Hot"));

        // Restart, then Help.
        Press(Qt::Key_Backtab, 2);
        QCOMPARE(Focus_Name(), QStringLiteral("Command5"));
        Press(Qt::Key_Space);
        // Restart replaces the typed 25.
        QCOMPARE(Text("Temp_SV"), QStringLiteral("10"));
        QCOMPARE(Text("Temperature_Val"), QStringLiteral("---"));
        QCOMPARE(Text("Day_Val"), QStringLiteral("1"));
        Press(Qt::Key_Tab);
        QCOMPARE(Focus_Name(), QStringLiteral("Command6"));
        Press(Qt::Key_Space);
        // Exactly one call is expected, with context 1; a second one would fail as well.
        QCOMPARE(help_.contexts, std::vector<int>({1}));
    }
};

// Supplies main() and runs each private slot as a test, once per row where a slot of the same name
// ending in _data gives rows. The class is declared in a source file, so its moc output has to be
// included below.
QTEST_MAIN(Keyboard_Test)
#include "keyboard_test.moc"
