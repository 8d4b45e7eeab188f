// The structure of a help topic as a listener needs it: its headings, its
// links and its tables, each with the stretch of the document's text it
// covers. Read from the laid-out QTextDocument the viewer shows, so that
// positions are the caret positions a screen reader is told of.
//
// A table's header is its <thead> rows, or else its first row when every
// cell of it is bold, as a <th> cell is by default (the help file writes its
// headers as a first row of <th> cells).
#pragma once

#include <QList>
#include <QString>

class QTextDocument;

namespace skyloom {

struct Text_Range {
    int Start = 0;  // the first position
    int End = 0;    // the position after the last one
    bool Contains(int position) const { return Start <= position && position < End; }
};

struct Outline_Heading {
    QString Text;
    int Level = 1;
    Text_Range Range;
};

struct Outline_Link {
    QString Text;
    QString Href;
    Text_Range Range;
};

struct Outline_Cell {
    QString Text;
    int Row = 0;
    int Column = 0;
    int Row_Span = 1;
    int Column_Span = 1;
    bool Is_Header = false;
    Text_Range Range;
};

struct Outline_Table {
    int Rows = 0;
    int Columns = 0;
    int Header_Rows = 0;
    QList<Outline_Cell> Cells;  // row by row, one for each cell that starts there
    Text_Range Range;

    // The cell covering that row and column, or nothing.
    const Outline_Cell* Cell_At(int row, int column) const;
    // The text of that column's header cells, or nothing.
    QString Column_Header(int column) const;
    // The index in Cells of the cell holding that position, or -1.
    int Cell_Index_At(int position) const;
};

// One part of a topic, in the order it is read: a heading, a link or a
// table, and its index in the outline's list of that kind.
struct Outline_Part {
    enum class Kind { Heading, Link, Table };
    Kind What = Kind::Heading;
    int Index = 0;
};

struct Help_Outline {
    QList<Outline_Heading> Headings;
    QList<Outline_Link> Links;
    QList<Outline_Table> Tables;
    QList<Outline_Part> Parts;  // all of them, in reading order

    Text_Range Range_Of(const Outline_Part& part) const;
    // The heading after, or before, that position, or -1.
    int Next_Heading(int position) const;
    int Previous_Heading(int position) const;
    // The link whose text is exactly that range, or -1.
    int Link_Covering(Text_Range range) const;
    // The table holding that position, or -1.
    int Table_At(int position) const;
};

Help_Outline Outline_Of(const QTextDocument& document);

} // namespace skyloom
