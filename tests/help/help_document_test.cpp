// Tests of the help text as a screen reader reads it: the objects for its
// headings, links, tables and cells, with their roles, names and table
// interfaces; what a screen reader is told when a key moves the caret onto
// one, follows a link or goes back; and the text interface's pieces.
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyCombination>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include "help/help_accessible.h"
#include "help/help_file.h"
#include "help/help_outline.h"
#include "help/help_window.h"

using namespace skyloom;

namespace {

// Loads one topic of the help file by its context, looking in the folders the help viewer would
// use if it stood in the test program's own folder. The pages are the real ones, so the names and
// numbers the tests expect change with the help text.
Help_Page Built_Topic(const QString& context)
{
    return Load_Help_Page(QStringLiteral("Skyloom.hlp"), context,
                          Help_Search_Dirs(Own_Folders_For(Skyloom_Program::Help_Viewer,
                                                           QCoreApplication::applicationDirPath(), {})));
}

// The expected window title: a fixed start, then the topic's first heading.
QString Title_For(const QString& heading) { return QStringLiteral("Skyloom Help - ") + heading; }

// What a screen reader is told while it lives, in order: the part or text
// that has the focus ("Heading: The main window", with "(not focused)"
// after it should its state say otherwise), and "Caret" for a move of the
// text's caret. The help text's reports come here instead of to Qt, which
// passes none on with no screen reader.
class Focus_Recorder {
public:
    // The report is a plain function with no object to call, so Record finds its recorder through
    // current_. That is set before Record is installed. One recorder may live at a time, since a
    // second would take over current_ and clear it when it ends.
    Focus_Recorder()
    {
        current_ = this;
        Set_Accessibility_Report(Record);
    }
    ~Focus_Recorder()
    {
        // Taken out before current_ is cleared, the reverse of the constructor's order.
        Set_Accessibility_Report(nullptr);
        current_ = nullptr;
    }
    // A copy's destructor would stop the reports while the first recorder still lives.
    Focus_Recorder(const Focus_Recorder&) = delete;
    Focus_Recorder& operator=(const Focus_Recorder&) = delete;

