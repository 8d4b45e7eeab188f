// What assistive technology reads of a help topic.
#include "help/help_accessible.h"

#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>
#include <QWindow>

#include "help/help_text.h"

namespace skyloom {

namespace {

// One heading, link, table or cell of the text shown. It lives as long as
// its topic is shown; the text may go first, when the window closes.
//
// Each part that takes the focus reads as a short text of its own, its
// name, with no caret in it. A screen reader keeps where it last saw the
// caret of a text, and drops a caret move in the help text back to that
// place as an echo. While a part has the focus the caret moves without the
// reader being told; the part's own text makes the reader keep the part's
// place instead, so the text's next caret move always reaches it.
class Part_Accessible : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    // The range holds document positions of the topic that the outline was made from, so a part
    // must not be kept for another topic.
    Part_Accessible(Help_Text& text, QAccessible::Role role, QString name, Text_Range range)
        : text_(&text), role_(role), name_(std::move(name)), range_(range)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The caller gets a bare void*, so the cast to the interface must come first: with several
        // base classes its address may differ from that of this object.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return nullptr;
    }

    // QAccessibleTextInterface: the name, read only.
    void selection(int, int* start_offset, int* end_offset) const override { *start_offset = *end_offset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    // No caret of its own; asked once a screen reader has presented the
    // part as the focus.
    int cursorPosition() const override
    {
        // This query has a side effect: being asked is the sign that the part was presented, and
        // the text is told so. The -1 returned stands for no caret.
        if (text_) text_->Part_Presented(this);
        return -1;
    }
    void setCursorPosition(int) override {}
    QString text(int start_offset, int end_offset) const override
    {
        // The end is clamped to no less than the start, so the length can't be negative. For the
        // name "Wind", text(2, 9) gives "nd" and text(3, 1) gives an empty text.
        const int start = std::clamp(start_offset, 0, characterCount());
        return name_.mid(start, std::clamp(end_offset, start, characterCount()) - start);
    }
    int characterCount() const override { return int(name_.size()); }
    // Qt's own pieces, asked only within the name: a screen reader reading
    // from where the caret is asks at -1.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start_offset,
                         int* end_offset) const override
    {
        // The three queries differ at the edges: here the position after the last character is
        // allowed, "before" also refuses 0, and "after" refuses that end position, as nothing
        // could lie beyond it.
        if (offset < 0 || offset > characterCount()) return Nothing(start_offset, end_offset);
        return QAccessibleTextInterface::textAtOffset(offset, type, start_offset, end_offset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start_offset,
                             int* end_offset) const override
    {
        if (offset <= 0 || offset > characterCount()) return Nothing(start_offset, end_offset);
        return QAccessibleTextInterface::textBeforeOffset(offset, type, start_offset, end_offset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start_offset,
                            int* end_offset) const override
    {
        if (offset < 0 || offset >= characterCount()) return Nothing(start_offset, end_offset);
        return QAccessibleTextInterface::textAfterOffset(offset, type, start_offset, end_offset);
    }
    // Characters are not measured one by one; each gets the rectangle of the whole part.
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // The whole name is reported as one run without attributes.
    QString attributes(int, int* start_offset, int* end_offset) const override
    {
        *start_offset = 0;
        *end_offset = characterCount();
        return {};
    }

    // A part can outlive its widget, so the methods that reach for the text test the pointer first
    // and answer with a null or empty result once it is gone.
    bool isValid() const override { return !text_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return text_ ? text_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return text_ ? QAccessible::queryAccessibleInterface(text_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override { return kind == QAccessible::Name ? name_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    // Worked out at each call and not stored, because scrolling and resizing move the part on the
    // screen.
    QRect rect() const override { return text_ ? Screen_Rect_Of(*text_, range_) : QRect(); }
    QAccessible::Role role() const override { return role_; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!text_) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.readOnly = true;
        // Both tests are needed: the text remembers a focused part, but that part has the focus
        // only while the widget itself has it.
        state.focused = text_->hasFocus() && text_->Focused_Part() == this;
        if (!text_->isVisible()) state.invisible = true;
        // Both rectangles are in screen coordinates. A part that overlaps the viewport even partly
        // counts as on screen.
        if (!rect().intersects(QRect(text_->viewport()->mapToGlobal(QPoint(0, 0)), text_->viewport()->size())))
            state.offscreen = true;
        return state;
    }

protected:
    Help_Text* Text() const { return text_.data(); }

private:
    // The answer for "no such piece": an empty text with both offsets at -1.
    static QString Nothing(int* start_offset, int* end_offset)
    {
        *start_offset = *end_offset = -1;
        return {};
    }

    // A QPointer turns null by itself when the widget is destroyed; a plain pointer would dangle
    // in a part that a screen reader still asks about.
    QPointer<Help_Text> text_;
    QAccessible::Role role_;
    QString name_;
    Text_Range range_;
};

class Heading_Accessible final : public Part_Accessible {
public:
    Heading_Accessible(Help_Text& text, const Outline_Heading& heading)
        : Part_Accessible(text, QAccessible::Heading, heading.Text, heading.Range), level_(heading.Level)
    {
    }
    QString text(QAccessible::Text kind) const override
    {
        // The level is told through the description, so a heading of level 2 reads "level 2"; the
        // other kinds of text come from the base class.
        if (kind == QAccessible::Description) return QStringLiteral("level %1").arg(level_);
        return Part_Accessible::text(kind);
    }

private:
    int level_;
};

class Link_Accessible final : public Part_Accessible, public QAccessibleActionInterface {
public:
    Link_Accessible(Help_Text& text, const Outline_Link& link, int index)
        : Part_Accessible(text, QAccessible::Link, link.Text, link.Range), href_(link.Href), index_(index)
    {
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The base class is asked for the rest, or the link would lose its text interface.
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return Part_Accessible::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value) return href_;
        return Part_Accessible::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = Part_Accessible::state();
        state.linked = true;
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // Other action names are ignored, and so is a press that comes after the widget has gone.
        // The index is the link's place in the outline's list of links, which is how the text
        // finds the target.
        if (name == pressAction() && Text()) Text()->Follow_Link(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {QStringLiteral("Return")}; }

private:
    QString href_;
    int index_;
};

// Cells refer to their table and the table lists its cells, so one class must be declared ahead.
// The two cell methods that look into the table are defined after its class.
class Table_Accessible;

class Cell_Accessible final : public Part_Accessible, public QAccessibleTableCellInterface {
public:
    // The outline's cell is copied, but the table is held by reference. Both are made in Rebuild()
    // and dropped in Clear().
    Cell_Accessible(Help_Text& text, const Outline_Table& outline, const Outline_Cell& cell,
                    const Table_Accessible& table)
        : Part_Accessible(text, cell.Is_Header ? QAccessible::ColumnHeader : QAccessible::Cell,
                          Cell_Name(outline, cell), cell.Range),
          cell_(cell), table_(table)
    {
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        return Part_Accessible::interface_cast(type);
    }
    QAccessibleInterface* parent() const override;
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return cell_.Column; }
    int rowIndex() const override { return cell_.Row; }
    int columnExtent() const override { return cell_.Column_Span; }
    int rowExtent() const override { return cell_.Row_Span; }
    // The parent is the table itself, so this too is null once the text is gone.
    QAccessibleInterface* table() const override { return parent(); }

private:
    // A cell is named with its column's header, "Temp.: -10". Orca 43 reads
    // a table row by row, each row's cells by name alone, never with their
    // headers, and Qt 6.4 gives it no cell interface to ask for them.
    static QString Cell_Name(const Outline_Table& outline, const Outline_Cell& cell)
    {
        // A header cell keeps its bare text. So does a cell in a column without a header, and an
        // empty cell stays empty instead of reading as a header with nothing after it.
        const QString header = cell.Is_Header ? QString() : outline.Column_Header(cell.Column);
        if (header.isEmpty() || cell.Text.isEmpty()) return cell.Text;
        return header + QStringLiteral(": ") + cell.Text;
    }

    Outline_Cell cell_;
    // Clear() deletes a table before its cells, so a cell's destructor must not use this
    // reference.
    const Table_Accessible& table_;
};

class Table_Accessible final : public Part_Accessible, public QAccessibleTableInterface {
public:
    Table_Accessible(Help_Text& text, const Outline_Table& table)
        : Part_Accessible(text, QAccessible::Table, Table_Name(table), table.Range), table_(table)
    {
    }
    // The cells, made once the table has its place in the cache.
    void Set_Cells(QList<QAccessibleInterface*> cells) { cells_ = std::move(cells); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Never the focus itself, the table needs no text of its own.
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return nullptr;
    }
    // An index out of range gives null, as value() returns a default instead of failing.
    QAccessibleInterface* child(int index) const override { return cells_.value(index); }
    int childCount() const override { return int(cells_.size()); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // The const_cast only suits the list's element type; the pointers are compared and nothing
        // is changed. The result is -1 for an interface that is not a cell of this table.
        return int(cells_.indexOf(const_cast<QAccessibleInterface*>(child)));
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // Cell_At() points into this object's own copy of the cells, so the distance from the
        // start of that list is the cell's index: a pointer to the third cell gives 2. The
        // interfaces in cells_ must therefore stand in the same order as table_.Cells.
        const Outline_Cell* cell = table_.Cell_At(row, column);
        return cell ? cells_.value(int(cell - table_.Cells.data())) : nullptr;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return table_.Column_Header(column); }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return table_.Columns; }
    int rowCount() const override { return table_.Rows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    QList<QAccessibleInterface*> Header_Cells(int column) const
    {
        // Collected from the top header row down. A cell that answers for several header rows is
        // listed once, and a row without a cell in this column is skipped.
        QList<QAccessibleInterface*> header;
        for (int row = 0; row < table_.Header_Rows; ++row) {
            QAccessibleInterface* cell = cellAt(row, column);
            if (cell && !header.contains(cell)) header.append(cell);
        }
        return header;
    }

private:
    // A table is named by its header, "Sum of three dice, Change, Chance".
    static QString Table_Name(const Outline_Table& table)
    {
        // Header cells are joined in the outline's order; a table without any gets an empty name.
        QStringList header;
        for (const Outline_Cell& cell : table.Cells) {
            if (cell.Is_Header) header.append(cell.Text);
        }
        return header.join(QStringLiteral(", "));
    }

    Outline_Table table_;
    QList<QAccessibleInterface*> cells_;
};

QAccessibleInterface* Cell_Accessible::parent() const
{
    // Qt's interface wants a pointer to non-const, while the cell holds its table as const.
    return isValid() ? const_cast<Table_Accessible*>(&table_) : nullptr;
}

QList<QAccessibleInterface*> Cell_Accessible::columnHeaderCells() const
{
    // A header cell is not described by other headers, not even by one above it.
    if (cell_.Is_Header) return {};
    return table_.Header_Cells(cell_.Column);
}

// The text's document with the caret of a question, not the user's caret.
QTextCursor Cursor_At(const Help_Text& text, int position)
{
    QTextCursor cursor(text.document());
    // The document counts its closing paragraph break as a character, so the last place for a
    // caret is one less than the count. For "abc" the count is 4, and a request for 9 lands at 3.
    // Without the clamp Qt would refuse the position and leave the cursor at the start.
    cursor.setPosition(std::clamp(position, 0, text.document()->characterCount() - 1));
    return cursor;
}

// Qt marks paragraph, line and frame breaks with characters of their own;
// a screen reader is given newlines, one for one, so offsets stay.
QString Readable(QString text)
{
    // Each replacement is one character for one, non-breaking spaces included, so the result is as
    // long as the range that was asked for.
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1))
            c = QLatin1Char('\n');
        else if (c == QChar::Nbsp)
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

// Finds the stretch around an offset, as document positions with the end excluded; the offset must
// lie between 0 and the character count less one. With the paragraphs "Fog" and "Rain", the count
// here is 8, the first block covers 0 to 4 with its break, and the second covers 4 to 8, cut short
// because the closing break is not part of the text. A paragraph asked for at 1 is thus 0 to 4,
// and at 5 it is 4 to 8.
Text_Range Piece_At(const QTextDocument& document, int offset, QAccessible::TextBoundaryType type)
{
    const int count = document.characterCount() - 1;
    const QTextBlock block = document.findBlock(offset);
    const int block_start = block.position();
    // A block's piece runs to its break, which the last piece includes.
    const int block_end = std::min(block_start + block.length(), count);
    switch (type) {
    case QAccessible::CharBoundary:
        // At the very end of the text this is an empty range, not one that runs past it.
        return {offset, std::min(offset + 1, count)};
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary: {
        const QString block_text = block.text();
        // The boundary finder has nothing to work on in an empty block, whose piece is only its
        // break.
        if (block_text.isEmpty()) return {block_start, block_end};
        // The break belongs to the last piece of its block.
        const int inside = std::min(offset - block_start, int(block_text.size()) - 1);
        QTextBoundaryFinder finder(type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                     : QTextBoundaryFinder::Sentence,
                                   block_text);
        // The finder moves as it searches, so it is set back before looking the other way. In a
        // block "Rain now", a word asked for at 2 finds the boundaries 4 and 0, which give "Rain".
        // At 5 the offset is itself a boundary and so is the start; going back from there would
        // wrongly take in the space. At 4 the piece is the space alone.
        finder.setPosition(inside);
        const int after = int(finder.toNextBoundary());
        finder.setPosition(inside);
        const int before = finder.isAtBoundary() ? inside : int(finder.toPreviousBoundary());
        // When the next boundary is missing or lies at the end of the block's text, the piece is
        // stretched over the break, so that consecutive pieces leave no gap between blocks.
        const int end = after < 0 || after >= block_text.size() ? block_end : block_start + after;
        return {block_start + std::max(before, 0), end};
    }
    case QAccessible::LineBoundary: {
        // Lines exist only in the layout and change with the width of the text. A block that has
        // no line at this position is given as a whole.
        const QTextLayout* layout = block.layout();
        const QTextLine line = layout ? layout->lineForTextPosition(offset - block_start) : QTextLine();
        if (!line.isValid()) return {block_start, block_end};
        const int start = block_start + line.textStart();
        // Only the last line of a block takes in the paragraph break; the earlier ones end where
        // the text wraps.
        const bool last_line = line.lineNumber() == layout->lineCount() - 1;
        return {start, last_line ? block_end : std::min(start + line.textLength(), block_end)};
    }
    case QAccessible::ParagraphBoundary:
        return {block_start, block_end};
    case QAccessible::NoBoundary:
        break;
    }
    // Without a boundary, and for any type not listed above, the piece is the whole text.
    return {0, count};
}

Help_Accessible_Parts::Help_Accessible_Parts(Help_Text& text) : text_(text) {}

Help_Accessible_Parts::~Help_Accessible_Parts() { Clear(); }

// Qt's cache owns the registered interfaces, so deleting them by id is what frees them; a delete
// here as well would free them twice. The parts have no QObject whose end could make the cache
// drop them, so this call must. The lists hold plain pointers and have to be emptied along with
// it.
void Help_Accessible_Parts::Clear()
{
    for (const QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
    ids_.clear();
    parts_.clear();
    headings_.clear();
    links_.clear();
    tables_.clear();
    cells_.clear();
}

// Makes the parts anew from the text's current outline. Pointers handed out before this call are
// dead afterwards, so callers should ask again by index.
void Help_Accessible_Parts::Rebuild()
{
    Clear();
    const Help_Outline& outline = text_.Outline();
    // Registering hands the part over to Qt's cache; the id is noted so that Clear() can take it
    // back.
    auto keep = [this](QAccessibleInterface* part) {
        ids_.append(QAccessible::registerAccessibleInterface(part));
        return part;
    };
    for (const Outline_Heading& heading : outline.Headings) headings_.append(keep(new Heading_Accessible(text_, heading)));
    // The link is given its index in the outline, which it later passes to Follow_Link().
    for (int i = 0; i < outline.Links.size(); ++i) links_.append(keep(new Link_Accessible(text_, outline.Links[i], i)));
    for (const Outline_Table& table : outline.Tables) {
        // The table comes first because its cells need a reference to it; it gets its list of
        // cells only when they all exist.
        auto* table_part = new Table_Accessible(text_, table);
        tables_.append(keep(table_part));
        QList<QAccessibleInterface*> cells;
        for (const Outline_Cell& cell : table.Cells) cells.append(keep(new Cell_Accessible(text_, table, cell, *table_part)));
        table_part->Set_Cells(cells);
        // One list for each table, in the same order as tables_, so that Cell() can find a cell by
        // two indexes.
        cells_.append(cells);
    }
    // This list mixes headings, links and tables in the order of the outline's parts. Each entry's
    // index counts within its own kind, so the three lists must be complete before this loop.
    // Cells are left out; they are reached through their table.
    for (const Outline_Part& part : outline.Parts) {
        switch (part.What) {
        case Outline_Part::Kind::Heading: parts_.append(headings_[part.Index]); break;
        case Outline_Part::Kind::Link: parts_.append(links_[part.Index]); break;
        case Outline_Part::Kind::Table: parts_.append(tables_[part.Index]); break;
        }
    }
}

QAccessibleInterface* Help_Accessible_Parts::Part(int index) const { return parts_.value(index); }
QAccessibleInterface* Help_Accessible_Parts::Heading(int index) const { return headings_.value(index); }
QAccessibleInterface* Help_Accessible_Parts::Link(int index) const { return links_.value(index); }
QAccessibleInterface* Help_Accessible_Parts::Cell(int table, int cell) const
{
    // Either index may be out of range: a missing table gives an empty list, and that in turn
    // gives null.
    return cells_.value(table).value(cell);
}

QRect Screen_Rect_Of(const Help_Text& text, Text_Range range)
{
    // Every line the stretch touches, in the viewport, then on the screen.
    QRect area = text.cursorRect(Cursor_At(text, range.Start));
    // The caret's rectangle at the start is united with the one at the end of each block in the
    // range. The -1 leaves out the block's break, and the minimum stops at the range's own end.
    // For a range from 1 to 6 over blocks of length 4 at 0 and length 5 at 4, the ends used are 3
    // and 6.
    for (QTextBlock block = text.document()->findBlock(range.Start); block.isValid() && block.position() < range.End;
         block = block.next()) {
        const int last = std::min(range.End, block.position() + block.length() - 1);
        area = area.united(text.cursorRect(Cursor_At(text, last)));
    }
    return QRect(text.viewport()->mapToGlobal(area.topLeft()), area.size());
}

Help_Text_Accessible::Help_Text_Accessible(Help_Text* text) : QAccessibleWidget(text, QAccessible::EditableText) {}

// The constructor takes only a Help_Text, so the cast finds it for as long as the widget exists.
Help_Text* Help_Text_Accessible::Text() const { return qobject_cast<Help_Text*>(widget()); }

void* Help_Text_Accessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State Help_Text_Accessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // These flags are added to what Qt reports for any widget. They tell a reader that the text
    // can be walked and selected but not edited, which the role alone would not say.
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
}

// The children are the outline's parts, so this count, child() and indexOfChild() must keep to the
// same list. Table cells are not among them.
int Help_Text_Accessible::childCount() const { return Text()->Accessible_Parts().Count(); }

QAccessibleInterface* Help_Text_Accessible::child(int index) const { return Text()->Accessible_Parts().Part(index); }

int Help_Text_Accessible::indexOfChild(const QAccessibleInterface* child) const
{
    return Text()->Accessible_Parts().Index_Of(child);
}

void Help_Text_Accessible::selection(int selection_index, int* start_offset, int* end_offset) const
{
    const QTextCursor cursor = Text()->textCursor();
    // The widget has one selection at most, so only index 0 can name it. Any other index, or no
    // selection, gives the empty range at 0.
    if (selection_index != 0 || !cursor.hasSelection()) {
        *start_offset = *end_offset = 0;
        return;
    }
    *start_offset = cursor.selectionStart();
    *end_offset = cursor.selectionEnd();
}

int Help_Text_Accessible::selectionCount() const { return Text()->textCursor().hasSelection() ? 1 : 0; }

// There is no second selection to add, so this replaces the current one.
void Help_Text_Accessible::addSelection(int start_offset, int end_offset) { setSelection(0, start_offset, end_offset); }

void Help_Text_Accessible::removeSelection(int selection_index)
{
    if (selection_index != 0) return;
    // textCursor() returns a copy, so clearing it changes nothing on the screen until it is set
    // back. The caret stays where it was.
    QTextCursor cursor = Text()->textCursor();
    cursor.clearSelection();
    Text()->setTextCursor(cursor);
}

void Help_Text_Accessible::setSelection(int selection_index, int start_offset, int end_offset)
{
    if (selection_index != 0) return;
    // The anchor goes to the start and the caret to the end. An end before the start is allowed
    // and leaves the caret at the front of the selection.
    QTextCursor cursor = Cursor_At(*Text(), start_offset);
    cursor.setPosition(std::clamp(end_offset, 0, characterCount()), QTextCursor::KeepAnchor);
    Text()->setTextCursor(cursor);
}

int Help_Text_Accessible::cursorPosition() const { return Text()->textCursor().position(); }

// The new cursor carries no selection, so moving the caret this way also drops the user's
// selection.
void Help_Text_Accessible::setCursorPosition(int position) { Text()->setTextCursor(Cursor_At(*Text(), position)); }

QString Help_Text_Accessible::text(int start_offset, int end_offset) const
{
    // From the raw text: a cursor's selection across a table's edge would
    // grow to whole cells.
    const int start = std::clamp(start_offset, 0, characterCount());
    const int end = std::clamp(end_offset, start, characterCount());
    // The raw text has one character for each document position, breaks and table frames included,
    // so offsets can be used on it directly.
    return Readable(Text()->document()->toRawText().mid(start, end - start));
}

QString Help_Text_Accessible::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start_offset,
                                           int* end_offset) const
{
    const int count = characterCount();
    // The offset after the last character is valid, since the caret can stand there.
    if (offset < 0 || offset > count) {
        *start_offset = *end_offset = -1;
        return {};
    }
    const Text_Range piece = Piece_At(*Text()->document(), offset, type);
    *start_offset = piece.Start;
    *end_offset = piece.End;
    return text(piece.Start, piece.End);
}

QString Help_Text_Accessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start_offset,
                                               int* end_offset) const
{
    int start = 0;
    int end = 0;
    // First the piece around the offset is found, then the one that holds the character just
    // before it. In a text "Rain now", the word before offset 5 is the space: the piece at 5
    // starts at 5, and the one at 4 is 4 to 5. A refused offset leaves start at -1 and so ends in
    // the same empty answer as the first piece.
    textAtOffset(offset, type, &start, &end);
    if (start <= 0) {
        *start_offset = *end_offset = -1;
        return {};
    }
    return textAtOffset(start - 1, type, start_offset, end_offset);
}

