// The text of a help topic, as a document a listener can move through.
#include "help/help_text.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <functional>
#include <optional>

#include "help/help_accessible.h"

namespace skyloom {

namespace {

Accessibility_Report report_to = nullptr;
int quiet_depth = 0;

// While it lives, the caret's and the text's own changes reach no screen
// reader: where Help_Text moves the caret to a part, it tells the reader of
// that part instead, and a reader told both says the line and then the part.
class Quiet_Changes {
public:
    Quiet_Changes() : previous_(QAccessible::installUpdateHandler([](QAccessibleEvent*) {})) { ++quiet_depth; }
    ~Quiet_Changes()
    {
        --quiet_depth;
        QAccessible::installUpdateHandler(previous_);
    }
    Quiet_Changes(const Quiet_Changes&) = delete;
    Quiet_Changes& operator=(const Quiet_Changes&) = delete;

private:
    QAccessible::UpdateHandler previous_;
};

void Report(QAccessibleEvent& event)
{
    if (quiet_depth > 0) return;
    if (report_to) report_to(event); else QAccessible::updateAccessibility(&event);
}

} // namespace

void Set_Accessibility_Report(Accessibility_Report report) { report_to = report; }

Help_Text::Help_Text(QWidget* parent)
    : QTextBrowser(parent), parts_(std::make_unique<Help_Accessible_Parts>(*this))
{
    Install_Help_Accessibility();
    // A click moves the caret too, and so may a screen reader.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (!keys_in_hand_) Follow_Caret(false);
    });
}

Help_Text::~Help_Text()
{
    // The parts go before the widget they read.
    focused_part_ = told_part_ = nullptr;
    heading_to_give_back_ = nullptr;
    parts_.reset();
}

void Help_Text::Show_Html(const QString& html, bool quietly)
{
    // The old topic's parts go with it, untold.
    focused_part_ = told_part_ = caret_part_ = nullptr;
    heading_to_give_back_ = nullptr;
    {
        std::optional<Quiet_Changes> quiet;
        if (quietly) quiet.emplace();
        setHtml(html);
    }
    outline_ = Outline_Of(*document());
    parts_->Rebuild();
}

void Help_Text::Announce_Topic()
{
    Tell_Focus(outline_.Headings.isEmpty() ? nullptr : parts_->Heading(0));
}

bool Help_Text::Go_To_Next_Heading()
{
    const int index = outline_.Next_Heading(textCursor().position());
    if (index < 0) return false;
    Go_To_Heading(index);
    return true;
}

bool Help_Text::Go_To_Previous_Heading()
{
    // From within a heading, the one before it.
    const int index = outline_.Previous_Heading(textCursor().selectionStart());
    if (index < 0) return false;
    Go_To_Heading(index);
    return true;
}

void Help_Text::Go_To_Heading(int index)
{
    {
        const Quiet_Changes quiet;
        QTextCursor cursor = textCursor();
        cursor.setPosition(outline_.Headings[index].Range.Start);
        setTextCursor(cursor);
        ensureCursorVisible();
    }
    Tell_Focus(parts_->Heading(index));
}

void Help_Text::Follow_Link(int index)
{
    if (index < 0 || index >= outline_.Links.size()) return;
    emit anchorClicked(QUrl(outline_.Links[index].Href));
}

void Help_Text::keyPressEvent(QKeyEvent* event)
{
    // h and Shift+H move by headings, as in a screen reader's browse mode;
    // in a read-only text the letter has no other use.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_H && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        if (modifiers == Qt::ShiftModifier) Go_To_Previous_Heading(); else Go_To_Next_Heading();
        event->accept();
        return;
    }
    Handle_Quietly([&] { QTextBrowser::keyPressEvent(event); });
}

bool Help_Text::focusNextPrevChild(bool next)
{
    bool moved = false;
    Handle_Quietly([&] { moved = QTextBrowser::focusNextPrevChild(next); });
    if (!hasFocus()) {
        // The focus left the text: its new place is told as Qt would.
        focused_part_ = told_part_ = caret_part_ = nullptr;
        heading_to_give_back_ = nullptr;
        if (QWidget* focus = QApplication::focusWidget()) {
            QAccessibleEvent event(focus, QAccessible::Focus);
            Report(event);
        }
    }
    return moved;
}