    QStringList told;
    int last_caret = -1;  // where the last caret move told put it

private:
    // Turns an event into one entry of told. Types other than a focus change and a caret move
    // leave no entry.
    static void Record(QAccessibleEvent& event)
    {
        if (!current_) return;
        if (event.type() == QAccessible::Focus) {
            // The state is asked while the event is being told, so a part told as the focus before
            // its own state says so gets "(not focused)" and fails the comparison.
            QAccessibleInterface* focus = event.accessibleInterface();
            current_->told.append(focus ? Describe(focus) + (focus->state().focused ? "" : " (not focused)")
                                        : QStringLiteral("nothing"));
        } else if (event.type() == QAccessible::TextCaretMoved) {
            current_->told.append(QStringLiteral("Caret"));
            // The cast rests on the event type checked above: Qt carries caret moves in a
            // QAccessibleTextCursorEvent.
            current_->last_caret = static_cast<QAccessibleTextCursorEvent&>(event).cursorPosition();
        }
    }

public:
    // Public because the tests name parts in the same form, which lets an expected string stand
    // for a child of the text as well as for a focus told.
    static QString Describe(QAccessibleInterface* part)
    {
        // Both values go in with one call to arg, so a "%1" inside a part's name would stay as it
        // is and not be replaced.
        return QStringLiteral("%1: %2").arg(Role_Name(part->role()), part->text(QAccessible::Name));
    }
    // Gives fixed words for the roles the tests expect. A role outside the list comes out as its
    // number, so a failed comparison still shows what was found.
    static QString Role_Name(QAccessible::Role role)
    {
        switch (role) {
        case QAccessible::Heading: return QStringLiteral("Heading");
        case QAccessible::Link: return QStringLiteral("Link");
        case QAccessible::Table: return QStringLiteral("Table");
        case QAccessible::Cell: return QStringLiteral("Cell");
        case QAccessible::ColumnHeader: return QStringLiteral("ColumnHeader");
        case QAccessible::EditableText: return QStringLiteral("Text");
        default: return QStringLiteral("role %1").arg(int(role));
        }
    }

private:
    // Null while no recorder lives, which Record checks before it writes.
    inline static Focus_Recorder* current_ = nullptr;
};

// Qt keeps the interface it returns and hands out the same one again, so callers must not delete
// it.
QAccessibleInterface* Text_Interface(const Help_Viewer_Window& window)
{
    return QAccessible::queryAccessibleInterface(window.Browser());
}

// The direct children alone, in order. The cells of a table are children of the table and do not
// appear here.
QStringList Children_Of(QAccessibleInterface* parent)
{
    QStringList children;
    for (int i = 0; i < parent->childCount(); ++i) children.append(Focus_Recorder::Describe(parent->child(i)));
    return children;
}

// The text's child table whose name is that, or nothing.
QAccessibleInterface* Table_Named(const Help_Viewer_Window& window, const QString& name)
{
    // The role is compared as well as the name, so a heading or link with the same words is passed
    // over. The first match wins.
    QAccessibleInterface* text = Text_Interface(window);
    for (int i = 0; i < text->childCount(); ++i) {
        QAccessibleInterface* child = text->child(i);
        if (child->role() == QAccessible::Table && child->text(QAccessible::Name) == name) return child;
    }
    return nullptr;
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each row
// that one adds. A slot without such a partner runs once. A new test needs its declaration here,
// among the private slots, to be run.
class Help_Document_Test : public QObject {
    Q_OBJECT

private slots:
    void Parts_have_roles_and_names_in_reading_order_data();
    void Parts_have_roles_and_names_in_reading_order();
    void Table_cells_know_their_place_and_header_data();
    void Table_cells_know_their_place_and_header();
    void A_table_header_is_its_head_or_a_bold_first_row_data();
    void A_table_header_is_its_head_or_a_bold_first_row();
    void Keys_tell_the_part_they_reach_data();
    void Keys_tell_the_part_they_reach();
    void A_caret_the_reader_moves_tells_no_part();
    void Back_returns_to_the_topics_shown_before();
    void A_links_action_follows_it();
    void Text_pieces_cover_every_offset_data();
    void Text_pieces_cover_every_offset();
};

// The first string of in_order must be the text's very first child; the rest need only follow in
// that order. The heading named in a row must also stand in its in_order, as the level is compared
// only where a child with that name turns up.
void Help_Document_Test::Parts_have_roles_and_names_in_reading_order_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QStringList>("in_order");  // children that come in this order, others between
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("level");

    // The link to the Edit Values window stands here twice, so the page must have two such links,
    // the second after the last table.
    QTest::newRow("context 1")
        << "1"
        << QStringList{"Heading: The main window", "Heading: Month/Season", "Heading: Terrain Type",
                       "Link: The Edit Values window", "Heading: The buttons",
                       "Heading: How the weather changes", "Table: Sum of three dice, Change, Chance",
                       "Heading: The words", "Table: Temperature total, Word",
                       "Table: Precipitation or wind total, Precipitation word, Wind word",
                       "Link: The Edit Values window", "Heading: Starting and stopping"}
        << "The main window" << "level 1";
    QTest::newRow("context 2")
        << "2"
        << QStringList{"Heading: The Edit Values window", "Link: The main window", "Heading: The grid",
                       "Heading: Keys", "Heading: The built-in values", "Table: Terrain type, Temp., Precip., Wind",
                       "Table: Season step, Temp., Precip., Wind"}
        << "The grid" << "level 2";
}

void Help_Document_Test::Parts_have_roles_and_names_in_reading_order()
{
    QFETCH(QString, context);
    QFETCH(QStringList, in_order);
    QFETCH(QString, heading);
    QFETCH(QString, level);

    Help_Viewer_Window window(Built_Topic(context));
    window.show();
    // The rectangles checked below need a window that is shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface* text = Text_Interface(window);
    QVERIFY(text);
    QCOMPARE(text->role(), QAccessible::EditableText);
    QVERIFY(text->state().readOnly);

    const QStringList children = Children_Of(text);
    // value(0) gives an empty string for an empty list, so a text with no children fails here and
    // does not read past the end.
    QCOMPARE(children.value(0), in_order.first());
    // The index from which the next search starts. With "The main window" found at 0 it becomes 1,
    // so a name wanted twice has to be found at two different children.
    qsizetype at = 0;
    for (const QString& wanted : in_order) {
        at = children.indexOf(wanted, at);
        // indexOf gives -1 when nothing is found, and this check leaves the test before that is
        // used as a place to search from.
        QVERIFY2(at >= 0, qPrintable(wanted + QStringLiteral(" not found in order among: ") + children.join(" | ")));
        ++at;
    }
    for (int i = 0; i < text->childCount(); ++i) {
        QAccessibleInterface* child = text->child(i);
        QCOMPARE(child->parent()->object(), window.Browser());
        // Parts can share a name, as the two links of context 1 do, so the way back from child to
        // index has to go by the part itself and not by its name.
        QCOMPARE(text->indexOfChild(child), i);
        QVERIFY(!child->rect().isEmpty());
        if (child->role() == QAccessible::Heading && child->text(QAccessible::Name) == heading)
            QCOMPARE(child->text(QAccessible::Description), level);
        // A part that can have the focus reads as its name, a text with no
        // caret of its own; a table is never the focus.
        QAccessibleTextInterface* own = child->textInterface();
        if (child->role() == QAccessible::Table) {
            QVERIFY(!own);
        } else {
            QVERIFY(own);
            QCOMPARE(own->text(0, own->characterCount()), child->text(QAccessible::Name));
            QCOMPARE(own->cursorPosition(), -1);
        }
        // A link must offer pressing as its one action; A_links_action_follows_it then does that
        // action.
        if (child->role() == QAccessible::Link) {
            QVERIFY(child->state().linked);
            QVERIFY(child->actionInterface());
            QCOMPARE(child->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        }
    }
}

// Rows and columns count from 0 and the header row is counted: the dice table has 10 rows, so its
// last cell is row 9, column 2. The table is found by its name, which is its header cells' texts
// joined by commas.
void Help_Document_Test::Table_cells_know_their_place_and_header_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("told");    // role and name
    QTest::addColumn<QString>("header");  // the column header cell's name, if it has one

    const QString dice = QStringLiteral("Sum of three dice, Change, Chance");
    const QString terrain = QStringLiteral("Terrain type, Temp., Precip., Wind");
    // An empty header means that the cell must report no header cells at all.
    QTest::newRow("a header cell has no header") << "1" << dice << 10 << 3 << 0 << 1 << "ColumnHeader: Change" << "";
    // A cell's name is its column's header, a colon and its own text: "3" under "Sum of three
    // dice" reads "Sum of three dice: 3".
    QTest::newRow("first column") << "1" << dice << 10 << 3 << 1 << 0 << "Cell: Sum of three dice: 3"
                                  << "Sum of three dice";
    QTest::newRow("middle of the dice table") << "1" << dice << 10 << 3 << 5 << 1 << "Cell: Change: none"
                                              << "Change";
    QTest::newRow("last cell") << "1" << dice << 10 << 3 << 9 << 2 << "Cell: Chance: 0.5%" << "Chance";
    QTest::newRow("built-in values, Wind of Deep Water")
        << "2" << terrain << 11 << 4 << 10 << 3 << "Cell: Wind: 3" << "Wind";
    QTest::newRow("built-in values, Temp. of High Mountains")
        << "2" << terrain << 11 << 4 << 1 << 1 << "Cell: Temp.: -10" << "Temp.";
}

void Help_Document_Test::Table_cells_know_their_place_and_header()
{
    QFETCH(QString, context);
    QFETCH(QString, table);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, told);
    QFETCH(QString, header);

