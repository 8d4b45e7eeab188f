// Counts the accessibility events that opening the Edit Values window sends
// to a screen reader: the first opening (which creates the window), Cancel,
// the opening of the hidden window, and OK. Each figure is the number of
// events QAccessible hands to the platform bridge from the click until the
// event loop is idle again, by event type. Qt reports events only while an
// assistive technology bus is there, so run it through
// bench/ui/measure-edit-opening, which starts a private one. Figures only.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QMetaEnum>
#include <QTest>
#include <cstdio>
#include <map>

#include "tests/support/recording_help_launcher.h"
#include "ui/edit_window.h"
#include "ui/fonts.h"
#include "ui/main_window.h"

using namespace skyloom;

namespace {

std::map<QAccessible::Event, int>& Counts()
{
    static std::map<QAccessible::Event, int> counts;
    return counts;
}

void Count(QAccessibleEvent* event) { ++Counts()[event->type()]; }

// Clicks the button and lets the event loop settle, then prints what was
// sent meanwhile and how long the click took.
void Measure(const char* what, QWidget& window, const char* button)
{
    QCoreApplication::processEvents();
    Counts().clear();
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(window.findChild<QAbstractButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    const qint64 click_ms = timer.elapsed();
    QTest::qWait(300);
    int total = 0;
    for (const auto& [type, count] : Counts()) total += count;
    std::printf("%s: %d events (click %lld ms)\n", what, total, static_cast<long long>(click_ms));
    const QMetaEnum names = QMetaEnum::fromType<QAccessible::Event>();
    for (const auto& [type, count] : Counts()) {
        const char* name = names.valueToKey(type);
        std::printf("    %-24s %d\n", name ? name : "?", count);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setFont(Make_Window_Fonts().plain);
    // The bridge to the bus is made on first use and connects in the
    // background.
    QAccessible::isActive();
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000)) {
        std::fputs("edit_open_events: accessibility is off (no assistive technology bus?)\n", stderr);
        return 2;
    }
    testing::Recording_Help_Launcher help;
    Form1 window(help);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    QTest::qWait(300);

    QAccessible::installUpdateHandler(Count);
    Measure("first \"Edit Values...\"", window, "Command1");
    Form2* edit = window.Edit_Window();
    if (!edit) return 1;
    Measure("Cancel", *edit, "Command2");
    Measure("\"Edit Values...\" again", window, "Command1");
    Measure("OK", *edit, "Command1");
    QAccessible::installUpdateHandler(nullptr);
    return 0;
}
