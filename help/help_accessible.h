// What assistive technology reads of a help topic. Qt 6.4 gives a text
// browser one flat text object: headings are read as plain lines, links are
// not called links, and a table comes one cell at a time with no header.
// Here the text keeps a text interface of its own, and gains children: one
// object for each heading (role Heading), link (role Link, whose action
// follows it) and table (role Table, with the table interface), the table
// with its cells (roles ColumnHeader and Cell, with the cell interface, each
// cell knowing its column's header). Help_Text tells the screen reader
// which of them the caret is on as a focus change, so that it says "link",
// "heading" and a cell's column header itself.
//
// Qt 6.4 has no interface for a heading's level; a heading says its level
// in its description instead.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>

#include "help/help_outline.h"

class QTextDocument;

namespace skyloom {

class Help_Text;

// The objects for one topic's parts, made anew with each topic. They are
// registered with Qt's accessibility cache, which knows them by id, and
// removed from it when the topic changes or the text goes.
class Help_Accessible_Parts {
public:
    explicit Help_Accessible_Parts(Help_Text& text);
    ~Help_Accessible_Parts();
    Help_Accessible_Parts(const Help_Accessible_Parts&) = delete;
    Help_Accessible_Parts& operator=(const Help_Accessible_Parts&) = delete;

    // After the outline changed.
    void Rebuild();

    // The text's children, in reading order.
    int Count() const { return int(parts_.size()); }
    QAccessibleInterface* Part(int index) const;
    int Index_Of(const QAccessibleInterface* part) const { return int(parts_.indexOf(part)); }

    QAccessibleInterface* Heading(int index) const;
    QAccessibleInterface* Link(int index) const;
    QAccessibleInterface* Cell(int table, int cell) const;

private:
    void Clear();

    Help_Text& text_;
    QList<QAccessibleInterface*> parts_;
    QList<QAccessibleInterface*> headings_;
    QList<QAccessibleInterface*> links_;
    QList<QAccessibleInterface*> tables_;
    QList<QList<QAccessibleInterface*>> cells_;
    QList<QAccessible::Id> ids_;
};

// The help text itself: a read-only multi-line text, as Qt reads a text
// browser, whose children are its parts.
class Help_Text_Accessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit Help_Text_Accessible(Help_Text* text);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    // QAccessibleTextInterface
    void selection(int selection_index, int* start_offset, int* end_offset) const override;
    int selectionCount() const override;
    void addSelection(int start_offset, int end_offset) override;
    void removeSelection(int selection_index) override;
    void setSelection(int selection_index, int start_offset, int end_offset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start_offset, int end_offset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start_offset,
                             int* end_offset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start_offset,
                            int* end_offset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start_offset,
                         int* end_offset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int start_index, int end_index) override;
    QString attributes(int offset, int* start_offset, int* end_offset) const override;

    using QAccessibleWidget::text;

private:
    Help_Text* Text() const;
};

// The word, sentence, line or other piece of the document holding that
// offset. The pieces of a kind follow one another with no gap, each line
// and paragraph with the break that ends it, as screen readers read them.
Text_Range Piece_At(const QTextDocument& document, int offset, QAccessible::TextBoundaryType type);

// Where on the screen a stretch of the text is shown.
QRect Screen_Rect_Of(const Help_Text& text, Text_Range range);

// Gives every Help_Text the interface above.
void Install_Help_Accessibility();

} // namespace skyloom