    Help_Viewer_Window window(Built_Topic(context));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface* found = Table_Named(window, table);
    QVERIFY(found);
    QAccessibleTableInterface* grid = found->tableInterface();
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), rows);
    QCOMPARE(grid->columnCount(), columns);
    // The cells are the table's children with none merged or left out: 10 rows of 3 make 30, 11
    // rows of 4 make 44.
    QCOMPARE(found->childCount(), rows * columns);

    QAccessibleInterface* cell = grid->cellAt(row, column);
    QVERIFY(cell);
    QCOMPARE(Focus_Recorder::Describe(cell), told);
    // These compare pointers, so cell, table and index must lead back to the very same interfaces
    // and not to equal ones made anew.
    QCOMPARE(cell->parent(), found);
    QCOMPARE(found->child(found->indexOfChild(cell)), cell);
    QAccessibleTableCellInterface* place = cell->tableCellInterface();
    QVERIFY(place);
    QCOMPARE(place->rowIndex(), row);
    QCOMPARE(place->columnIndex(), column);
    QCOMPARE(place->table(), found);
    // Empty for a cell of the header row itself; for a cell below, the one header cell of its
    // column.
    const QList<QAccessibleInterface*> headers = place->columnHeaderCells();
    if (header.isEmpty()) {
        QVERIFY(headers.isEmpty());
    } else {
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers[0]->text(QAccessible::Name), header);
        QCOMPARE(headers[0]->role(), QAccessible::ColumnHeader);
        // The table must give the same header for the column as the cell does.
        QCOMPARE(grid->columnDescription(column), header);
    }
}