void Help_Text::Handle_Quietly(const std::function<void()>& handle)
{
    // A key that moves the caret onto a link or into a table cell is told
    // as that part, with its role, and a cell with its column's header;
    // any other move as Qt tells it.
    const QTextCursor before = textCursor();
    told_after_key_ = false;
    {
        const Quiet_Changes quiet;
        keys_in_hand_ = true;
        handle();
        keys_in_hand_ = false;
    }
    // Enter on a link shows another topic, which is told as its heading.
    if (told_after_key_) {
        Tell_Focus(focused_part_);
        return;
    }
    const QTextCursor after = textCursor();
    if (hasFocus() && (after.position() != before.position() || after.anchor() != before.anchor()))
        Follow_Caret(true);
}

void Help_Text::Tell_Focus(QAccessibleInterface* part)
{
    focused_part_ = part;
    if (keys_in_hand_) {
        // Told once the key is done, after its quiet.
        told_after_key_ = true;
        return;
    }
    if (!hasFocus()) return;
    // No part: a topic without a heading, told as the text itself.
    QAccessibleEvent event = part ? QAccessibleEvent(part, QAccessible::Focus) : QAccessibleEvent(this, QAccessible::Focus);
    Report(event);
    told_part_ = part;
    // A heading reached is where reading goes on from. A screen reader
    // reads aloud from the object that has the focus, and from a heading it
    // would read the heading alone: the text takes the focus back once the
    // heading was heard (Part_Presented).
    if (part && part->role() == QAccessible::Heading) heading_to_give_back_ = part;
}

void Help_Text::Part_Presented(const QAccessibleInterface* part)
{
    if (!part || part != heading_to_give_back_) return;
    heading_to_give_back_ = nullptr;
    // Not while the reader waits for the answer it is being given.
    QMetaObject::invokeMethod(
        this,
        [this, part] {
            if (told_part_ == part && hasFocus()) Tell_Caret();
        },
        Qt::QueuedConnection);
}

void Help_Text::Tell_Caret()
{
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        QAccessibleTextSelectionEvent selection(this, cursor.selectionStart(), cursor.selectionEnd());
        selection.setCursorPosition(cursor.position());
        Report(selection);
    }
    QAccessibleTextCursorEvent caret(this, cursor.position());
    Report(caret);
    Take_Focus_Back();
}

void Help_Text::Take_Focus_Back()
{
    // After a part, the text has the focus again. Qt's report of a part's
    // focus also tells that the text lost it, and a screen reader then
    // ignores the text's caret until it is told the text has the focus,
    // which alone it would announce as the whole text newly come to
    // ("Help text, read only, text"). Told after the caret's move, it
    // follows the caret back into the text without a word, reads what the
    // caret reaches, and takes the focus as the text's already.
    if (!told_part_) return;
    told_part_ = focused_part_ = nullptr;
    QAccessibleEvent focus(this, QAccessible::Focus);
    Report(focus);
}

void Help_Text::Follow_Caret(bool tell_caret)
{
    const QTextCursor cursor = textCursor();
    QAccessibleInterface* part = nullptr;
    if (cursor.hasSelection()) {
        part = parts_->Link(outline_.Link_Covering({cursor.selectionStart(), cursor.selectionEnd()}));
    } else if (const int table = outline_.Table_At(cursor.position()); table >= 0) {
        part = parts_->Cell(table, outline_.Tables[table].Cell_Index_At(cursor.position()));
    }
    const bool entered = part && part != caret_part_;
    caret_part_ = part;
    heading_to_give_back_ = nullptr;
    // Once the caret moves, the part the reader was told of no longer has
    // the focus. A move that reaches no new part is told as a move of the
    // text's caret.
    focused_part_ = nullptr;
    // A caret moved by a click, or by the screen reader itself as it reads
    // the text aloud, is the text's, and Qt tells of it, before this: only
    // a key tells of the part it reaches.
    if (!tell_caret) {
        Take_Focus_Back();
        return;
    }
    if (entered) {
        Tell_Focus(part);
        return;
    }
    Tell_Caret();
}

} // namespace skyloom
