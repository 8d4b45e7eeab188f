// The structure of a help topic, read from its QTextDocument.
#include "help/help_outline.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>

#include <algorithm>

namespace skyloom {

namespace {

// The text between two positions as it is read out: paragraph and cell
// breaks as spaces, runs of space as one.
QString Plain_Text(const QTextDocument& document, Text_Range range)
{
    // QTextCursor takes only a non-const document. The cast is sound because this cursor selects
    // and reads but never edits.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(range.Start);
    cursor.setPosition(range.End, QTextCursor::KeepAnchor);
    return cursor.selectedText().simplified();
}

// Every fragment of text in the blocks from one position to another, bold
// or not: a <th> cell's text is bold unless the style sheet says otherwise.
bool All_Bold(const QTextDocument& document, Text_Range range)
{
    // Stays false when the range holds nothing but blanks, so an empty cell counts as not bold and
    // keeps its row from being guessed as a header.
    bool any_text = false;
    // The end is included because a cell's last position can be the start of its last, empty
    // block.
    for (QTextBlock block = document.findBlock(range.Start); block.isValid() && block.position() <= range.End;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.text().trimmed().isEmpty()) continue;
            if (fragment.charFormat().fontWeight() < QFont::Bold) return false;
            any_text = true;
        }
    }
    return any_text;
}

Outline_Table Table_Outline(const QTextDocument& document, const QTextTable& table)
{
    Outline_Table outline;
    outline.Rows = table.rows();
    outline.Columns = table.columns();
    outline.Range = {table.firstPosition(), table.lastPosition()};
    for (int row = 0; row < outline.Rows; ++row) {
        for (int column = 0; column < outline.Columns; ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            // For a place covered by a span, cellAt returns the spanning cell. A cell at row 0,
            // column 0 that is two columns wide comes back for column 1 too, and is skipped there
            // because its own column is 0.
            if (!cell.isValid() || cell.row() != row || cell.column() != column) continue;
            const Text_Range range{cell.firstPosition(), cell.lastPosition()};
            outline.Cells.append({Plain_Text(document, range), row, column, cell.rowSpan(), cell.columnSpan(),
                                  false, range});
        }
    }
    outline.Header_Rows = table.format().headerRowCount();
    // Bold text is consulted only when the format names no header rows. A table of one row gets no
    // header this way, as there would be nothing below it to describe.
    if (outline.Header_Rows == 0 && outline.Rows > 1) {
        const bool first_row_bold = std::all_of(outline.Cells.cbegin(), outline.Cells.cend(), [&](const Outline_Cell& cell) {
            // Cells below the first row pass at once, so only row 0 decides.
            return cell.Row != 0 || All_Bold(document, cell.Range);
        });
        if (first_row_bold) outline.Header_Rows = 1;
    }
    // Done last, because the number of header rows is known only after the cells have been
    // collected. A cell that starts in a header row is a header even if it reaches below.
    for (Outline_Cell& cell : outline.Cells) cell.Is_Header = cell.Row < outline.Header_Rows;
    return outline;
}

} // namespace

// Spans count as half-open ranges: a cell at column 1 with span 2 covers columns 1 and 2, not 3.
// The pointer leads into Cells, so it must not be kept once that list changes.
const Outline_Cell* Outline_Table::Cell_At(int row, int column) const
{
    for (const Outline_Cell& cell : Cells) {
        if (cell.Row <= row && row < cell.Row + cell.Row_Span && cell.Column <= column &&
            column < cell.Column + cell.Column_Span)
            return &cell;
    }
    return nullptr;
}

// Header texts are joined from the top down: "Size" spanning columns 1 and 2 above "Width" and
// "Height" gives "Size Width" for column 1. A cell spanning two header rows is met twice, and the
// check for a text already taken keeps it from being said twice.
QString Outline_Table::Column_Header(int column) const
{
    QStringList header;
    for (int row = 0; row < Header_Rows; ++row) {
        const Outline_Cell* cell = Cell_At(row, column);
        if (cell && !cell->Text.isEmpty() && !header.contains(cell->Text)) header.append(cell->Text);
    }
    return header.join(QLatin1Char(' '));
}

int Outline_Table::Cell_Index_At(int position) const
{
    for (int i = 0; i < Cells.size(); ++i) {
        // An empty cell still holds its one caret position.
        const Text_Range range = Cells[i].Range;
        // The end of a cell is itself a caret position in that cell. An empty cell at 40 has Start
        // and End both 40, so Contains fails and only the second test finds it.
        if (range.Contains(position) || position == range.End) return i;
    }
    return -1;
}

