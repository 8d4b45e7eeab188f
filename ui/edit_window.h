// Form2, the Edit Values window: both modifier tables as a grid of 66 boxes.
// It owns only the texts of its boxes; "OK" commits them into the tables.
#pragma once

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "model/entries.h"
#include "model/state.h"
#include "ui/controls.h"
#include "ui/focus_ring.h"
#include "ui/help_launcher.h"

namespace skyloom {

// The controls are named after the window's own names: the boxes
// High_Mtn_Temp_Val ... Fall3_Wind_Val, the buttons Command1 to Command3,
// and the label arrays as "<array>_<index>": the terrain row labels
// Label1_0 ... Label1_9, the season row labels Label2_0 ... Label2_11, and
// the column headings Label3_0/Label3_1 ("Temp."), Label4_0/Label4_1
// ("Precip.") and Label5_0/Label5_1 ("Wind"), index 0 over the terrain
// block and 1 over the season block.
class Announcer;

class Form2 : public QWidget {
    Q_OBJECT

public:
    // Disables main_window, then fills every box from the tables. The
    // window has no parent widget, so that the main window's being disabled
    // leaves it enabled.
    Form2(Model_State& state, QWidget& main_window, Help_Launcher& help);
    ~Form2() override;

    // Shows the window with the texts its boxes hold and enables it.
    void Open();

    // The captions of the layout, each with its control's size, weight and
    // kind: what the face is chosen by, before any window exists.
    static std::vector<Caption_Box> Captions();

    // What OK runs on the 66 box texts, giving the texts the boxes then
    // show; Commit_Tables on the state unless the main window runs it as a
    // step of its own (to be undone, logged and kept).
    using Committer = std::function<Table_Texts(const Table_Texts&)>;
    void Set_Committer(Committer commit) { commit_ = std::move(commit); }

    // The box texts, in table order, and showing others (OK's committed
    // values, a climate chosen, an undo, a campaign opened). Only the boxes
    // whose text differs are set, and no screen reader is told of each: it
    // would work through 66 changes before it spoke what the main window
    // announces about them, and a box is read as it is when the reader
    // comes to it.
    Table_Texts Texts() const;
    void Show_Texts(const Table_Texts& texts);

    // Tells a screen reader the sentence, as this window's.
    void Speak(const QString& sentence);

signals:
    // After OK: what the commit made of the typed cells, in words.
    void Committed(const QString& report);
    // The hear-again key was pressed in this window.
    void Weather_Asked();

    // The close box: the main window is enabled again and this window is
    // hidden; its owner deletes it once the close event is over.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static const Layout_Row<Form2> Buttons[];

    // Creates the controls, each box with its text.
    void Build(const Window_Fonts& fonts, const Table_Texts& texts);
    // The arrow keys in the grid: the box to go to from `cell` by the key,
    // or none.
    QLineEdit* Box_Beside(std::size_t cell, const QKeyEvent& key) const;
    // The keys that move farther: F6 between the grid and the buttons,
    // Ctrl+Home and Ctrl+End to the first and last cell, Page Up and Page
    // Down to the top and bottom of the column. The control to go to from
    // `from` (a box or a button), or none when the key is not one of them.
    QWidget* Far_Move(QWidget& from, const QKeyEvent& key) const;
    // Moves the focus as Tab would, or, when the key leads where the focus
    // already is, speaks that control, so that no key goes unheard.
    void Move_Focus(QWidget& from, QWidget& to);

    void Ok_Clicked();
    void Cancel_Clicked();
    void Help_Clicked();
    void Leave();
    void Show_Or_Hide(bool shown);

    Model_State& state_;
    Committer commit_;
    QWidget& main_window_;
    Help_Launcher& help_;
    // In table order: terrain rows, then season rows, each Temp, Precip, Wind.
    std::array<QLineEdit*, Table_Cells> boxes_{};
    // Each cell's row caption and column heading: "Fall (3) Wind".
    std::array<QString, Table_Cells> cell_captions_;
    QPushButton* command1_ = nullptr;  // OK
    QPushButton* command2_ = nullptr;  // Cancel
    QPushButton* command3_ = nullptr;  // Help
    Focus_Ring focus_ring_;
    Announcer* announcer_ = nullptr;
    // The box that had the focus last: OK and Cancel take the focus as they
    // are pressed, and the window shown again gives it back to this box.
    QPointer<QWidget> last_box_;
    QMetaObject::Connection focus_watch_;
};

} // namespace skyloom
