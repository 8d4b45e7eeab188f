// The campaign's calendar through the real window: the dialog that makes
// one, the date wherever the day is shown, copied or heard, and the season
// step that follows the calendar's year on Next Day and Advance.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <deque>

#include "campaign/campaign_document.h"
#include "model/calendar.h"
#include "tests/support/ui_test_support.h"
#include "tests/support/window_fixture.h"
#include "ui/accessibility/accessibility.h"
#include "ui/calendar_actions.h"
#include "ui/calendar_dialog.h"
#include "ui/campaign_actions.h"
#include "ui/log_window.h"

using namespace skyloom;
using namespace skyloom::testing;

namespace {

// Answers every file dialog with the next path of a list, and keeps what
// was refused.
class Path_Dialogs final : public Campaign_Dialogs {
public:
    std::deque<QString> paths;
    QStringList refusals;

    QString Open_Path(QWidget&, const QString&) override { return Next(); }
    QString Save_Path(QWidget&, File_Kind, const QString&) override { return Next(); }
    std::optional<int> Ask_Days(QWidget&, int, int) override { return std::nullopt; }
    void Show_Refusal(QWidget&, const QString&, const QString& reason) override { refusals << reason; }
    bool Ask(QWidget&, const QString&, const QString&, const QString&) override { return true; }
    void Show_Notice(QWidget&, const QString&, const QString&) override {}

private:
    QString Next()
    {
        if (paths.empty()) return {};
        QString path = paths.front();
        paths.pop_front();
        return path;
    }
};

QByteArray Read_File(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The Loom Reckoning from its first day, so that Day 0 begins Winter (1).
Campaign_Calendar Loom_From_Midwinter() { return {*Find_Calendar("Loom Reckoning"), {1, 1, 1}}; }

} // namespace

class Calendar_Test : public Window_Fixture {
    Q_OBJECT

private:
    QTemporaryDir state_folder_;
    Path_Dialogs* dialogs_ = nullptr;

