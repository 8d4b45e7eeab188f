// The Weather Log's Cause and Condition columns and its CSV: the columns a
// campaign's choices bring, what each says of a day, the quoting of texts
// that hold commas and quotes, and the window's keys and reading order.
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "campaign/campaign_document.h"
#include "model/calendar.h"
#include "model/state.h"
#include "model/weather_log.h"
#include "tests/support/window_fixture.h"
#include "ui/campaign_actions.h"
#include "ui/log_window.h"

using namespace skyloom;
using namespace skyloom::testing;

namespace {

// A described day of these totals.
Log_Entry Day(std::int16_t day, Log_Cause cause, std::int64_t temp, std::int64_t precip, std::int16_t wind,
              std::string climate)
{
    Log_Entry entry;
    entry.Day = day;
    entry.Cause = cause;
    entry.Modified = {temp, precip, wind};
    entry.Temperature_Val = Temp_Word(temp);
    entry.Precipitation_Val = Precip_Word(precip);
    entry.Wind_Val = Wind_Word(wind);
    entry.Climate_Id = std::move(climate);
    return entry;
}

// Four days: the start, not yet described; a blizzard under a climate; a
// hot still day of an advance under a climate from another Skyloom; and
// the terrain moved to Forest.
Weather_Log Four_Days()
{
    Weather_Log log;
    Log_Entry start = Day(0, Log_Cause::Start, -20, 11, 11, "");
    start.Temperature_Val = start.Precipitation_Val = start.Wind_Val = "---";
    log.Append(start);
    log.Append(Day(1, Log_Cause::Next_Day, -20, 30, 48, "rainy-coast"));
    log.Append(Day(2, Log_Cause::Advance, 47, 0, 0, "far-north"));
    Log_Entry forest = Day(2, Log_Cause::Choice, 10, 25, 25, "far-north");
    forest.Terrain_Row = 3;
    log.Append(forest);
    return log;
}

// Months whose names a CSV must quote.
Campaign_Calendar Quoted_Months()
{
    return {Calendar{"Odd Reckoning", {{"Harvest, \"Late\"", 30}, {"Frost", 30}}}, {1, 1, 1}};
}

} // namespace