// Small tables, one for each way a first row can or cannot count as a header. The last column is
// the name of the first cell in the second row: "A: 1" where row 0 is a header, plain "1" where it
// is not, and empty where there is no second row.
void Help_Document_Test::A_table_header_is_its_head_or_a_bold_first_row_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("header_rows");
    QTest::addColumn<QString>("second_row_first_cell");

    QTest::newRow("th cells") << "<table><tr><th>A</th><th>B</th></tr><tr><td>1</td><td>2</td></tr></table>" << 1
                              << "A: 1";
    QTest::newRow("td cells, none bold")
        << "<table><tr><td>A</td><td>B</td></tr><tr><td>1</td><td>2</td></tr></table>" << 0 << "1";
    // Bold counts only when the whole first row has it, so a single bold label does not turn its
    // row into a header.
    QTest::newRow("one bold cell of two is no header")
        << "<table><tr><td><b>A</b></td><td>B</td></tr><tr><td>1</td><td>2</td></tr></table>" << 0 << "1";
    QTest::newRow("thead rows")
        << "<table><thead><tr><td>A</td><td>B</td></tr></thead><tr><td>1</td><td>2</td></tr></table>" << 1
        << "A: 1";
    // With no row below it there is nothing to head, so even th cells give 0 header rows.
    QTest::newRow("one row only is no header") << "<table><tr><th>A</th><th>B</th></tr></table>" << 0 << "";
}

void Help_Document_Test::A_table_header_is_its_head_or_a_bold_first_row()
{
    QFETCH(QString, html);
    QFETCH(int, header_rows);
    QFETCH(QString, second_row_first_cell);

    Help_Page page;
    // The page is made in memory with nothing but its HTML set, so this test does not depend on
    // the help file.
    page.Html = QStringLiteral("<html><body><h1>Tables</h1>%1</body></html>").arg(html);
    Help_Viewer_Window window(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Help_Outline outline = Outline_Of(*window.Browser()->document());
    QCOMPARE(outline.Tables.size(), 1);
    QCOMPARE(outline.Tables[0].Header_Rows, header_rows);
    // The one-row table has no row 1 to ask for, so its test ends with the header count.
    if (second_row_first_cell.isEmpty()) return;
    // Child 0 is the heading "Tables" put before the table, which makes the table child 1.
    QAccessibleInterface* table = Text_Interface(window)->child(1);
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->tableInterface()->cellAt(1, 0)->text(QAccessible::Name), second_row_first_cell);
}