QString Help_Text_Accessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start_offset,
                                              int* end_offset) const
{
    int start = 0;
    int end = 0;
    // The mirror of the method above: a piece's end is the first position of the next one. A
    // refused offset gives -1 here, and the last piece ends at the character count; both mean that
    // nothing follows.
    textAtOffset(offset, type, &start, &end);
    if (end < 0 || end >= characterCount()) {
        *start_offset = *end_offset = -1;
        return {};
    }
    return textAtOffset(end, type, start_offset, end_offset);
}

// The document's closing paragraph break is not counted, so this is also the last valid caret
// position.
int Help_Text_Accessible::characterCount() const { return Text()->document()->characterCount() - 1; }

QRect Help_Text_Accessible::characterRect(int offset) const
{
    const QRect here = Text()->cursorRect(Cursor_At(*Text(), offset));
    const QRect next = Text()->cursorRect(Cursor_At(*Text(), offset + 1));
    QRect area = here;
    // The caret's rectangle is widened up to the next caret when that one stands further right on
    // the same line. QRect's right edge is inclusive, hence the -1: carets at 10 and 18 give a
    // right edge of 17 and a width of 8. At the end of a line or of the text the caret's own width
    // stays.
    if (next.top() == here.top() && next.left() > here.left()) area.setRight(next.left() - 1);
    return QRect(Text()->viewport()->mapToGlobal(area.topLeft()), area.size());
}

