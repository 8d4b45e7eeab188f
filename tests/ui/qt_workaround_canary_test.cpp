// Canaries for the Qt faults that ui/ works around. Each asks Qt's own
// widgets, with none of Skyloom's accessibility installed, whether a fault
// is still there, and passes while it is. The day one fails, Qt is mended:
// the workaround whose "Remove when:" names the canary can go.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <limits>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The child asks Qt's line edit one question and says when it is asking,
// so that the parent's watch counts from the question, not from the
// child's start-up.
constexpr char Ask_Flag[] = "--ask-qt-line-edit";
constexpr int Answer_Wait_Ms = 3000;
constexpr int Start_Up_Wait_Ms = 60000;

int Ask_Qt_Line_Edit(const QString& text, int boundary, int offset)
{
    QLineEdit box(text);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&box);
    QAccessibleTextInterface* text_of = read ? read->textInterface() : nullptr;
    if (!text_of) {
        std::fprintf(stderr, "Qt's line edit has no accessible text\n");
        return 2;
    }
    std::printf("asking\n");
    std::fflush(stdout);
    int start = -1;
    int end = -1;
    const QString piece =
        text_of->textAtOffset(offset, static_cast<QAccessible::TextBoundaryType>(boundary), &start, &end);
    std::printf("answered \"%s\" from %d to %d\n", qPrintable(piece), start, end);
    return 0;
}

// Bytes the allocator has handed out and not had back; -1 where it does not
// say.
long long Allocated_Bytes()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

} // namespace

class Qt_Workaround_Canary : public QObject {
    Q_OBJECT

private slots:
    // Text_Box_Accessible divides a box's text itself because Qt's
    // interface loops forever on these questions. Each is asked in a child
    // process: a child still asking after a few seconds is Qt hanging.
    void Line_edit_text_interface_hangs_on_word_questions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("boundary");
        QTest::addColumn<int>("offset");
        QTest::newRow("the word at the end of \"abc def\"") << "abc def" << int(QAccessible::WordBoundary) << 7;
        QTest::newRow("the word at the end, asked as -1") << "abc def" << int(QAccessible::WordBoundary) << -1;
        QTest::newRow("the word at the \"-\" of \"-10\"") << "-10" << int(QAccessible::WordBoundary) << 0;
        QTest::newRow("the sentence at the end of \"Rain.\"") << "Rain." << int(QAccessible::SentenceBoundary) << 5;
    }
    void Line_edit_text_interface_hangs_on_word_questions()
    {
        QFETCH(QString, text);
        QFETCH(int, boundary);
        QFETCH(int, offset);
        QProcess asker;
        asker.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(Ask_Flag), text, QString::number(boundary), QString::number(offset)});
        QVERIFY2(asker.waitForStarted(), qPrintable(asker.errorString()));
        QDeadlineTimer start_up(Start_Up_Wait_Ms);
        while (!asker.canReadLine() && asker.state() == QProcess::Running && !start_up.hasExpired()) {
            asker.waitForReadyRead(static_cast<int>(start_up.remainingTime()));
        }
        QVERIFY2(asker.readLine().trimmed() == "asking",
                 qPrintable("the child never asked: " + QString::fromLocal8Bit(asker.readAllStandardError())));
        const bool answered = asker.waitForFinished(Answer_Wait_Ms);
        if (!answered) {
            asker.kill();
            asker.waitForFinished();
        }
        QVERIFY2(!answered, qPrintable(QStringLiteral("Qt %1 %2 (%3); Text_Box_Accessible can leave this to Qt")
                                           .arg(QString::fromLatin1(qVersion()),
                                                asker.exitStatus() == QProcess::NormalExit ? "answers" : "crashes",
                                                QString::fromLocal8Bit(asker.readAll()).trimmed())));
    }

    // Text_Box_Accessible::attributes answers the whole text as one style
    // run because Qt's answers a run that ends where it starts.
    void Line_edit_text_interface_answers_empty_style_runs()
    {
        QLineEdit box(QStringLiteral("-10"));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&box);
        QVERIFY(read && read->textInterface());
        for (int offset = 0; offset < 3; ++offset) {
            int start = -1;
            int end = -1;
            read->textInterface()->attributes(offset, &start, &end);
            QVERIFY2(start == end, qPrintable(QStringLiteral("Qt %1 answers a run from %2 to %3 at %4")
                                                  .arg(QString::fromLatin1(qVersion()))
                                                  .arg(start)
                                                  .arg(end)
                                                  .arg(offset)));
        }
    }

    // Text_Box::contextMenuEvent knows the menu's Paste, Cut and Delete by
    // their translated captions because Qt gives the actions no names. Later
    // Qt names them ("edit-paste", ...); the captions must still be found
    // as long as they are what the box goes by.
    void Line_edit_menu_actions_have_no_names()
    {
        QLineEdit box(QStringLiteral("text"));
        box.selectAll();
        const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        for (const char* caption : {"&Paste", "Cu&t", "Delete"}) {
            const QString wanted = QCoreApplication::translate("QLineEdit", caption);
            const QAction* found = nullptr;
            for (const QAction* action : menu->actions()) {
                if (action->text().section(u'\t', 0, 0) == wanted) found = action;
            }
            QVERIFY2(found, qPrintable(QStringLiteral("no action captioned %1").arg(wanted)));
            QVERIFY2(found->objectName().isEmpty(),
                     qPrintable(QStringLiteral("Qt %1 names %2 \"%3\": Text_Box can drop the captions")
                                    .arg(QString::fromLatin1(qVersion()), wanted, found->objectName())));
        }
    }

    // Text_Box edits a long text on a scratch box because QLineEdit keeps
    // the memory of an edit's undo steps after setText has dropped them.
    void Line_edit_keeps_undo_memory_after_setText()
    {
        constexpr qsizetype Length = 1 << 20;
        const long long before = Allocated_Bytes();
        if (before < 0) QSKIP("the allocator here gives no figures");
        {
            QLineEdit box;
            box.setMaxLength(std::numeric_limits<int>::max());
            box.insert(QString(Length, u'7'));
            const long long typed = Allocated_Bytes();
            if (typed - before < Length) QSKIP("the allocator's figures do not show the edit (a sanitizer's own)");
            box.setText(QString());
            QVERIFY(!box.isUndoAvailable());
            // An undo step takes more than 8 bytes: a box still holding
            // most of its million steps' memory.
            const long long kept = Allocated_Bytes() - before;
            QVERIFY2(kept > 8 * Length, qPrintable(QStringLiteral("Qt %1 keeps %2 bytes of %3 after setText")
                                                       .arg(QString::fromLatin1(qVersion()))
                                                       .arg(kept)
                                                       .arg(typed - before)));
        }
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 5 && arguments[1] == QLatin1String(Ask_Flag)) {
        return Ask_Qt_Line_Edit(arguments[2], arguments[3].toInt(), arguments[4].toInt());
    }
    Qt_Workaround_Canary canary;
    return QTest::qExec(&canary, argc, argv);
}

#include "qt_workaround_canary_test.moc"
