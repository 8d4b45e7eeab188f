// Click timings of the two windows through their real buttons on the
// offscreen platform: Next Day, Apply with six typed boxes, the first and a
// later "Edit Values...", and OK with 66 typed cells. Each QBENCHMARK loop
// holds the click, the paint that follows it, and whatever must come back
// around it to repeat it (new typing, closing the window again); the click
// and the paint are also timed on their own inside the loop and printed at
// the end. Also the additions that a year of days could make slow: Advance
// 365 days (with and without a campaign file being kept up to date), and
// opening the Weather Log window over ten years of days; and a click 20 ms
// after Ctrl+S over the largest campaign. Figures only: nothing here is
// asserted.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "campaign/campaign_document.h"
#include "model/tables.h"
#include "model/weather_log.h"
#include "tests/support/recording_help_launcher.h"
#include "model/calendar.h"
#include "ui/calendar_actions.h"
#include "ui/campaign_actions.h"
#include "ui/edit_window.h"
#include "ui/log_window.h"
#include "ui/fonts.h"
#include "ui/main_window.h"

using namespace skyloom;

namespace {

// The time of one part of a benchmark loop, summed over the loop. QBENCHMARK
// runs a test function several times until its figure settles; each run
// overwrites the figure of the one before, and the last is printed at the
// end of the whole benchmark.
class Part_Timer {
public:
    explicit Part_Timer(const char* what) : what_(what) {}
    ~Part_Timer()
    {
        if (count_ == 0) return;
        QString key = QString::fromLatin1(QTest::currentTestFunction());
        if (const char* row = QTest::currentDataTag()) key += QLatin1String(" (") + QLatin1String(row) + u')';
        key += QLatin1String(": ") + QLatin1String(what_);
        Last_Figures()[key] = {static_cast<double>(total_ns_) / 1000.0 / static_cast<double>(count_), count_};
    }
    template <typename Work>
    void Time(Work&& work)
    {
        QElapsedTimer timer;
        timer.start();
        work();
        Record(timer.nsecsElapsed());
    }
    void Record(qint64 ns)
    {
        total_ns_ += ns;
        ++count_;
    }