// The part's index must be valid for the list of its kind; it is not checked here.
Text_Range Help_Outline::Range_Of(const Outline_Part& part) const
{
    switch (part.What) {
    case Outline_Part::Kind::Heading: return Headings[part.Index].Range;
    case Outline_Part::Kind::Link: return Links[part.Index].Range;
    case Outline_Part::Kind::Table: return Tables[part.Index].Range;
    }
    return {};
}

// Headings stand in document order, so the first hit is the nearest. The strict comparison lets a
// caret at a heading's start move on to the next one.
int Help_Outline::Next_Heading(int position) const
{
    for (int i = 0; i < Headings.size(); ++i) {
        if (Headings[i].Range.Start > position) return i;
    }
    return -1;
}

// From inside a heading's text this gives that same heading; from its start, the one before. With
// headings at 0 and 50, position 53 gives the one at 50, and position 50 gives the one at 0.
int Help_Outline::Previous_Heading(int position) const
{
    for (int i = int(Headings.size()) - 1; i >= 0; --i) {
        if (Headings[i].Range.Start < position) return i;
    }
    return -1;
}

int Help_Outline::Link_Covering(Text_Range range) const
{
    for (int i = 0; i < Links.size(); ++i) {
        if (Links[i].Range.Start == range.Start && Links[i].Range.End == range.End) return i;
    }
    return -1;
}

int Help_Outline::Table_At(int position) const
{
    for (int i = 0; i < Tables.size(); ++i) {
        // The end is included because a table's Range.End is its last caret position, not the
        // position after it.
        if (Tables[i].Range.Start <= position && position <= Tables[i].Range.End) return i;
    }
    return -1;
}

Help_Outline Outline_Of(const QTextDocument& document)
{
    Help_Outline outline;
    QList<const QTextTable*> tables_seen;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level > 0) {
            // A block's length counts the separator that ends it, so one is taken off: "Files" at
            // position 10 has length 6 and covers 10 to 15.
            const Text_Range range{block.position(), block.position() + block.length() - 1};
            outline.Headings.append({Plain_Text(document, range), level, range});
            outline.Parts.append({Outline_Part::Kind::Heading, int(outline.Headings.size()) - 1});
        }
        // A link is one or more fragments in a row with the same target.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat format = fragment.charFormat();
            const QString href = format.isAnchor() ? format.anchorHref() : QString();
            const Text_Range range{fragment.position(), fragment.position() + fragment.length()};
            if (href.isEmpty()) continue;
            // Formatting splits a link into fragments: with the same target, 20 to 25 and 25 to 30
            // become one link, 20 to 30. Links to the same target with anything between them, even
            // a paragraph break, stay apart.
            if (!outline.Links.isEmpty() && outline.Links.last().Href == href &&
                outline.Links.last().Range.End == range.Start) {
                outline.Links.last().Range.End = range.End;
            } else {
                // The text is left empty for now because later fragments may still extend the
                // range.
                outline.Links.append({{}, href, range});
                outline.Parts.append({Outline_Part::Kind::Link, int(outline.Links.size()) - 1});
            }
        }
        // A table is met at its first cell's first block; a table within a
        // cell is read as that cell's text.
        const QTextTable* table = QTextCursor(block).currentTable();
        // Each block of a table leads back to the same table object, so the list of seen ones lets
        // it be handled once. Nested tables are listed too, though they get no outline entry.
        if (table && !tables_seen.contains(table)) {
            tables_seen.append(table);
            bool nested = false;
            for (const QTextTable* outer : tables_seen) {
                if (outer != table && outer->firstPosition() <= table->firstPosition() &&
                    table->lastPosition() <= outer->lastPosition())
                    nested = true;
            }
            if (!nested) {
                outline.Tables.append(Table_Outline(document, *table));
                outline.Parts.append({Outline_Part::Kind::Table, int(outline.Tables.size()) - 1});
            }
        }
    }
    for (Outline_Link& link : outline.Links) link.Text = Plain_Text(document, link.Range);
    // Within a block, links are added before the table that starts there: with a table at 30 and a
    // link in its first cell at 34, the link comes first until this sort. Stability keeps a
    // heading ahead of a link that starts at the same position.
    std::stable_sort(outline.Parts.begin(), outline.Parts.end(), [&](const Outline_Part& a, const Outline_Part& b) {
        return outline.Range_Of(a).Start < outline.Range_Of(b).Start;
    });
    return outline;
}

} // namespace skyloom
