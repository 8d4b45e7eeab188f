// Text_Box: which edits count as long, and doing those on a scratch box.
#include "ui/text_box.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <limits>

#include "ui/accessibility/accessibility.h"

namespace skyloom {

using namespace Qt::StringLiterals;

bool Types_With_Alt(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers held = event.modifiers();
    if (!(held & Qt::AltModifier) || (held & (Qt::ControlModifier | Qt::GroupSwitchModifier))) return false;
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

Text_Box::Text_Box(const QString& text, QWidget* parent) : QLineEdit(text, parent)
{
    // QLineEdit would cut at 32767.
    setMaxLength(std::numeric_limits<int>::max());
}

// Qt 6.4 workaround: Tab's selection of the text is reported before the focus, and Orca reads it twice.
// Remove when: orca_x11_typing_in_boxes reads "-10" once without this quiet.
// Tab selects what the box holds as it gives the box the focus, and Qt
// reports that selection before the focus. A screen reader told of it
// speaks the text, and then speaks it again, selection and all, as it
// presents the focus: it is told only of the focus. Qt reports accessibility
// events only to a connected screen reader, so no test without one can ask
// Qt whether it still does this.
void Text_Box::focusInEvent(QFocusEvent* event)
{
    const Accessibility_Quiet quiet;
    QLineEdit::focusInEvent(event);
}

// Leaving, the box drops its selection, and Qt reports that before the
// focus moves: a screen reader says "Text unselected." before it names the
// control the focus comes to. The selection of a box left behind is no
// news to anyone, and a box given the focus again reports what it then
// holds.
void Text_Box::focusOutEvent(QFocusEvent* event)
{
    const Accessibility_Quiet quiet;
    QLineEdit::focusOutEvent(event);
}

void Text_Box::keyPressEvent(QKeyEvent* event)
{
    if (Types_With_Alt(*event)) {
        // Left to the window, as a key it has no use for.
        event->ignore();
        return;
    }
    if (!Is_Long_Edit(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    Edit_On_Scratch([event](QLineEdit& scratch) { QCoreApplication::sendEvent(&scratch, event); });
    event->accept();
}

void Text_Box::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    const bool long_paste = QGuiApplication::clipboard()->text().size() > Long_Text;
    // The menu's actions by the names QLineEdit gives them.
    // Qt 6.4 workaround: the standard menu's actions have no names, only translated captions.
    // Remove when: Line_edit_menu_actions_have_no_names fails.
    // An action without a name is known by QLineEdit's own caption, before
    // the tab that leads its shortcut.
    const auto is = [](const QAction* action, QLatin1StringView name, const char* caption) {
        if (!action->objectName().isEmpty()) return action->objectName() == name;
        return action->text().section(u'\t', 0, 0) == QCoreApplication::translate("QLineEdit", caption);
    };
    for (QAction* action : menu->actions()) {
        void (QLineEdit::*edit)() = nullptr;
        if (is(action, "edit-paste"_L1, "&Paste") && (long_paste || Long_Selection())) edit = &QLineEdit::paste;
        if (is(action, "edit-cut"_L1, "Cu&t") && Long_Selection()) edit = &QLineEdit::cut;
        if (is(action, "edit-delete"_L1, "Delete") && Long_Selection()) edit = &QLineEdit::del;
        if (!edit) continue;
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, [this, edit] {
            Edit_On_Scratch([edit](QLineEdit& scratch) { (scratch.*edit)(); });
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The middle button pastes the selection where that clipboard exists.
void Text_Box::mouseReleaseEvent(QMouseEvent* event)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly() &&
        clipboard->text(QClipboard::Selection).size() > Long_Text) {
        const QString pasted = clipboard->text(QClipboard::Selection);
        Edit_On_Scratch([&pasted](QLineEdit& scratch) { scratch.insert(pasted); });
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void Text_Box::dropEvent(QDropEvent* event)
{
    const QString dropped = event->mimeData()->text();
    if (dropped.size() <= Long_Text || isReadOnly() || event->source() == this) {
        QLineEdit::dropEvent(event);
        return;
    }
    const int at = cursorPositionAt(event->position().toPoint());
    Edit_On_Scratch([&](QLineEdit& scratch) {
        scratch.setCursorPosition(at);
        scratch.insert(dropped);
    });
    event->acceptProposedAction();
}

bool Text_Box::Is_Long_Edit(const QKeyEvent& event) const
{
    if (isReadOnly()) return false;
    if (event.matches(QKeySequence::Paste)) {
        return Long_Selection() || QGuiApplication::clipboard()->text().size() > Long_Text;
    }
    // Deleting a word or to the end of the line may take a long run of
    // digits or blanks.
    for (const QKeySequence::StandardKey key :
         {QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine,
          QKeySequence::DeleteCompleteLine}) {
        if (event.matches(key)) return text().size() > Long_Text;
    }
    // Anything else that edits replaces the selection.
    const bool edits = event.matches(QKeySequence::Cut) || event.key() == Qt::Key_Backspace ||
                       event.key() == Qt::Key_Delete || (!event.text().isEmpty() && event.text().at(0).isPrint());
    return edits && Long_Selection();
}

template <typename Edit>
void Text_Box::Edit_On_Scratch(Edit&& edit)
{
    QLineEdit scratch;
    scratch.setMaxLength(maxLength());
    scratch.setText(text());
    if (hasSelectedText()) {
        // The cursor stays at the end of the selection it stood at.
        const int start = selectionStart();
        const int length = selectionLength();
        if (cursorPosition() == start) {
            scratch.setSelection(start + length, -length);
        } else {
            scratch.setSelection(start, length);
        }
    } else {
        scratch.setCursorPosition(cursorPosition());
    }
    edit(scratch);
    if (scratch.text() != text()) setText(scratch.text());
    if (scratch.hasSelectedText()) {
        setSelection(scratch.selectionStart(), scratch.selectionLength());
    } else {
        setCursorPosition(scratch.cursorPosition());
    }
}

} // namespace skyloom