    struct Figure {
        double microseconds;
        long long clicks;
    };
    static std::map<QString, Figure>& Last_Figures()
    {
        static std::map<QString, Figure> figures;
        return figures;
    }

private:
    const char* what_;
    qint64 total_ns_ = 0;
    long long count_ = 0;
};

void Click(QWidget& window, const char* name)
{
    QTest::mouseClick(window.findChild<QAbstractButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

// Two rounds of typed texts, so that every click finds texts that differ
// from what the last one wrote.
const std::array<std::array<QString, 6>, 2> Main_Entry_Texts = {{
    {"12abc", " 7.5", "250", "-3", "0.6 ", "abc"},
    {"-12x", "99.5", "1e3", "4", " 2.5", ""},
}};

std::array<QLineEdit*, Table_Cells> Edit_Boxes(const Form2& edit)
{
    std::array<QLineEdit*, Table_Cells> boxes{};
    std::size_t cell = 0;
    const auto add_rows = [&](const auto& rows) {
        for (const Row_Names& row : rows) {
            for (const char* suffix : {"_Temp_Val", "_Precip_Val", "_Wind_Val"}) {
                const QString name = QString::fromUtf8(row.Short_Name.data(), qsizetype(row.Short_Name.size()));
                boxes[cell++] = edit.findChild<QLineEdit*>(name + QLatin1String(suffix));
            }
        }
    };
    add_rows(Terrain_Names);
    add_rows(Season_Names);
    return boxes;
}

} // namespace

class Click_Bench : public QObject {
    Q_OBJECT

private:
    testing::Recording_Help_Launcher help_;
    std::unique_ptr<Form1> window_;

    Form2* Open_Edit_Window()
    {
        Click(*window_, "Command1");
        return window_->Edit_Window();
    }
    static void Click_Rows()
    {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("mouse click") << true;
        QTest::newRow("clicked signal only") << false;
    }
    static void Press(QAbstractButton& button, bool mouse)
    {
        if (mouse) {
            QTest::mouseClick(&button, Qt::LeftButton);
        } else {
            emit button.clicked(false);
        }
    }
    // The close box, and the delete that the event loop would run next.
    // The calendar and the named conditions, which bring the log its Date
    // and Condition columns.
    void Choose_Calendar_And_Conditions(bool follow)
    {
        const Campaign_Calendar calendar{*Find_Calendar("Loom Reckoning"), {1, 1, 1}};
        Calendar_Actions& actions = window_->Actions().Calendar();
        actions.Set_Asker([calendar](QWidget&, const std::optional<Campaign_Calendar>&) {
            return std::optional<std::optional<Campaign_Calendar>>(calendar);
        });
        actions.Ask_And_Set_Calendar();
        if (follow) actions.Follow_Action().trigger();
        Display_Choices display = window_->Document().Display();
        display.Name_Conditions = true;
        window_->Document().Set_Display(display);
    }
    static void Log_Rows()
    {
        QTest::addColumn<bool>("every_column");
        QTest::newRow("counted days") << false;
        QTest::newRow("dates and conditions") << true;
    }

    static void Close_Box(Form2& edit)
    {
        edit.windowHandle()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    // The program's own start-up makes the window font the application's.
    void initTestCase() { QApplication::setFont(Make_Window_Fonts().plain); }
    void cleanupTestCase()
    {
        std::printf("Parts timed inside the loops (last run of each):\n");
        for (const auto& [what, figure] : Part_Timer::Last_Figures()) {
            std::printf("  %s: %.1f us per click (%lld clicks)\n", qPrintable(what), figure.microseconds,
                        figure.clicks);
        }
    }
    void init()
    {
        window_ = std::make_unique<Form1>(help_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QCoreApplication::processEvents();
    }
    void cleanup()
    {
        window_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The very first opening in the process, with whatever the toolkit does
    // once only (the first line edits, their style), and the paint that
    // follows it. Runs first, so that nothing before it warmed anything up.
    void First_Edit_Values_click_in_the_process()
    {
        Form2* edit = nullptr;
        {
            Part_Timer click("the click");
            Part_Timer paint("the first paint of the window");
            QBENCHMARK_ONCE {
                click.Time([&] { edit = Open_Edit_Window(); });
                paint.Time([] { QCoreApplication::processEvents(); });
            }
        }
        if (edit) Close_Box(*edit);
    }

    // Before each click the window has painted what the last one wrote, as
    // the event loop does between a user's clicks; otherwise the button's
    // press, which repaints the button at once, would paint those writes
    // too. The paint of this click's writes is timed on its own. The second
    // row sends the button's clicked signal without a press or release, to
    // show how much of a click is the window's own work (the operation and
    // the writes) and how much the toolkit's repaint of the pressed button.
    void Next_Day_click_data() { Click_Rows(); }
    void Next_Day_click()
    {
        QFETCH(bool, mouse);
        auto* next_day = window_->findChild<QAbstractButton*>(QStringLiteral("Command4"));
        Part_Timer click("the click");
        Part_Timer paint("the paint of what it wrote");
        QBENCHMARK {
            click.Time([&] { Press(*next_day, mouse); });
            paint.Time([] { QCoreApplication::processEvents(); });
        }
    }

    // Six boxes typed anew before each click (by setText, as the keystrokes
    // would leave them, and painted); the click then normalises and writes
    // all six.
    void Apply_click_with_six_typed_boxes_data() { Click_Rows(); }
    void Apply_click_with_six_typed_boxes()
    {
        QFETCH(bool, mouse);
        std::array<QLineEdit*, 6> boxes{};
        std::size_t index = 0;
        for (const char* name : {"Temp_SV", "Precip_SV", "Wind_SV", "Temp_CV", "Precip_CV", "Wind_CV"}) {
            boxes[index++] = window_->findChild<QLineEdit*>(QString::fromLatin1(name));
        }
        auto* apply = window_->findChild<QAbstractButton*>(QStringLiteral("Command3"));
        std::size_t round = 0;
        Part_Timer click("the click");
        Part_Timer paint("the paint of what it wrote");
        QBENCHMARK {
            const std::array<QString, 6>& texts = Main_Entry_Texts[round++ % 2];
            for (std::size_t box = 0; box < boxes.size(); ++box) boxes[box]->setText(texts[box]);
            QCoreApplication::processEvents();
            click.Time([&] { Press(*apply, mouse); });
            paint.Time([] { QCoreApplication::processEvents(); });
        }
    }

    // After a close box: every opening creates and fills 66 boxes again.
    void Edit_Values_click_creating_the_window()
    {
        Close_Box(*Open_Edit_Window());
        QCoreApplication::processEvents();
        Part_Timer click("the click");
        Part_Timer paint("the first paint of the window");
        QBENCHMARK {
            Form2* edit = nullptr;
            click.Time([&] { edit = Open_Edit_Window(); });
            paint.Time([] { QCoreApplication::processEvents(); });
            Close_Box(*edit);
            QCoreApplication::processEvents();
        }
    }

    // After Cancel: the hidden window is shown again as it was.
    void Later_Edit_Values_click()
    {
        Form2* edit = Open_Edit_Window();
        Click(*edit, "Command2");
        QCoreApplication::processEvents();
        Part_Timer click("the click");
        Part_Timer paint("the paint of the window shown again");
        QBENCHMARK {
            click.Time([&] { Open_Edit_Window(); });
            paint.Time([] { QCoreApplication::processEvents(); });
            Click(*edit, "Command2");
            QCoreApplication::processEvents();
        }
    }

    // 66 cells typed anew before each OK; OK commits them all, writes the
    // normalised texts back and hides the window, which is then opened again.
    void Ok_click_with_66_typed_cells()
    {
        Form2* edit = Open_Edit_Window();
        const std::array<QLineEdit*, Table_Cells> boxes = Edit_Boxes(*edit);
        const std::array<QString, 4> typed = {"12abc", " -7.5", "150", "3.5 "};
        std::size_t round = 0;
        Part_Timer click("the click");
        Part_Timer paint("the paint of the main window after it");
        QBENCHMARK {
            for (std::size_t cell = 0; cell < boxes.size(); ++cell) {
                boxes[cell]->setText(typed[(cell + round) % typed.size()]);
            }
            ++round;
            QCoreApplication::processEvents();
            click.Time([&] { Click(*edit, "Command1"); });
            paint.Time([] { QCoreApplication::processEvents(); });
            Open_Edit_Window();
            QCoreApplication::processEvents();
        }
    }

    // The controls are written once, at the end, however many days run.
    // With a kept file the campaign is also taken (on the zero timer, in
    // the paint's turn of the event loop) and handed to the writer thread.
    void Advance_365_days_data()
    {
        QTest::addColumn<bool>("kept");
        QTest::newRow("no campaign file") << false;
        QTest::newRow("campaign file kept") << true;
    }
    void Advance_365_days()
    {
        QFETCH(bool, kept);
        QTemporaryDir folder;
        if (kept && !window_->Actions().Save_File(folder.filePath("bench.skyloom"))) QFAIL("cannot save");
        Part_Timer click("the click");
        Part_Timer paint("the paint of what it wrote");
        QBENCHMARK {
            click.Time([&] { window_->Actions().Advance(365); });
            paint.Time([] { QCoreApplication::processEvents(); });
        }
        window_->Actions().Finish_Writing();
    }

    // Ten years at once under a calendar the season follows, conditions
    // named: each day may first move the season step, logged as its choice.
    void Advance_3650_days_with_the_season_following()
    {
        Choose_Calendar_And_Conditions(true);
        if (!window_->Actions().Calendar().Follow_Action().isChecked()) QFAIL("the season does not follow");
        Part_Timer click("the click");
        Part_Timer paint("the paint of what it wrote");
        QBENCHMARK {
            click.Time([&] { window_->Actions().Advance(3650); });
            paint.Time([] { QCoreApplication::processEvents(); });
        }
    }

    // Ctrl+S over the largest campaign kept, then a Next Day click 20 ms
    // later: from the click's moment to the end of its paint. A click that
    // came while the window was still busy with the save waits for it, and
    // that wait is counted.
    void Click_20_ms_after_Ctrl_S()
    {
        QTemporaryDir folder;
        for (std::size_t days = 0; days < Weather_Log::Max_Entries; days += Max_Advance_Days) {
            window_->Actions().Advance(Max_Advance_Days);
        }
        if (!window_->Actions().Save_File(folder.filePath("largest.skyloom"))) QFAIL("cannot save");
        auto* next_day = window_->findChild<QAbstractButton*>(QStringLiteral("Command4"));
        constexpr qint64 Click_Moment_Ns = 20'000'000;
        Part_Timer key("Ctrl+S itself");
        Part_Timer click("the click from its moment to its paint");
        QBENCHMARK {
            QElapsedTimer since_key;
            since_key.start();
            key.Time([&] { QTest::keyClick(next_day, Qt::Key_S, Qt::ControlModifier); });
            while (since_key.nsecsElapsed() < Click_Moment_Ns) QCoreApplication::processEvents();
            QTest::mouseClick(next_day, Qt::LeftButton);
            QCoreApplication::processEvents();
            click.Record(since_key.nsecsElapsed() - Click_Moment_Ns);
            // The save's own result, before the next round.
            window_->Actions().Finish_Writing();
            QCoreApplication::processEvents();
        }
    }

    // Next Day with the log window open over ten years of days, a day
    // selected: the new day's row comes in at the top.
    void Next_Day_with_the_log_window_open_data() { Log_Rows(); }
    void Next_Day_with_the_log_window_open()
    {
        QFETCH(bool, every_column);
        if (every_column) Choose_Calendar_And_Conditions(false);
        window_->Actions().Advance(3650);
        window_->Actions().Show_Log();
        QCoreApplication::processEvents();
        window_->Actions().Log_Window_Made()->Table().selectRow(10);
        window_->activateWindow();
        Part_Timer click("the click");
        Part_Timer paint("the paint of both windows");
        QBENCHMARK {
            click.Time([&] { Click(*window_, "Command4"); });
            paint.Time([] { QCoreApplication::processEvents(); });
        }
        delete window_->Actions().Log_Window_Made();
    }

    // Ctrl+L over ten years of days: the window is made, filled and shown.
    void Log_window_opening_with_3650_days_data() { Log_Rows(); }
    void Log_window_opening_with_3650_days()
    {
        QFETCH(bool, every_column);
        if (every_column) Choose_Calendar_And_Conditions(false);
        window_->Actions().Advance(3650);
        QCoreApplication::processEvents();
        Part_Timer click("the key");
        Part_Timer paint("the first paint of the window");
        QBENCHMARK {
            click.Time([&] { window_->Actions().Show_Log(); });
            paint.Time([] { QCoreApplication::processEvents(); });
            delete window_->Actions().Log_Window_Made();
            QCoreApplication::processEvents();
        }
    }
};

QTEST_MAIN(Click_Bench)
#include "click_bench.moc"