// Each row gives the keys in order, but told holds what the last of them causes; the earlier ones
// only lead up to it. An empty start_in_cell leaves the caret where the window puts it.
void Help_Document_Test::Keys_tell_the_part_they_reach_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("start_in_cell");  // "table,row,column": the caret at that cell's end first
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<QStringList>("told");  // what the last key tells, in order
    QTest::addColumn<QString>("title");

    using Keys = QList<QKeyCombination>;
    const QKeyCombination tab(Qt::Key_Tab);
    const QKeyCombination h(Qt::Key_H);
    const QString main = QStringLiteral("The main window");
    const QString edit = QStringLiteral("The Edit Values window");

    // What a screen reader hears of a key, presenting each part told as it
    // does (Orca asks the part's caret once it has spoken it). A heading
    // gives the text the focus back then, after a caret move to it, so that
    // the reader reads on from there; the text told as the focus after the
    // caret's move is not announced anew. A caret leaving a part tells its
    // move, then the text's focus.
    const QString caret = QStringLiteral("Caret");
    // What the text itself is told as when it has the focus again.
    const QString back = QStringLiteral("Text: Help text");
    // A link keeps the focus when it is reached, so it is told alone, with no caret move and no
    // return to the text after it.
    QTest::newRow("Tab onto a link") << "1" << "" << Keys{tab} << QStringList{"Link: " + edit} << main;
    QTest::newRow("Tab onto the next link") << "1" << "" << Keys{tab, tab} << QStringList{"Link: " + edit} << main;
    QTest::newRow("Enter on a link: the new topic's heading")
        << "1" << "" << Keys{tab, QKeyCombination(Qt::Key_Return)} << QStringList{"Heading: " + edit, caret, back}
        << edit;
    QTest::newRow("h: the next heading")
        << "1" << "" << Keys{h} << QStringList{"Heading: Month/Season", caret, back} << main;
    QTest::newRow("h h: the one after")
        << "1" << "" << Keys{h, h} << QStringList{"Heading: Terrain Type", caret, back} << main;
    // Two steps forward go to Month/Season and Terrain Type, and one step back gives Month/Season
    // again.
    QTest::newRow("Shift+H: the one before")
        << "1" << "" << Keys{h, h, QKeyCombination(Qt::ShiftModifier, Qt::Key_H)}
        << QStringList{"Heading: Month/Season", caret, back} << main;
    // The search for headings does not wrap round from the first to the last.
    QTest::newRow("Shift+H at the first heading: nothing")
        << "1" << "" << Keys{QKeyCombination(Qt::ShiftModifier, Qt::Key_H)} << QStringList{} << main;
    // The text has had the focus back since the heading was spoken, so the caret's move is all
    // there is to tell. The link in the next row still has the focus and must give it up first.
    QTest::newRow("Down from a heading: the caret alone")
        << "1" << "" << Keys{h, QKeyCombination(Qt::Key_Down)} << QStringList{caret} << main;
    QTest::newRow("Down from a link: the caret, then the text")
        << "1" << "" << Keys{tab, QKeyCombination(Qt::Key_Down)} << QStringList{caret, back} << main;
    // The caret starts at the end of the cell in row 1, column 0, so one Right is enough to cross
    // into column 1.
    QTest::newRow("Right into the next cell: the cell with its header")
        << "1" << "0,1,0" << Keys{QKeyCombination(Qt::Key_Right)} << QStringList{"Cell: Change: -4"} << main;
    QTest::newRow("Down into the next row")
        << "2" << "0,1,1" << Keys{QKeyCombination(Qt::Key_Down)} << QStringList{"Cell: Temp.: -5"} << edit;
    QTest::newRow("Left within the cell reached: the caret, then the text")
        << "1" << "0,3,0" << Keys{QKeyCombination(Qt::Key_Down), QKeyCombination(Qt::Key_Left)}
        << QStringList{caret, back} << main;
    // Right first moves into the next header cell, which takes the focus; Up then leaves the
    // table, and the text has to get the focus back.
    QTest::newRow("Up out of a table from its header: the caret, then the text")
        << "1" << "0,0,0" << Keys{QKeyCombination(Qt::Key_Right), QKeyCombination(Qt::Key_Up)}
        << QStringList{caret, back} << main;
    QTest::newRow("Alt+Left after a link: back, told as its heading")
        << "1" << "" << Keys{tab, QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::AltModifier, Qt::Key_Left)}
        << QStringList{"Heading: " + main, caret, back} << main;
    QTest::newRow("Backspace after a link: back")
        << "2" << "" << Keys{tab, QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Backspace)}
        << QStringList{"Heading: " + edit, caret, back} << edit;
    QTest::newRow("Alt+Left with nothing before: nothing")
        << "1" << "" << Keys{QKeyCombination(Qt::AltModifier, Qt::Key_Left)} << QStringList{} << main;
}