    void Prepare(Form1& window)
    {
        auto dialogs = std::make_unique<Path_Dialogs>();
        if (&window == window_.get()) dialogs_ = dialogs.get();
        window.Actions().Set_Dialogs(std::move(dialogs));
    }
    Calendar_Actions& Calendar() { return window_->Actions().Calendar(); }
    // The calendar chosen as the dialog would give it, through the menu's key.
    void Choose_Calendar(const std::optional<Campaign_Calendar>& calendar)
    {
        Calendar().Set_Asker([calendar](QWidget&, const std::optional<Campaign_Calendar>&) {
            return std::optional<std::optional<Campaign_Calendar>>(calendar);
        });
        Key_Outside(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    }
    // The season option checked, counted from 0 as the season rows are.
    int Season_Shown() const
    {
        for (int row = 0; row < 12; ++row) {
            if (Control<QAbstractButton>(QStringLiteral("Option%1").arg(row + 1)).isChecked()) return row;
        }
        return -1;
    }
    // The season step a day of a 365-day year falls in: step k begins k/12
    // of the way through the year.
    static int Step_Of(int day) { return 12 * (day % 365) / 365; }

private slots:
    void initTestCase() { qputenv("XDG_STATE_HOME", QFile::encodeName(state_folder_.path())); }

    void Nothing_changes_until_a_calendar_is_chosen()
    {
        Prepare(*window_);
        QVERIFY(window_->Weather_Line().startsWith("Day 0 ("));
        QVERIFY(!Calendar().Follow_Action().isEnabled());
        // The key of an item that cannot be used does nothing.
        Key_Outside(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!Calendar().Follow_Action().isChecked());
        window_->Actions().Show_Log();
        const Log_Window& log = *window_->Actions().Log_Window_Made();
        QCOMPARE(log.windowTitle(), QStringLiteral("Weather Log"));
        QCOMPARE(log.Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Day"));
    }

    void The_date_shows_where_the_day_does()
    {
        Prepare(*window_);
        QTemporaryDir folder;
        Choose_Calendar(Campaign_Calendar{*Find_Calendar("Loom Reckoning"), {2, 2, 29}});
        QCOMPARE(Heard(), QStringLiteral("The calendar is Loom Reckoning. Today is 29 Frostmoon, Year 2."));
        Click("Command4");
        Click("Command4");
        // Next Day says the date of the day it brings, before the day.
        QVERIFY2(Heard().startsWith("1 Thawing, Year 2. Day 2"), qPrintable(Heard()));
        QVERIFY2(window_->Weather_Line().startsWith("1 Thawing, Year 2: Day 2 ("), qPrintable(window_->Weather_Line()));
        QTest::keyClick(&Control("Command4"), Qt::Key_W, Qt::ControlModifier);
        QVERIFY2(Heard().startsWith("1 Thawing, Year 2. Winter (1), High Mountains. Day 2."), qPrintable(Heard()));

        window_->Actions().Show_Log();
        Log_Window& log = *window_->Actions().Log_Window_Made();
        QCOMPARE(log.windowTitle(), QStringLiteral("Weather Log, 1 Thawing, Year 2"));
        const QAbstractItemModel& model = *log.Table().model();
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Date"));
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Day"));
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("1 Thawing, Year 2"));
        QCOMPARE(model.index(model.rowCount() - 1, 0).data().toString(), QStringLiteral("29 Frostmoon, Year 2"));
        log.Table().selectRow(0);
        const QStringList copied = log.Copy_Selection().split(u'\n');
        QVERIFY(copied[0].startsWith("Date\tDay\tCause\tSeason\t"));
        QVERIFY(copied[1].startsWith("1 Thawing, Year 2\t2\tNext Day\tWinter (1)\t"));

        const QString path = folder.filePath("log.csv");
        dialogs_->paths = {path};
        log.Export_Csv();
        const QList<QByteArray> lines = Read_File(path).split('\n');
        QVERIFY(lines[0].startsWith("Date,Day,Cause,Season,"));
        QVERIFY(lines[1].startsWith("\"29 Frostmoon, Year 2\",0,Start,Winter (1),"));

        // An advance says the date of the day it reaches.
        window_->Actions().Advance(2);
        QVERIFY2(Heard().startsWith("Advanced 2 days. 3 Thawing, Year 2. Day 4."), qPrintable(Heard()));

        // Without the calendar again, every part is as before, the log's
        // title and columns too.
        Choose_Calendar(std::nullopt);
        QCOMPARE(Heard(), QStringLiteral("The campaign has no calendar; its days are only counted."));
        QVERIFY(window_->Weather_Line().startsWith("Day 4 ("));
        QCOMPARE(log.windowTitle(), QStringLiteral("Weather Log"));
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Day"));
        QCOMPARE(model.columnCount(), Log_Table_Model::Columns);
    }

    void Season_follows_the_calendar_for_three_years_data()
    {
        QTest::addColumn<bool>("by_next_day");
        QTest::newRow("Next Day") << true;
        QTest::newRow("Advance") << false;
    }
    void Season_follows_the_calendar_for_three_years()
    {
        QFETCH(bool, by_next_day);
        Prepare(*window_);
        Choose_Calendar(Loom_From_Midwinter());
        Key_Outside(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(Calendar().Follow_Action().isChecked());
        QCOMPARE(Season_Shown(), 0);
        constexpr int Days = 3 * 365;
        const std::size_t log_before = window_->Actions().Log().Size();
        int moves = 0;
        if (by_next_day) {
            for (int day = 1; day <= Days; ++day) {
                const int shown_before = Season_Shown();
                Click("Command4");
                QCOMPARE(Season_Shown(), Step_Of(day));
                moves += Season_Shown() != shown_before ? 1 : 0;
            }
        } else {
            window_->Actions().Advance(Days);
            QCOMPARE(Season_Shown(), Step_Of(Days));
        }
        // The log holds each day under its own step, and a choice of the
        // step on the day before each boundary, as a click on it makes:
        // eleven in a year and one more as the next year begins.
        const Weather_Log& log = window_->Actions().Log();
        int choices = 0;
        for (std::size_t i = log_before; i < log.Size(); ++i) {
            const Log_Entry& entry = log[i];
            if (entry.Cause == Log_Cause::Choice) {
                ++choices;
                QCOMPARE(entry.Season_Row, Step_Of(entry.Day + 1));
                QVERIFY(Step_Of(entry.Day) != Step_Of(entry.Day + 1));
            } else {
                QCOMPARE(entry.Cause, by_next_day ? Log_Cause::Next_Day : Log_Cause::Advance);
                QCOMPARE(entry.Season_Row, Step_Of(entry.Day));
            }
        }
        QCOMPARE(choices, 36);
        if (by_next_day) QCOMPARE(moves, 36);
        QCOMPARE(log.Size() - log_before, std::size_t(Days + 36));
    }

    void Undo_takes_back_the_day_and_its_season_step_together()
    {
        Prepare(*window_);
        Choose_Calendar(Loom_From_Midwinter());
        Calendar().Follow_Action().trigger();
        window_->Actions().Advance(30);
        QCOMPARE(Season_Shown(), 0);
        const Model_State before = window_->State();
        Click("Command4");
        QCOMPARE(Text("Day_Val"), QStringLiteral("31"));
        QCOMPARE(Season_Shown(), 1);
        window_->Actions().Undo();
        QCOMPARE(Season_Shown(), 0);
        QVERIFY(Same_State(window_->State(), before));
        window_->Actions().Redo();
        QCOMPARE(Season_Shown(), 1);
        QCOMPARE(window_->State().Season_Row, 1);
    }

    void A_season_picked_by_hand_turns_following_off()
    {
        Prepare(*window_);
        Choose_Calendar(Loom_From_Midwinter());
        Calendar().Follow_Action().trigger();
        QVERIFY(Calendar().Follow_Action().isChecked());
        Click("Option5");
        QVERIFY(!Calendar().Follow_Action().isChecked());
        QTRY_COMPARE(Heard(), QStringLiteral("You chose a season by hand, so Season Follows Calendar is now off."));
        window_->Actions().Advance(400);
        QCOMPARE(Season_Shown(), 4);
        QCOMPARE(window_->State().Season_Row, 4);
    }

    void Turning_following_on_selects_the_step_of_today()
    {
        Prepare(*window_);
        // Day 0 is 1 Highsun: half way through the year, Summer (1).
        Choose_Calendar(Campaign_Calendar{*Find_Calendar("Loom Reckoning"), {1, 8, 1}});
        QCOMPARE(Season_Shown(), 0);  // a calendar alone moves nothing
        Key_Outside(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Season_Shown(), 6);
        QCOMPARE(Heard(), QStringLiteral("Season Follows Calendar is on: the season step is now Summer (1) and "
                                         "moves with the calendar."));
        // One step, named as the season chosen.
        window_->Actions().Undo();
        QCOMPARE(Season_Shown(), 0);
    }

    void Save_and_reopen_keep_the_calendar_and_its_following()
    {
        Prepare(*window_);
        QTemporaryDir folder;
        const QString path = folder.filePath("calendar.skyloom");
        Choose_Calendar(Loom_From_Midwinter());
        Calendar().Follow_Action().trigger();
        window_->Actions().Advance(40);
        QVERIFY(window_->Actions().Save_File(path));
        QVERIFY(Read_File(path).contains("\n    \"version\": 2,\n"));

        auto other = std::make_unique<Form1>(help_);
        Prepare(*other);
        other->show();
        QVERIFY(other->Actions().Open_File(path));
        Calendar_Actions& reopened = other->Actions().Calendar();
        QVERIFY(reopened.Follow_Action().isEnabled());
        QVERIFY(reopened.Follow_Action().isChecked());
        QCOMPARE(other->Weather_Line(), window_->Weather_Line());
        QVERIFY(other->Weather_Line().startsWith("11 Frostmoon, Year 1: "));
        // Both go on to the next step alike.
        for (Form1* each : {window_.get(), other.get()}) each->Actions().Advance(30);
        QCOMPARE(other->State().Season_Row, 2);
        QVERIFY(Same_State(other->State(), window_->State()));
    }
};

// The dialog by itself: what it refuses and why, and what it gives.
class Calendar_Dialog_Test : public QObject {
    Q_OBJECT

private slots:
    void Refuses_a_calendar_that_cannot_be_used_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("month without a name") << 2 << 0 << "  " << "Month 3 needs a name.";
        QTest::newRow("days not a number") << 4 << 1 << "3o" << "Month 5 has \"3o\" days, which is no whole number.";
        QTest::newRow("month of no days") << 0 << 1 << "0" << "month 1 (Month 1) has 0 days; a month has 1 to 100.";
        QTest::newRow("month too long") << 11 << 1 << "101" << "month 12 (Month 12) has 101 days; a month has 1 to 100.";
        QTest::newRow("tab in a name") << 1 << 0 << "Frost\tmoon" << "The name of month 2 (Frost\tmoon) holds a tab or a line break.";
    }
    void Refuses_a_calendar_that_cannot_be_used()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        QWidget parent;
        Calendar_Dialog dialog(parent, std::nullopt);
        dialog.Choice().setCurrentIndex(dialog.Choice().count() - 1);  // your own, from twelve months of 30
        QCOMPARE(dialog.Months().rowCount(), 12);
        dialog.Months().item(row, column)->setText(text);
        dialog.accept();
        QCOMPARE(dialog.Problem(), problem);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.Chosen());
    }

