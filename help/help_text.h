// The text of a help topic, read-only, as a document a listener can move
// through: Tab and Backtab walk the links, h and Shift+H the headings, and
// a screen reader is told of the link, heading or table cell the caret
// stands on as of an object of its own, with its role (help_accessible.h).
#pragma once

#include <QTextBrowser>

#include <functional>
#include <memory>

#include "help/help_outline.h"

class QAccessibleEvent;
class QAccessibleInterface;

namespace skyloom {

class Help_Accessible_Parts;

// Where the help text's own reports to assistive technology go: by default
// (nullptr) to Qt, which passes them on while a screen reader listens. A
// test records them here.
using Accessibility_Report = void (*)(QAccessibleEvent& event);
void Set_Accessibility_Report(Accessibility_Report report);

class Help_Text final : public QTextBrowser {
    Q_OBJECT

public:
    explicit Help_Text(QWidget* parent = nullptr);
    ~Help_Text() override;

    // Shows a topic from its start. Quietly, when the screen reader is then
    // told of the new topic by Announce_Topic: otherwise it would hear the
    // old text removed and the new one inserted first.
    void Show_Html(const QString& html, bool quietly);
    const Help_Outline& Outline() const { return outline_; }
    Help_Accessible_Parts& Accessible_Parts() const { return *parts_; }

    // Tells a screen reader which topic is shown: its first heading, as the
    // object that has the focus, or the text itself when it has none.
    void Announce_Topic();

    // Moves the caret to that heading and tells a screen reader so; false
    // where there is no further heading that way.
    bool Go_To_Next_Heading();
    bool Go_To_Previous_Heading();
    // Follows the link as Enter on it does.
    void Follow_Link(int index);

    // The part a screen reader was last told has the focus, or none.
    QAccessibleInterface* Focused_Part() const { return focused_part_; }

    // A screen reader has presented that part as the focus: Orca 43 asks a
    // focused object's caret once it has spoken it. A heading reached gives
    // the focus back to the text then, and not before, for Orca drops a
    // focus it is told of while a later one waits.
    void Part_Presented(const QAccessibleInterface* part);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Go_To_Heading(int index);
    // Runs a key's handling with Qt's own reports of the caret held back,
    // then tells what the key did.
    void Handle_Quietly(const std::function<void()>& handle);
    void Tell_Focus(QAccessibleInterface* part);
    // Tells of the text's caret, and of its selection if it has one, and
    // that the text has the focus again after a part.
    void Tell_Caret();
    void Take_Focus_Back();
    // After the caret moved: after a key, tells of the link it selects or
    // the cell it came into, or else of the caret's move itself.
    void Follow_Caret(bool tell_caret);

    Help_Outline outline_;
    std::unique_ptr<Help_Accessible_Parts> parts_;
    QAccessibleInterface* focused_part_ = nullptr;
    // The part last told as having the focus, until the text takes it back.
    QAccessibleInterface* told_part_ = nullptr;
    // The heading told, until it gives the text the focus back.
    const QAccessibleInterface* heading_to_give_back_ = nullptr;
    // The link or cell the caret is on.
    QAccessibleInterface* caret_part_ = nullptr;
    // While a key is handled quietly, and whether a part was told then.
    bool keys_in_hand_ = false;
    bool told_after_key_ = false;
};

} // namespace skyloom