void Help_Document_Test::Keys_tell_the_part_they_reach()
{
    QFETCH(QString, context);
    QFETCH(QString, start_in_cell);
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QStringList, told);
    QFETCH(QString, title);

    Help_Viewer_Window window(Built_Topic(context));
    window.Bring_To_Front();
    // Until a window of the program is active, QApplication::focusWidget() is null and there is
    // nothing to send the keys to.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    Help_Text& text = *window.Browser();
    if (!start_in_cell.isEmpty()) {
        const QStringList at = start_in_cell.split(',');
        const Outline_Table& table = text.Outline().Tables.at(at[0].toInt());
        const Outline_Cell* cell = table.Cell_At(at[1].toInt(), at[2].toInt());
        QVERIFY(cell);
        QTextCursor cursor = text.textCursor();
        // The end of the cell, not its start, so that a single Right leaves it whatever the length
        // of its text.
        cursor.setPosition(cell->Range.End);
        text.setTextCursor(cursor);
    }

    for (qsizetype i = 0; i < keys.size(); ++i) {
        // A new recorder for each key drops what the key before it told. It lives to the end of
        // the loop's body, so it also hears what follows from the question about the caret below.
        const Focus_Recorder recorder;
        // Sent to whatever has the focus, as a real key would be, and not straight to the text.
        QTest::keyClick(QApplication::focusWidget(), keys[i].key(), keys[i].keyboardModifiers());
        if (QAccessibleInterface* part = text.Focused_Part()) {
            // The answer is not used: being asked is what makes a heading give the focus back. The
            // pending events are then run, so that whatever waits for the event loop is told
            // before the comparison.
            part->textInterface()->cursorPosition();
            QCoreApplication::processEvents();
        }
        // The keys before the last still get the full treatment above, since the state they leave,
        // such as a heading that has given back the focus, decides what the last key tells.
        if (i + 1 < keys.size()) continue;
        QCOMPARE(recorder.told, told);
        // A caret told is where the caret is.
        if (told.contains(QStringLiteral("Caret"))) QCOMPARE(recorder.last_caret, text.textCursor().position());
    }
    QCOMPARE(window.windowTitle(), Title_For(title));
    QCOMPARE(QApplication::focusWidget(), window.Browser());
    // The part told last is the one the interfaces say has the focus; once
    // the text has it back, none has it.
    QAccessibleInterface* focused = text.Focused_Part();
    // A link keeps the focus, while after a heading or a caret move no part has it. A cell told
    // last, or nothing told, takes neither branch.
    if (!told.isEmpty() && told.last().startsWith(QStringLiteral("Link:"))) {
        QVERIFY(focused);
        QCOMPARE(Focus_Recorder::Describe(focused), told.last());
    } else if (!told.isEmpty() && !told.last().startsWith(QStringLiteral("Cell:"))) {
        QVERIFY(!focused);
    }
}

