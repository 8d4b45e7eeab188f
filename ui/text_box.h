// The windows' single-line boxes: any text of any length, with edits of a
// long text kept from growing the box's undo memory.
#pragma once

#include <QLineEdit>

class QKeyEvent;

namespace skyloom {

// Whether the key would type with Alt held and AltGr not: Qt reports a
// character typed with AltGr without Alt on X11 and Wayland (AltGr is its
// own level there, not Alt), as Ctrl+Alt on Windows (where the system
// sends AltGr as the two), and with Qt::GroupSwitchModifier where a
// keyboard switches groups with it. What is left is Alt itself.
bool Types_With_Alt(const QKeyEvent& event);

// A box that takes text of any length.
// Qt 6.4 workaround: QLineEdit keeps the memory of its undo steps after setText has dropped them.
// Remove when: Line_edit_keeps_undo_memory_after_setText fails.
// QLineEdit records each character an edit inserts or removes as an undo
// step of its own, and keeps the memory of those steps for as long as the
// box lives: a megabyte pasted, or selected and deleted, holds on to 16 to
// 32 MB. So an edit that inserts or removes a long text is done on a
// scratch box, whose steps die with it, and its result is set as the text
// (such an edit cannot be undone, like any other setText).
//
// A press with Alt types nothing: a screen reader's user presses
// Alt+letter by reflex to reach a control, the captions have no access
// keys, and the letter would silently change what the next operation reads.
class Text_Box final : public QLineEdit {
public:
    // Created with its first text, a box reports no edit of it to
    // assistive technology.
    Text_Box(const QString& text, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    static constexpr qsizetype Long_Text = 4096;

    bool Long_Selection() const { return selectionLength() > Long_Text; }
    bool Is_Long_Edit(const QKeyEvent& event) const;

    template <typename Edit>
    void Edit_On_Scratch(Edit&& edit);
};

} // namespace skyloom
