// A line edit's accessible text, read from one division of its text into
// pieces, and edited through the line edit itself.
#include "ui/accessibility/text_box_accessible.h"

#include "ui/accessibility/accessibility.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <QVariant>
#include <algorithm>
#include <optional>

namespace skyloom {
namespace {

// Qt's finder for a boundary type that divides a line; none for the ones
// that take a line whole.
std::optional<QTextBoundaryFinder::BoundaryType> Finder_Type(QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::CharBoundary:
        return QTextBoundaryFinder::Grapheme;  // a letter with its accents, a character beyond 16 bits
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
    case QAccessible::NoBoundary:
        break;
    }
    return std::nullopt;
}

} // namespace

QList<int> Text_Boundaries(const QString& text, QAccessible::TextBoundaryType type)
{
    const int length = static_cast<int>(text.size());
    QList<int> boundaries{0};
    if (length == 0) return boundaries;
    if (const auto finder_type = Finder_Type(type)) {
        // Only forward, each boundary past the one before: at most one step
        // a character.
        QTextBoundaryFinder finder(*finder_type, text);
        for (int step = 0; step < length; ++step) {
            const qsizetype next = finder.toNextBoundary();
            if (next <= boundaries.back() || next >= length) break;
            boundaries.append(static_cast<int>(next));
        }
    }
    boundaries.append(length);
    return boundaries;
}

Text_Box_Accessible::Text_Box_Accessible(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

void* Text_Box_Accessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State Text_Box_Accessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = Box()->isReadOnly();
    state.editable = !Box()->isReadOnly();
    state.passwordEdit = Box()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

QString Text_Box_Accessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value) return Shown();
    return QAccessibleWidget::text(kind);
}

void Text_Box_Accessible::setText(QAccessible::Text kind, const QString& text)
{
    if (kind == QAccessible::Value) {
        Box()->setText(text);
        return;
    }
    QAccessibleWidget::setText(kind, text);
}

QAccessibleInterface* Text_Box_Accessible::childAt(int, int) const { return nullptr; }

int Text_Box_Accessible::childCount() const { return Review_Caption(*Box()) ? 1 : 0; }

QAccessibleInterface* Text_Box_Accessible::child(int index) const
{
    return index == 0 ? QAccessible::queryAccessibleInterface(Review_Caption(*Box())) : nullptr;
}

int Text_Box_Accessible::indexOfChild(const QAccessibleInterface* child) const
{
    const QObject* caption = Review_Caption(*Box());
    return caption && child && child->object() == caption ? 0 : -1;
}

void Text_Box_Accessible::selection(int selection_index, int* start_offset, int* end_offset) const
{
    *start_offset = *end_offset = 0;
    if (selection_index != 0 || !Box()->hasSelectedText()) return;
    *start_offset = Box()->selectionStart();
    *end_offset = Box()->selectionEnd();
}

int Text_Box_Accessible::selectionCount() const { return Box()->hasSelectedText() ? 1 : 0; }

void Text_Box_Accessible::addSelection(int start_offset, int end_offset) { setSelection(0, start_offset, end_offset); }

void Text_Box_Accessible::removeSelection(int selection_index)
{
    if (selection_index == 0) Box()->deselect();
}

void Text_Box_Accessible::setSelection(int selection_index, int start_offset, int end_offset)
{
    if (selection_index == 0) Box()->setSelection(start_offset, end_offset - start_offset);
}

int Text_Box_Accessible::cursorPosition() const { return Box()->cursorPosition(); }

void Text_Box_Accessible::setCursorPosition(int position) { Box()->setCursorPosition(position); }

QString Text_Box_Accessible::text(int start_offset, int end_offset) const
{
    const QString shown = Shown();
    const int length = static_cast<int>(shown.size());
    start_offset = std::clamp(start_offset, 0, length);
    end_offset = std::clamp(end_offset, start_offset, length);
    return shown.mid(start_offset, end_offset - start_offset);
}