void Help_Document_Test::A_caret_the_reader_moves_tells_no_part()
{
    // Say all moves the caret as it reads, through the text interface: the
    // cells it passes are not told as the focus, which would stop it.
    Help_Viewer_Window window(Built_Topic(QStringLiteral("1")));
    window.Bring_To_Front();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QAccessibleTextInterface* reading = Text_Interface(window)->textInterface();
    const Outline_Table& dice = window.Browser()->Outline().Tables.at(0);
    {
        // The inner block ends this recorder before the key below is sent, so the heading's focus
        // is not recorded and the later recorder does not overlap with it.
        const Focus_Recorder recorder;
        for (const Outline_Cell& cell : dice.Cells) reading->setCursorPosition(cell.Range.Start);
        QCOMPARE(recorder.told, QStringList{});
    }
    // Shows that the caret did move through the cells, so the empty list above does not come from
    // calls without effect.
    QCOMPARE(window.Browser()->textCursor().position(), dice.Cells.last().Range.Start);
    // Where a part has the focus, a caret moved off it gives the text the
    // focus back, after the move Qt tells of itself.
    QTest::keyClick(window.Browser(), Qt::Key_H);
    QAccessibleInterface* heading = window.Browser()->Focused_Part();
    QVERIFY(heading && heading->state().focused);
    const Focus_Recorder recorder;
    // Position 0 lies in the first heading, outside the one that h reached.
    reading->setCursorPosition(0);
    // No "Caret" here: for a move made through the interface Qt sends that report itself, and it
    // does not pass through the recorder.
    QCOMPARE(recorder.told, QStringList{QStringLiteral("Text: Help text")});
    QVERIFY(!window.Browser()->Focused_Part());
    QVERIFY(!heading->state().focused);
}

void Help_Document_Test::Back_returns_to_the_topics_shown_before()
{
    Help_Viewer_Window window(Built_Topic(QStringLiteral("1")));
    window.Bring_To_Front();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QToolButton* back = window.Back_Button();
    QVERIFY(back);
    QVERIFY(back->isVisible());
    // A button that took the focus on a click would draw it away from the text.
    QCOMPARE(back->focusPolicy(), Qt::NoFocus);
    // Nothing has been shown before the first topic, so there is nothing to go back to.
    QVERIFY(!back->isEnabled());

    // Two links followed, then back twice by mouse: each topic in turn.
    window.Show_Context(QStringLiteral("2"));
    // The topics shown are now 1, 2, 1. The first click gives 2 and the second gives 1, after
    // which none is left and the button is disabled.
    window.Show_Context(QStringLiteral("1"));
    QVERIFY(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(window.windowTitle(), Title_For(QStringLiteral("The Edit Values window")));
    QVERIFY(window.Browser()->toPlainText().trimmed().startsWith(QStringLiteral("The Edit Values window")));
    QCOMPARE(window.Browser()->textCursor().position(), 0);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(window.windowTitle(), Title_For(QStringLiteral("The main window")));
    QVERIFY(!back->isEnabled());
    // The focus stays in the text, and Tab still walks its links.
    QCOMPARE(QApplication::focusWidget(), window.Browser());
    QTest::keyClick(window.Browser(), Qt::Key_Tab);
    // Tab selects the text of the link it reaches, so the selection shows where it went.
    QCOMPARE(window.Browser()->textCursor().selectedText(), QStringLiteral("The Edit Values window"));

    // A request from another Help button is a topic to go back from too.
    window.Show(Built_Topic(QStringLiteral("2")));
    QVERIFY(back->isEnabled());
    QTest::keyClick(window.Browser(), Qt::Key_Backspace);
    QCOMPARE(window.windowTitle(), Title_For(QStringLiteral("The main window")));
}

void Help_Document_Test::A_links_action_follows_it()
{
    Help_Viewer_Window window(Built_Topic(QStringLiteral("2")));
    window.Bring_To_Front();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QAccessibleInterface* text = Text_Interface(window);
    QAccessibleInterface* link = nullptr;
    // Stops at the first link; the title expected below is that of the topic it leads to.
    for (int i = 0; i < text->childCount() && !link; ++i) {
        if (text->child(i)->role() == QAccessible::Link) link = text->child(i);
    }
    QVERIFY(link);
    // Made after the window is up, so what opening it tells is not in the list.
    const Focus_Recorder recorder;
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(window.windowTitle(), Title_For(QStringLiteral("The main window")));
    // The heading alone, without the caret and text that follow in the key tests: nobody asks the
    // heading for its caret here, so it keeps the focus.
    QCOMPARE(recorder.told, QStringList{QStringLiteral("Heading: The main window")});
}

void Help_Document_Test::Text_pieces_cover_every_offset_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
    // Two topics by five kinds of boundary make ten rows.
    for (const char* context : {"1", "2"}) {
        QTest::addRow("context %s, characters", context) << context << QAccessible::CharBoundary;
        QTest::addRow("context %s, words", context) << context << QAccessible::WordBoundary;
        QTest::addRow("context %s, sentences", context) << context << QAccessible::SentenceBoundary;
        QTest::addRow("context %s, lines", context) << context << QAccessible::LineBoundary;
        QTest::addRow("context %s, paragraphs", context) << context << QAccessible::ParagraphBoundary;
    }
}