class Log_Columns_Test : public Window_Fixture {
    Q_OBJECT

private:
    Campaign_Document& Document() { return window_->Document(); }
    Log_Window& Shown_Log()
    {
        window_->Actions().Show_Log();
        Log_Window* log = window_->Actions().Log_Window_Made();
        if (!log) qFatal("no Weather Log after Show_Log");
        return *log;
    }
    void Name_Conditions(bool named)
    {
        Display_Choices display = Document().Display();
        display.Name_Conditions = named;
        Document().Set_Display(display);
    }

private slots:
    void Csv_gives_the_cause_climate_date_and_condition_data()
    {
        QTest::addColumn<bool>("dated");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QStringList>("lines");
        const QString words = "Modified,Precipitation,Precipitation Modified,Wind,Wind Modified";
        QTest::newRow("counted days, no conditions")
            << false << false
            << QStringList{"Day,Cause,Season,Terrain,Climate,Temperature,Temperature " + words,
                           "0,Start,Winter (1),High Mountains,,---,-20,---,11,---,11",
                           "1,Next Day,Winter (1),High Mountains,Rainy Coast,Cold,-20,Slight,30,Strong,48",
                           "2,Advance,Winter (1),High Mountains,far-north,Very Hot,47,None,0,None,0",
                           "2,New Terrain,Winter (1),Forest,far-north,Moderate,10,Slight,25,Breeze,25"};
        QTest::newRow("dated days")
            << true << false
            << QStringList{"Date,Day,Cause,Season,Terrain,Climate,Temperature,Temperature " + words,
                           R"("1 Harvest, ""Late"", Year 1",0,Start,Winter (1),High Mountains,,---,-20,---,11,---,11)",
                           R"("2 Harvest, ""Late"", Year 1",1,Next Day,Winter (1),High Mountains,Rainy Coast,Cold,)"
                           "-20,Slight,30,Strong,48",
                           R"("3 Harvest, ""Late"", Year 1",2,Advance,Winter (1),High Mountains,far-north,Very Hot,)"
                           "47,None,0,None,0",
                           R"("3 Harvest, ""Late"", Year 1",2,New Terrain,Winter (1),Forest,far-north,Moderate,)"
                           "10,Slight,25,Breeze,25"};
        QTest::newRow("named conditions")
            << false << true
            << QStringList{"Day,Cause,Season,Terrain,Climate,Temperature,Temperature " + words + ",Condition",
                           "0,Start,Winter (1),High Mountains,,---,-20,---,11,---,11,",
                           "1,Next Day,Winter (1),High Mountains,Rainy Coast,Cold,-20,Slight,30,Strong,48,Blizzard",
                           R"(2,Advance,Winter (1),High Mountains,far-north,Very Hot,47,None,0,None,0,"Heat Wave, Calm")",
                           "2,New Terrain,Winter (1),Forest,far-north,Moderate,10,Slight,25,Breeze,25,"};
    }
    void Csv_gives_the_cause_climate_date_and_condition()
    {
        QFETCH(bool, dated);
        QFETCH(bool, named);
        QFETCH(QStringList, lines);
        const Weather_Log log = Four_Days();
        const std::optional<Campaign_Calendar> calendar =
            dated ? std::optional<Campaign_Calendar>(Quoted_Months()) : std::nullopt;
        Display_Choices display;
        display.Name_Conditions = named;
        const Log_Table_Model model(log, nullptr, &calendar, &display);
        QCOMPARE(QString::fromUtf8(Log_Csv(model)), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        // The table shows the same columns but the climate, newest day first.
        QStringList table_headings;
        for (int column = 0; column < model.columnCount(); ++column) table_headings << model.Heading(column);
        QStringList csv_headings = lines[0].split(u',');
        csv_headings.removeOne(QStringLiteral("Climate"));
        QCOMPARE(table_headings, csv_headings);
        QCOMPARE(model.Cell(0, dated ? 2 : 1), QStringLiteral("New Terrain"));
    }

    // The Condition column comes while conditions are named and goes when
    // they no longer are, on an open log, and a screen reader is given it
    // as one more column of the table with its heading.
    void The_condition_column_follows_the_display_choice()
    {
        // A hot, dry, breezy day (High Mountains in Winter (1) take 20 from
        // the temperature, add 1 to the precipitation and 1 to the wind).
        for (const auto& [box, text] : {std::pair{"Temp_SV", "60"}, {"Precip_SV", "4"}, {"Wind_SV", "24"}}) {
            Control<QLineEdit>(box).setText(text);
        }
        Click("Command3");
        Log_Window& log = Shown_Log();
        QAbstractItemModel& model = *log.Table().model();
        const int columns = model.columnCount();
        QCOMPARE(columns, Log_Table_Model::Columns);
        QAccessibleTableInterface* grid = QAccessible::queryAccessibleInterface(&log.Table())->tableInterface();
        QVERIFY(grid);

        Name_Conditions(true);
        QCOMPARE(model.columnCount(), columns + 1);
        QCOMPARE(model.headerData(columns, Qt::Horizontal).toString(), QStringLiteral("Condition"));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Apply"));
        QCOMPARE(model.index(0, columns).data().toString(), QStringLiteral("Heat Wave"));
        QCOMPARE(model.index(1, columns).data().toString(), QString());  // the start, not yet described
        QCOMPARE(grid->columnCount(), columns + 1);
        QAccessibleInterface* cell = grid->cellAt(0, columns);
        QVERIFY(cell && cell->tableCellInterface());
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Heat Wave"));
        const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
        for (QAccessibleInterface* header : headers) QAccessible::registerAccessibleInterface(header);
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first()->text(QAccessible::Name), QStringLiteral("Condition"));
        // Days played while the column shows have theirs.
        window_->activateWindow();
        Click("Command4");
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Next Day"));
        QCOMPARE(model.index(1, columns).data().toString(), QStringLiteral("Heat Wave"));

        Name_Conditions(false);
        QCOMPARE(model.columnCount(), columns);
        QCOMPARE(grid->columnCount(), columns);
        QCOMPARE(model.headerData(columns - 1, Qt::Horizontal).toString(), QStringLiteral("Wind Modified"));
        QVERIFY(!log.Copy_All().contains(QStringLiteral("Heat Wave")));
    }

    // The table first, then the three buttons in the order they stand, each
    // with an access key of its own.
    void The_log_reads_in_order_and_its_buttons_have_keys()
    {
        Name_Conditions(true);
        Log_Window& log = Shown_Log();
        QList<QWidget*> order;
        QWidget* widget = &log.Table();
        do {
            if (widget->focusPolicy() & Qt::TabFocus) order << widget;
            widget = widget->nextInFocusChain();
        } while (widget != &log.Table() && order.size() < 10);
        QStringList names;
        for (QWidget* each : order) names << each->objectName();
        QCOMPARE(names, (QStringList{"Log_Table", "Log_Copy", "Log_Copy_All", "Log_Export"}));
        QStringList keys;
        for (const char* name : {"Log_Copy", "Log_Copy_All", "Log_Export"}) {
            keys << Control_In<QPushButton>(log, name).shortcut().toString();
        }
        QCOMPARE(keys, (QStringList{"Alt+C", "Alt+A", "Alt+E"}));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Log_Columns_Test tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "log_columns_test.moc"
