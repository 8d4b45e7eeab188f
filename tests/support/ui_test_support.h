// Helpers of the window tests: typing into a box as a user does, the draws
// that script a die, and a snapshot of everything a window shows.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <string_view>
#include <vector>

#include "ui/main_window.h"

namespace skyloom::testing {

inline QString From_Model(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The draw in [0, 1) that makes Roll_Die give `die`.
constexpr double Draw_For(int die) { return (die - 0.5) / 6.0; }

inline std::vector<double> Draws_For(const QList<int>& dice)
{
    std::vector<double> draws;
    for (int die : dice) draws.push_back(Draw_For(die));
    return draws;
}

// Clicks into the box, selects what it holds and types the new text over it.
inline void Type_Into(QLineEdit& box, const QString& text)
{
    QTest::mouseClick(&box, Qt::LeftButton);
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, text);
}

// Every label's and box's text and every option's state, by control name.
inline QMap<QString, QString> Snapshot(const QWidget& window)
{
    QMap<QString, QString> shown;
    for (const QLabel* label : window.findChildren<QLabel*>()) shown[label->objectName()] = label->text();
    for (const QLineEdit* box : window.findChildren<QLineEdit*>()) shown[box->objectName()] = box->text();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isCheckable()) shown[button->objectName()] = button->isChecked() ? "on" : "off";
    }
    return shown;
}

// The names of the controls a spy on Form1::Control_Written has seen, in order.
inline QStringList Written_Names(const QSignalSpy& spy)
{
    QStringList names;
    for (const QList<QVariant>& arguments : spy) names << arguments.at(0).value<QWidget*>()->objectName();
    return names;
}

// Waits until the window takes the keyboard. QTest::qWaitForWindowActive
// is not enough for the edit window: Qt counts a window whose transient
// parent is active as active itself.
inline bool Wait_Until_Active(const QWidget* window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

inline QString Focus_Name()
{
    const QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QStringLiteral("(none)");
}

} // namespace skyloom::testing