int Help_Text_Accessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint inside = Text()->viewport()->mapFromGlobal(point);
    // cursorForPosition() gives the nearest position even for a point outside, so such a point has
    // to be turned away first.
    if (!Text()->viewport()->rect().contains(inside)) return -1;
    return Text()->cursorForPosition(inside).position();
}

void Help_Text_Accessible::scrollToSubstring(int start_index, int)
{
    const QRect area = Text()->cursorRect(Cursor_At(*Text(), start_index));
    QScrollBar* bar = Text()->verticalScrollBar();
    // Scrolls only when the line of the start index is not fully in view, and then brings it to
    // the top. With the bar at 200 and the line at -30 the bar goes to 170; setValue() keeps the
    // result within the bar's range. The end of the substring is not looked at.
    if (area.top() < 0 || area.bottom() > Text()->viewport()->height()) bar->setValue(bar->value() + area.top());
}

QString Help_Text_Accessible::attributes(int offset, int* start_offset, int* end_offset) const
{
    // No text attributes are told; the whole text is one run.
    *start_offset = 0;
    *end_offset = characterCount();
    Q_UNUSED(offset);
    return {};
}

namespace {

QAccessibleInterface* Help_Factory(const QString&, QObject* object)
{
    // The object's type decides, not the class name Qt passes along. Null tells Qt that this
    // factory has nothing for the object, so that it can ask the others. The new interface belongs
    // to Qt's cache.
    if (auto* text = qobject_cast<Help_Text*>(object)) return new Help_Text_Accessible(text);
    return nullptr;
}

} // namespace

void Install_Help_Accessibility()
{
    // The static's initialiser runs once, so calling this again is harmless. It should run before
    // Qt is first asked about a help text, because Qt keeps the interface it made for an object
    // and would not ask the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(Help_Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace skyloom
