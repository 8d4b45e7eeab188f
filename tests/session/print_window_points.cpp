// Writes the places that the desktop-session scripts click and check, as
// shell assignments, taken from the two windows themselves: each window's
// client area and the middle of each of its named controls, in pixels of
// the client area. It builds the main window on the platform it is given
// (offscreen), clicks "Edit Values..." and reads the Edit Values window as
// it opened. A script sources the file and clicks "$Form1_Command1_x"
// "$Form1_Command1_y" instead of a number copied from the layout.
//
// Usage: print_window_points OUTPUT_FILE
#include <QAbstractButton>
#include <QApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTest>
#include <QTextStream>
#include <QWidget>
#include <cstdio>

#include "ui/edit_window.h"
#include "ui/main_window.h"
#include "tests/support/recording_help_launcher.h"

namespace {

// What a reader of the file sees beside a control's numbers: its caption,
// or what a screen reader calls it.
QString Caption(const QWidget& control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
    for (const char* property : {"text", "title"}) {
        const QString text = control.property(property).toString();
        if (!text.isEmpty()) return text;
    }
    return control.accessibleName();
}

void Write_Window(QTextStream& out, const QWidget& window)
{
    const QString form = window.objectName();
    out << "\n# " << form << " \"" << window.windowTitle() << "\": its client area\n";
    out << form << "_width=" << window.width() << '\n';
    out << form << "_height=" << window.height() << '\n';
    // The layout's names, which are shell names too; Qt's own children
    // (qt_...) and unnamed ones are left out.
    static const QRegularExpression layout_name(QStringLiteral("^(?!qt_)[A-Za-z][A-Za-z0-9_]*$"));
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!layout_name.match(control->objectName()).hasMatch()) continue;
        const QRect place(control->mapTo(&window, QPoint(0, 0)), control->size());
        const QString name = form + u'_' + control->objectName();
        out << "# " << control->objectName() << " \"" << Caption(*control) << "\" at (" << place.x() << ", "
            << place.y() << "), " << place.width() << " x " << place.height() << '\n';
        out << name << "_x=" << place.center().x() << '\n';
        out << name << "_y=" << place.center().y() << '\n';
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_window_points OUTPUT_FILE\n");
        return 2;
    }
    // Nothing here asks for help.
    skyloom::testing::Recording_Help_Launcher help;
    skyloom::Form1 main_window(help);
    main_window.show();
    if (!QTest::qWaitForWindowExposed(&main_window)) {
        std::fprintf(stderr, "print_window_points: the main window was not shown\n");
        return 1;
    }
    auto* edit_values = main_window.findChild<QWidget*>(QStringLiteral("Command1"));
    if (!edit_values) {
        std::fprintf(stderr, "print_window_points: the main window has no Command1 (Edit Values...)\n");
        return 1;
    }
    QTest::mouseClick(edit_values, Qt::LeftButton);
    skyloom::Form2* edit_window = main_window.Edit_Window();
    if (!edit_window || !QTest::qWaitForWindowExposed(edit_window)) {
        std::fprintf(stderr, "print_window_points: Edit Values did not open\n");
        return 1;
    }

    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "print_window_points: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "# Written by print_window_points from the windows themselves; source it.\n"
           "# Pixels of each window's client area: its size, and the middle of each\n"
           "# named control (FORM_CONTROL_x, FORM_CONTROL_y).\n";
    Write_Window(out, main_window);
    Write_Window(out, *edit_window);
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit()) {
        std::fprintf(stderr, "print_window_points: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
