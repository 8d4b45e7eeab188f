// A screen reader reads a box's text by characters, words, sentences and
// lines, at any offset it likes, out of range included. Every question must
// be answered, with a piece of the box's text that says where it is, and in
// a moment: Qt 6.4's own line edit loops forever when asked for the word at
// the end of its text.
#include <QAccessible>
#include <QLineEdit>
#include <QMutex>
#include <QTest>
#include <QThread>
#include <QWaitCondition>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "tests/support/ui_test_support.h"
#include "tests/support/window_fixture.h"
#include "ui/edit_window.h"
#include "ui/main_window.h"

using namespace skyloom;
using namespace skyloom::testing;

Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

namespace {

// A question that has not been answered within a few seconds ends the test
// as failed, naming the question, instead of hanging the suite.
class Hang_Watch final : public QThread {
public:
    Hang_Watch() { start(); }
    ~Hang_Watch() override
    {
        {
            const QMutexLocker lock(&mutex_);
            done_ = true;
        }
        woken_.wakeAll();
        wait();
    }
    Hang_Watch(const Hang_Watch&) = delete;
    Hang_Watch& operator=(const Hang_Watch&) = delete;

    // The question asked next.
    void Asking(const QString& question)
    {
        const QMutexLocker lock(&mutex_);
        question_ = question;
        ++asked_;
    }

private:
    void run() override
    {
        QMutexLocker lock(&mutex_);
        while (!done_) {
            const quint64 asked = asked_;
            woken_.wait(&mutex_, QDeadlineTimer(5000));
            if (!done_ && asked_ == asked) {
                std::fprintf(stderr, "FAIL! no answer within 5 s to %s\n", qPrintable(question_));
                std::fflush(stderr);
                std::_Exit(EXIT_FAILURE);
            }
        }
    }

    QMutex mutex_;
    QWaitCondition woken_;
    QString question_;
    quint64 asked_ = 0;
    bool done_ = false;
};

const QList<QPair<const char*, QAccessible::TextBoundaryType>> Boundary_Types = {
    {"character", QAccessible::CharBoundary}, {"word", QAccessible::WordBoundary},
    {"sentence", QAccessible::SentenceBoundary}, {"paragraph", QAccessible::ParagraphBoundary},
    {"line", QAccessible::LineBoundary}, {"no boundary", QAccessible::NoBoundary},
};

struct Piece {
    QString text;
    int start = -1;
    int end = -1;
};

enum class Where { Before, At, After };

Piece Ask(QAccessibleTextInterface& read, Where where, int offset, QAccessible::TextBoundaryType type)
{
    Piece piece;
    if (where == Where::Before) piece.text = read.textBeforeOffset(offset, type, &piece.start, &piece.end);
    if (where == Where::At) piece.text = read.textAtOffset(offset, type, &piece.start, &piece.end);
    if (where == Where::After) piece.text = read.textAfterOffset(offset, type, &piece.start, &piece.end);
    return piece;
}

} // namespace

class Text_Box_Accessible_Test : public Window_Fixture {
    Q_OBJECT

private:
    // A box of either window, found by name as the program made it; null
    // when the Edit Values window did not open.
    QLineEdit* Box(const QString& window, const QString& name)
    {
        if (window == "Form1") return &Control<QLineEdit>(name);
        const Form2* edit = window_->Edit_Window() ? window_->Edit_Window() : Open_Edit_Values();
        return edit ? &Control_In<QLineEdit>(*edit, name) : nullptr;
    }
    static QAccessibleTextInterface* Text_Of(QLineEdit* box)
    {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
        return read ? read->textInterface() : nullptr;
    }

    static void Add_Boxes_And_Texts()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        const QList<QPair<QString, QString>> boxes = {{"Form1", "Temp_SV"},
                                                      {"Form1", "Wind_CV"},
                                                      {"Form2", "High_Mtn_Temp_Val"},
                                                      {"Form2", "Fall3_Wind_Val"}};
        const QStringList texts = {"-10", "10", "", "abc def", "Rain. Then  sun!", " x ", "e\u0301-\U0001F600"};
        for (const auto& [window, box] : boxes) {
            for (const QString& text : texts) {
                QTest::addRow("%s \"%s\"", qPrintable(box), qPrintable(text)) << window << box << text;
            }
        }
    }

