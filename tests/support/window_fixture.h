// The fixture of the window tests. Each test function gets a main window of
// its own, with a help launcher that only records, shown and active; the
// window goes at the end of the function, and the clipboard is emptied.
// Controls are found by their object names, as screen readers and the
// session tests find them, and typed on the way: a name the window lacks, or
// a control of another kind, stops the run naming both, rather than let the
// test go on with a null pointer.
#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QString>
#include <QWidget>
#include <memory>
#include <source_location>

#include "tests/support/recording_help_launcher.h"
#include "ui/edit_window.h"
#include "ui/main_window.h"

namespace skyloom::testing {

// Stops the test run: the window has no control of that name and kind.
[[noreturn]] void Stop_For_Missing_Control(const QWidget& window, const QString& name, const char* kind,
                                           const QWidget* found, const std::source_location& asked_at);

// The control of that name and kind in the window, its frames included.
template <typename Widget = QWidget>
Widget& Control_In(const QWidget& window, const QString& name,
                   const std::source_location& asked_at = std::source_location::current())
{
    QWidget* found = window.findChild<QWidget*>(name);
    auto* typed = qobject_cast<Widget*>(found);
    if (!typed) Stop_For_Missing_Control(window, name, Widget::staticMetaObject.className(), found, asked_at);
    return *typed;
}

class Window_Fixture : public QObject {
    Q_OBJECT

protected:
    // A control of the main window.
    template <typename Widget = QWidget>
    Widget& Control(const QString& name, const std::source_location& asked_at = std::source_location::current()) const
    {
        return Control_In<Widget>(*window_, name, asked_at);
    }

    // Clicks a button or an option of the main window, or of another window.
    void Click(const QString& name, const std::source_location& asked_at = std::source_location::current());
    static void Click(const QWidget& window, const QString& name,
                      const std::source_location& asked_at = std::source_location::current());

    // What a label or a box of the main window shows.
    QString Text(const QString& name, const std::source_location& asked_at = std::source_location::current()) const;

    // Clicks "Edit Values..." and gives the Edit Values window, if one is
    // there afterwards.
    Form2* Open_Edit_Values(const std::source_location& asked_at = std::source_location::current());

    // A key pressed with the focus on Next Day, outside every box.
    void Key_Outside(int key, Qt::KeyboardModifiers modifiers);
    // The main window's last sentence to a screen reader, or nothing.
    QString Heard() const;

    Recording_Help_Launcher help_;
    std::unique_ptr<Form1> window_;

private slots:
    void init();
    void cleanup();
};

} // namespace skyloom::testing