    void Gives_the_months_and_the_day_zero_typed()
    {
        QWidget parent;
        Calendar_Dialog dialog(parent, std::nullopt);
        dialog.Choice().setCurrentIndex(dialog.Choice().count() - 1);
        dialog.Name().setText("Short Year");
        while (dialog.Months().rowCount() > 2) {
            dialog.Months().setCurrentCell(0, 0);
            dialog.Remove_Month();
        }
        // Two months of 30 make a year of 60; one more of 5 is added after
        // the first.
        dialog.Months().setCurrentCell(0, 0);
        dialog.Add_Month();
        dialog.Months().item(1, 0)->setText("Gap");
        dialog.Months().item(1, 1)->setText("5");
        dialog.Start_Month().setCurrentIndex(1);
        dialog.Start_Day().setValue(6);
        dialog.accept();
        QCOMPARE(dialog.Problem(), QStringLiteral("month 2 (Gap) has no day 6."));
        dialog.Start_Day().setValue(5);
        dialog.Year().setValue(-3);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.Chosen());
        const Campaign_Calendar want{{"Short Year", {{"Month 11", 30}, {"Gap", 5}, {"Month 12", 30}}}, {-3, 2, 5}};
        QCOMPARE(*dialog.Chosen(), want);
    }

    // With its list closed, a box is read by its description, the item it
    // shows, and an arrow key's choice is said; with the list open the
    // screen reader reads the list, so nothing more is said.
    void Its_boxes_tell_their_item_with_the_list_closed()
    {
        QWidget parent;
        Calendar_Dialog dialog(parent, std::nullopt);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QComboBox& choice = dialog.Choice();
        QCOMPARE(choice.accessibleDescription(), QStringLiteral("No calendar"));
        QTRY_VERIFY(choice.hasFocus());
        const auto announcer = [&] { return dialog.findChildren<Announcer*>(Qt::FindDirectChildrenOnly).constFirst(); };
        QTest::keyClick(&choice, Qt::Key_Down);
        QCOMPARE(choice.currentIndex(), 1);
        QCOMPARE(announcer()->Sentence(), choice.currentText());
        QCOMPARE(choice.accessibleDescription(), choice.currentText());
        // The month of Day 0 follows the calendar's months, and is told too.
        QCOMPARE(dialog.Start_Month().accessibleDescription(), dialog.Start_Month().currentText());
        dialog.Start_Month().setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(dialog.Start_Month().hasFocus());
        QTest::keyClick(&dialog.Start_Month(), Qt::Key_Down);
        QCOMPARE(announcer()->Sentence(), dialog.Start_Month().currentText());
        QCOMPARE(dialog.Start_Month().accessibleDescription(), dialog.Start_Month().currentText());

        // With the list open, the choice is the reader's to tell.
        choice.setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(choice.hasFocus());
        const QString before = announcer()->Sentence();
        choice.showPopup();
        QTRY_VERIFY(choice.view()->isVisible());
        choice.setCurrentIndex(2);
        QCOMPARE(announcer()->Sentence(), before);
        QCOMPARE(choice.accessibleDescription(), choice.currentText());
        choice.hidePopup();
    }

    void Opens_on_the_calendar_in_use_and_gives_none_when_asked()
    {
        QWidget parent;
        const Campaign_Calendar loom{*Find_Calendar("Loom Reckoning"), {4, 7, 2}};
        Calendar_Dialog dialog(parent, loom);
        QCOMPARE(dialog.Choice().currentText(), QStringLiteral("Loom Reckoning"));
        QVERIFY(dialog.Name().isReadOnly());
        QCOMPARE(dialog.Start_Month().currentText(), QStringLiteral("Loomfast"));
        dialog.accept();
        QCOMPARE(*dialog.Chosen(), loom);
        Calendar_Dialog none(parent, loom);
        none.Choice().setCurrentIndex(0);
        none.accept();
        QCOMPARE(none.result(), int(QDialog::Accepted));
        QVERIFY(!none.Chosen());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Calendar_Test window_tests;
    Calendar_Dialog_Test dialog_tests;
    return QTest::qExec(&window_tests, argc, argv) | QTest::qExec(&dialog_tests, argc, argv);
}

#include "calendar_test.moc"