private slots:
    // Every question at every offset, from before the start to past the
    // end, gets a piece of the text that lies in it and says where; a piece
    // at an offset holds it, and the pieces before and after it are its
    // neighbours.
    void Every_piece_is_answered_and_in_place_data() { Add_Boxes_And_Texts(); }
    void Every_piece_is_answered_and_in_place()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QLineEdit* edit = Box(window, box);
        QVERIFY(edit);
        edit->setText(text);
        QAccessibleTextInterface* read = Text_Of(edit);
        QVERIFY(read);
        const int length = static_cast<int>(text.size());
        QCOMPARE(read->characterCount(), length);

        Hang_Watch watch;
        for (const auto& [type_name, type] : Boundary_Types) {
            for (int offset = -1; offset <= length + 1; ++offset) {
                const QString question = QStringLiteral("the %1 at %2 of \"%3\"").arg(type_name).arg(offset).arg(text);
                watch.Asking(question);
                const Piece at = Ask(*read, Where::At, offset, type);
                watch.Asking("the piece before " + question);
                const Piece before = Ask(*read, Where::Before, offset, type);
                watch.Asking("the piece after " + question);
                const Piece after = Ask(*read, Where::After, offset, type);

                for (const Piece& piece : {before, at, after}) {
                    QVERIFY2(0 <= piece.start && piece.start <= piece.end && piece.end <= length,
                             qPrintable(QStringLiteral("%1: [%2, %3]").arg(question).arg(piece.start).arg(piece.end)));
                    QCOMPARE(piece.text, text.mid(piece.start, piece.end - piece.start));
                }
                // -1 is Qt's name for the end of the text.
                const int place = offset == -1 ? length : offset;
                if (place > length || length == 0) {
                    QVERIFY2(at.text.isEmpty() && before.text.isEmpty() && after.text.isEmpty(), qPrintable(question));
                    continue;
                }
                if (place < length) {
                    QVERIFY2(at.start <= place && place < at.end, qPrintable(question));
                } else {
                    // At the end there is no character, but a last word or line.
                    QCOMPARE(at.text.isEmpty(), type == QAccessible::CharBoundary);
                    if (!at.text.isEmpty()) QCOMPARE(at.end, length);
                }
                if (type != QAccessible::CharBoundary && type != QAccessible::WordBoundary &&
                    type != QAccessible::SentenceBoundary) {
                    QCOMPARE(at.text, text);
                }
                // The neighbours touch the piece the offset stands in.
                const int from = place < length ? at.start : length;
                const int to = place < length ? at.end : length;
                QCOMPARE(before.text.isEmpty(), from == 0);
                if (!before.text.isEmpty()) QCOMPARE(before.end, from);
                QCOMPARE(after.text.isEmpty(), to == length);
                if (!after.text.isEmpty()) QCOMPARE(after.start, to);
            }
        }
    }

    // The pieces a screen reader speaks, where Qt 6.4's own line edit
    // never answered.
    void Pieces_read_at_the_edges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QAccessible::TextBoundaryType>("type");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("word at the start of -10") << "-10" << QAccessible::WordBoundary << 0 << "-" << "" << "10";
        QTest::newRow("word at the end of -10") << "-10" << QAccessible::WordBoundary << 3 << "10" << "10" << "";
        QTest::newRow("word in -10") << "-10" << QAccessible::WordBoundary << 2 << "10" << "-" << "";
        QTest::newRow("word at the end of 10") << "10" << QAccessible::WordBoundary << 2 << "10" << "10" << "";
        QTest::newRow("word at the end, by -1") << "abc def" << QAccessible::WordBoundary << -1 << "def" << "def"
                                                << "";
        QTest::newRow("word after a blank") << "abc def" << QAccessible::WordBoundary << 4 << "def" << " " << "";
        QTest::newRow("sentence at the end") << "Rain. Then sun!" << QAccessible::SentenceBoundary << 15
                                             << "Then sun!" << "Then sun!" << "";
        QTest::newRow("first sentence") << "Rain. Then sun!" << QAccessible::SentenceBoundary << 0 << "Rain. "
                                        << "" << "Then sun!";
        QTest::newRow("line at the end of -10") << "-10" << QAccessible::LineBoundary << 3 << "-10" << "-10" << "";
        QTest::newRow("character at the end") << "-10" << QAccessible::CharBoundary << 3 << "" << "0" << "";
        QTest::newRow("a character beyond 16 bits is one")
            << "1\U0001F600" << QAccessible::CharBoundary << 1 << "\U0001F600" << "1" << "";
        QTest::newRow("an accent belongs to its letter")
            << "e\u0301x" << QAccessible::CharBoundary << 0 << "e\u0301" << "" << "x";
    }
    void Pieces_read_at_the_edges()
    {
        QFETCH(QString, text);
        QFETCH(QAccessible::TextBoundaryType, type);
        QFETCH(int, offset);
        QFETCH(QString, at);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QLineEdit* edit = Box("Form1", "Temp_SV");
        edit->setText(text);
        QAccessibleTextInterface* read = Text_Of(edit);
        QVERIFY(read);
        Hang_Watch watch;
        watch.Asking(QStringLiteral("the pieces at %1 of \"%2\"").arg(offset).arg(text));
        QCOMPARE(Ask(*read, Where::At, offset, type).text, at);
        QCOMPARE(Ask(*read, Where::Before, offset, type).text, before);
        QCOMPARE(Ask(*read, Where::After, offset, type).text, after);
    }

    // A box keeps what the rest of its accessible interface tells: its
    // role, name and text, its cursor and selection, where each character
    // stands, and edits made through it.
    void Box_reads_and_edits_as_before_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("name");
        QTest::newRow("current value box") << "Form1" << "Temp_SV" << "Temperature Current Value";
        QTest::newRow("change in box") << "Form1" << "Precip_CV" << "Precipitation Change In";
        QTest::newRow("edit values cell") << "Form2" << "Sh_Water_Precip_Val" << "Shallow Water, row 9 of 22, Precip.";
    }
    void Box_reads_and_edits_as_before()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, name);
        QLineEdit* edit = Box(window, box);
        QVERIFY(edit);
        edit->setText("-10");
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(read);
        QCOMPARE(read->role(), QAccessible::EditableText);
        QCOMPARE(read->text(QAccessible::Name), name);
        QCOMPARE(read->text(QAccessible::Value), QStringLiteral("-10"));
        QVERIFY(read->state().editable && read->state().selectableText && !read->state().readOnly);
        QAccessibleTextInterface* text = read->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, 3), QStringLiteral("-10"));
        QCOMPARE(text->text(1, 99), QStringLiteral("10"));
        // One run of style holds the whole text: a screen reader reads a
        // line as the runs its characters stand in.
        for (int offset = 0; offset < 3; ++offset) {
            int start = -1;
            int end = -1;
            QVERIFY(text->attributes(offset, &start, &end).isEmpty());
            QCOMPARE(start, 0);
            QCOMPARE(end, 3);
        }

        // All selected, as the box is when Tab comes to it: the selection
        // is all three characters, not two.
        edit->selectAll();
        QCOMPARE(text->selectionCount(), 1);
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, 3);
        text->setSelection(0, 1, 3);
        QCOMPARE(edit->selectedText(), QStringLiteral("10"));
        text->removeSelection(0);
        QCOMPARE(text->selectionCount(), 0);
        text->setCursorPosition(2);
        QCOMPARE(edit->cursorPosition(), 2);
        QCOMPARE(text->cursorPosition(), 2);

        // Each character stands in the box, right of the one before it, and
        // the point in its middle is at it or just past it.
        edit->setFocus();
        const QRect shown(edit->mapToGlobal(QPoint(0, 0)), edit->size());
        int left = shown.left() - 1;
        for (int offset = 0; offset < 3; ++offset) {
            const QRect character = text->characterRect(offset);
            QVERIFY2(!character.isEmpty() && shown.contains(character), qPrintable(QString::number(offset)));
            QVERIFY(character.left() > left);
            left = character.left();
            const int found = text->offsetAtPoint(character.center());
            QVERIFY2(found == offset || found == offset + 1, qPrintable(QString::number(found)));
        }
        QVERIFY(text->characterRect(3).isEmpty());

        auto* editable = read->editableTextInterface();
        QVERIFY(editable);
        editable->insertText(3, "5");
        QCOMPARE(edit->text(), QStringLiteral("-105"));
        editable->replaceText(0, 1, "+");
        QCOMPARE(edit->text(), QStringLiteral("+105"));
        editable->deleteText(0, 2);
        QCOMPARE(edit->text(), QStringLiteral("05"));
        read->setText(QAccessible::Value, "7");
        QCOMPARE(edit->text(), QStringLiteral("7"));
    }
};

QTEST_MAIN(Text_Box_Accessible_Test)
#include "text_box_accessible_test.moc"