void Help_Document_Test::Text_pieces_cover_every_offset()
{
    QFETCH(QString, context);
    QFETCH(QAccessible::TextBoundaryType, boundary);

    Help_Viewer_Window window(Built_Topic(context));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAccessibleTextInterface* reading = Text_Interface(window)->textInterface();
    QVERIFY(reading);
    const int count = reading->characterCount();
    const QString whole = reading->text(0, count);
    // Offsets are positions in the plain text, so the count, the whole text and the browser's own
    // text must agree before pieces can be cut out by offset.
    QCOMPARE(whole.size(), count);
    QCOMPARE(whole, window.Browser()->toPlainText());

    // Walking piece by piece from the start reaches the end, each piece
    // the text between its offsets and holding the offset it was asked at.
    int offset = 0;
    int pieces = 0;
    while (offset < count) {
        // Starting from -1 makes a call that sets neither value fail the check below, as no offset
        // is less than -1.
        int start = -1;
        int end = -1;
        const QString piece = reading->textAtOffset(offset, boundary, &start, &end);
        // Also what ends the loop: since end is greater than offset, each round moves forward.
        QVERIFY2(start <= offset && offset < end, qPrintable(QStringLiteral("offset %1: %2-%3").arg(offset).arg(start).arg(end)));
        QCOMPARE(piece, whole.mid(start, end - start));
        int after_start = -1;
        int after_end = -1;
        reading->textAfterOffset(offset, boundary, &after_start, &after_end);
        // The last piece has none after it, so its neighbours are not compared.
        if (end < count) {
            QCOMPARE(after_start, end);
            int before_start = -1;
            int before_end = -1;
            // Going back from the next piece must give this one again. By characters, the piece at
            // offset 0 is 0-1, the one after it starts at 1, and the one before 1 must be 0-1.
            reading->textBeforeOffset(after_start, boundary, &before_start, &before_end);
            QVERIFY2(before_start == start && before_end == end,
                     qPrintable(QStringLiteral("before %1: %2-%3, not %4-%5")
                                    .arg(after_start).arg(before_start).arg(before_end).arg(start).arg(end)));
        }
        offset = end;
        ++pieces;
    }
    QCOMPARE(offset, count);
    // With an empty text the loop would never run and the test would pass without checking a
    // piece.
    QVERIFY(pieces > 0);
}

// Supplies main, which makes the application object before the slots run; the windows and the
// application folder used by Built_Topic need it. The include below is there because a class with
// Q_OBJECT defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(Help_Document_Test)
#include "help_document_test.moc"
