// What screen readers hear where Qt's own guess falls short: roles (Qt reads
// a plain QWidget window as a client area and a line as a border), and the
// captions a read-out is spoken with.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QWidget>

class QMenu;

namespace skyloom {

// From now on the widget reports this role to assistive technology.
void Set_Accessible_Role(QWidget& widget, QAccessible::Role role);

// The captions of a control that shows a value, the labels of those
// objectNames among its siblings (either name may be empty), for a screen
// reader that reads the window line by line (Orca's flat review) as much as
// for one that reads the control alone.
// - A label (a read-out) is labelled by its row's caption and named by its
//   column's caption and what it shows: "Modified -10", spoken "Temperature
//   Modified -10" on its own. A review line takes a label's name alone, and
//   the row's caption already stands first on that line.
// - A text box, whose text a review line reads bare, gets an unseen caption
//   of its column's text just before it, which that line reads first:
//   "Change In 3". Nothing else meets it: it takes no focus, no pointer
//   finds it, and the box's own name is unchanged.
void Set_Accessible_Captions(QWidget& control, const QString& row_caption, const QString& column_caption);

// The box's unseen caption; none unless Set_Accessible_Captions gave it a
// column.
QObject* Review_Caption(const QWidget& box);

// The menu, and its submenus, read as the eye sees them: a disabled item
// is reached by the arrow keys and heard as unavailable rather than passed
// over, each item is named with its shortcut ("Weather Log… Ctrl+L"), and
// a submenu closed by Escape gives the focus back to its item in words.
void Read_Menu_As_Seen(QMenu& menu);

// While it lives, Qt tells assistive technology of no change: for work on
// a window that is not shown, such as building one, whose every control
// would otherwise be reported as it gets its name, text and state, hundreds
// of events that a screen reader works through, one round trip each,
// before it can speak anything else. A window once shown is read from what
// it then is. A user hears the difference: built and shown without it, the
// Edit Values window sent 552 events, which Orca 43 took 4.6 s to work
// through before it spoke the window; now its first opening sends 6, and
// Orca speaks it 0.3 to 1.0 s after the key (bench/ui/measure-edit-opening,
// bench/ui/measure-orca-edit-opening).
class Accessibility_Quiet {
public:
    Accessibility_Quiet();
    ~Accessibility_Quiet();
    Accessibility_Quiet(const Accessibility_Quiet&) = delete;
    Accessibility_Quiet& operator=(const Accessibility_Quiet&) = delete;

private:
    QAccessible::UpdateHandler previous_;
};

// While it lives, a modal dialog over the window is open or about to be,
// and assistive technology is told of the way back the way a screen reader
// hears best. As the dialog closes, Qt reports the window active again and
// the focus back on its control; Orca 43 meets a window made active as a
// new place, and speaks its name and the focused control's whole context
// ("Skyloom frame. Month/Season panel. Winter (1) ...") before the result
// of what the dialog asked for, whatever that work announces. So the
// window's activation is not told, and the focus coming back is held and
// told on the event loop's next turn once the window is active again,
// after the work that follows the dialog has announced its result: a screen reader hears the result first
// and then the control the focus is on, without the window. A dialog that
// opens before then, such as a refusal's box after a file dialog, takes
// the held focus over.
class Dialog_Return {
public:
    explicit Dialog_Return(QWidget& window);
    ~Dialog_Return();
    // The work after the dialog over the window announces its result
    // later than the event loop's next turn (a file saved in the
    // background): the focus is told after that announcement.
    static void Result_To_Come(QWidget& window);
    Dialog_Return(const Dialog_Return&) = delete;
    Dialog_Return& operator=(const Dialog_Return&) = delete;
};

// Speaks a sentence to a screen reader without moving the focus: from Qt
// 6.8 on by Qt's announcement event for its window.
// Qt 6.4 workaround: no announcement event, and a changed name reaches Orca 43 without its text.
// Remove when: Qt 6.8 is the oldest Qt Skyloom builds with (the QT_VERSION fence in Announce).
// Before 6.8 Qt reports a changed name or description by the object alone,
// which Orca cannot speak; what Orca does speak is a notification that
// appears. So the announcer is a notification of its window, not a widget,
// that no one sees, whose text is the sentence, and that appears anew with
// each one. Orca 43 starts every notification with the word "notification",
// except one that stands in a status bar: the announcer's parent is a
// status bar of its own, as unseen as it is.
class Announcer final : public QObject {
    Q_OBJECT

public:
    explicit Announcer(QWidget& window);

    void Announce(const QString& sentence);

    QWidget& Window() const { return window_; }
    // The status bar the notification stands in, for assistive technology.
    QObject* Status_Bar() const { return status_bar_; }
    const QString& Sentence() const { return sentence_; }
    bool Appeared() const { return appeared_; }

private:
    QWidget& window_;
    QObject* status_bar_ = nullptr;
    QString sentence_;
    bool appeared_ = false;
};

} // namespace skyloom