QString Text_Box_Accessible::Piece_Near(Piece piece, int offset, QAccessible::TextBoundaryType type,
                                        int* start_offset, int* end_offset) const
{
    const QString shown = Shown();
    const int length = static_cast<int>(shown.size());
    // Qt's readers ask for the cursor's place by -2 and the end by -1.
    if (offset == -2) offset = Box()->cursorPosition();
    if (offset == -1) offset = length;
    *start_offset = *end_offset = std::clamp(offset, 0, length);
    // Outside the text there is nothing, neither there nor next to it.
    if (offset < 0 || offset > length) return {};

    const QList<int> boundaries = Text_Boundaries(shown, type);
    const int pieces = static_cast<int>(boundaries.size()) - 1;
    // The piece the offset stands in; at the end, the one past the last.
    const int in = static_cast<int>(std::upper_bound(boundaries.begin(), boundaries.end(), offset) -
                                    boundaries.begin()) - 1;
    int wanted = in;
    if (piece == Piece::Before) wanted = in - 1;
    if (piece == Piece::After) wanted = in + 1;
    // At the end there is no character, but there is a last word or line.
    if (piece == Piece::At && offset == length && type != QAccessible::CharBoundary) wanted = pieces - 1;
    if (wanted < 0 || wanted >= pieces) return {};
    *start_offset = boundaries[wanted];
    *end_offset = boundaries[wanted + 1];
    return shown.mid(*start_offset, *end_offset - *start_offset);
}

QString Text_Box_Accessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start_offset,
                                              int* end_offset) const
{
    return Piece_Near(Piece::Before, offset, type, start_offset, end_offset);
}

QString Text_Box_Accessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start_offset,
                                             int* end_offset) const
{
    return Piece_Near(Piece::After, offset, type, start_offset, end_offset);
}

QString Text_Box_Accessible::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start_offset,
                                          int* end_offset) const
{
    return Piece_Near(Piece::At, offset, type, start_offset, end_offset);
}

int Text_Box_Accessible::characterCount() const { return static_cast<int>(Shown().size()); }

QRect Text_Box_Accessible::characterRect(int offset) const
{
    const QString shown = Shown();
    if (offset < 0 || offset >= shown.size()) return {};
    // The cursor's rectangle is where the box draws its text, scrolled and
    // aligned; the character stands as far from the cursor as the text
    // between them is wide.
    const QRect cursor = Box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics = Box()->fontMetrics();
    const int cursor_at = Box()->cursorPosition();
    const int left = cursor.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                     metrics.horizontalAdvance(shown.left(cursor_at));
    const QRect character(left, cursor.top(), metrics.horizontalAdvance(shown.mid(offset, 1)), cursor.height());
    return character.translated(Box()->mapToGlobal(QPoint(0, 0)));
}

int Text_Box_Accessible::offsetAtPoint(const QPoint& point) const
{
    return Box()->cursorPositionAt(Box()->mapFromGlobal(point));
}

void Text_Box_Accessible::scrollToSubstring(int start_index, int end_index)
{
    // The box scrolls to show its cursor: the end first, then the start.
    Box()->setCursorPosition(end_index);
    Box()->setCursorPosition(start_index);
}

QString Text_Box_Accessible::attributes(int, int* start_offset, int* end_offset) const
{
    // A box's text is all of one style: one run, the whole text.
    // Qt 6.4 workaround: Qt's line edit answers a style run that ends where it starts.
    // Remove when: Line_edit_text_interface_answers_empty_style_runs fails, with this whole class
    // (see its header): while the class stays, its interface must answer the run itself.
    // Orca joins the runs into the line it speaks, and with Qt's empty runs
    // reads "-10" as "-1".
    *start_offset = 0;
    *end_offset = characterCount();
    return {};
}

void Text_Box_Accessible::deleteText(int start_offset, int end_offset)
{
    replaceText(start_offset, end_offset, QString());
}

void Text_Box_Accessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void Text_Box_Accessible::replaceText(int start_offset, int end_offset, const QString& text)
{
    if (Box()->isReadOnly()) return;
    const int length = static_cast<int>(Box()->text().size());
    start_offset = std::clamp(start_offset, 0, length);
    end_offset = std::clamp(end_offset, start_offset, length);
    Box()->setText(Box()->text().replace(start_offset, end_offset - start_offset, text));
}

} // namespace skyloom
