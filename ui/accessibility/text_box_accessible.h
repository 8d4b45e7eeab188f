// A text box as assistive technology reads and edits it.
// Qt 6.4 workaround: Qt's accessible line edit loops forever on some word and sentence questions.
// Remove when: Line_edit_text_interface_hangs_on_word_questions fails, and with it the canary of
// the style run in attributes(): Qt's own interface then serves.
// Qt's own interface finds a word or sentence by a search that never ends
// at the end of the text, or at a first character that is no letter (the
// "-" of "-10"): a screen reader that asks for the word after Ctrl+Left
// would freeze the program. This one divides the text once, in a pass that
// always ends, and reads the pieces from that division; the accessibility
// factory gives it to every QLineEdit.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QList>
#include <QString>

namespace skyloom {

// Where a text divides into pieces of a boundary type: ascending, from 0 to
// the text's length (only 0 for an empty text). A box holds one line, so a
// line, a paragraph or no boundary at all is the whole text.
QList<int> Text_Boundaries(const QString& text, QAccessible::TextBoundaryType type);

class Text_Box_Accessible final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface {
public:
    explicit Text_Box_Accessible(QLineEdit* box);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
    // Its one child, if it has one: its unseen caption (Review_Caption),
    // which stands outside it, at no point a pointer can be over.
    QAccessibleInterface* childAt(int x, int y) const override;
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

    // QAccessibleEditableTextInterface
    void deleteText(int start_offset, int end_offset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int start_offset, int end_offset, const QString& text) override;

private:
    enum class Piece { Before, At, After };

    QLineEdit* Box() const { return qobject_cast<QLineEdit*>(widget()); }
    // What the box shows: its text, or what stands for it in a password box.
    QString Shown() const { return Box()->displayText(); }
    QString Piece_Near(Piece piece, int offset, QAccessible::TextBoundaryType type, int* start_offset,
                       int* end_offset) const;
};

} // namespace skyloom
