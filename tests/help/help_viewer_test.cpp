// Tests of skyloom-help: which help file it finds, which topic it shows, and
// what its window says when the file or the topic is missing.
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include "help/help_file.h"
#include "help/help_window.h"

using namespace skyloom;

namespace {

const QString Main_Heading = QStringLiteral("The main window");
const QString Edit_Heading = QStringLiteral("The Edit Values window");

bool Write_File(const QString& path, const QString& text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// A help file whose one topic, context 1, says where the file lay.
QString Marked_Document(const QString& place)
{
    return QStringLiteral("<html><body><section id=\"context-1\"><h1>%1</h1></section></body></html>")
        .arg(place);
}

// The folders a viewer installed into a prefix would search, run from a
// working directory outside that prefix.
struct Install_Tree {
    QTemporaryDir root;
    QString Cwd() const { return root.filePath(QStringLiteral("work")); }
    QString Exe_Dir() const
    {
        return QDir::cleanPath(root.filePath(QStringLiteral("prefix/" SKYLOOM_TEST_VIEWER_DIR)));
    }
    QString Data_Dir() const
    {
        return QDir::cleanPath(
            root.filePath(QStringLiteral("prefix/" SKYLOOM_TEST_INSTALL_DATADIR "/skyloom")));
    }
};

// The topic of the help file the build puts beside the programs (this test
// is one), read from there as the viewer reads it.
Help_Page Built_Topic(const QString& context)
{
    QTemporaryDir empty_cwd;
    return Load_Help_Page(QStringLiteral("Skyloom.hlp"), context,
                          Help_Search_Dirs(empty_cwd.path(), QCoreApplication::applicationDirPath()));
}

} // namespace

class Help_Viewer_Test : public QObject {
    Q_OBJECT

private slots:
    void Each_topic_opens_under_its_heading_data();
    void Each_topic_opens_under_its_heading();
    void Links_lead_to_the_other_topic();
    void Says_so_when_the_file_is_missing();
    void Says_so_when_the_topic_is_missing_data();
    void Says_so_when_the_topic_is_missing();
    void Searches_data_dir_then_exe_dir_then_cwd_data();
    void Searches_data_dir_then_exe_dir_then_cwd();
    void Opens_in_front_with_the_focus_in_the_named_text();
    void Tab_walks_the_links_and_Enter_follows_one();
    void Closes_on_keys_data();
    void Closes_on_keys();
    void Takes_exactly_the_topic_asked_for_data();
    void Takes_exactly_the_topic_asked_for();
};

void Help_Viewer_Test::Each_topic_opens_under_its_heading_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("other_heading");
    QTest::addColumn<QStringList>("mentions");

    // Each topic covers every control of its window, by caption.
    QTest::newRow("context 1, the main window")
        << "1" << Main_Heading << Edit_Heading
        << QStringList{"Month/Season", "Winter (1)", "Winter (2)", "Winter (3)", "Spring (1)",
                       "Spring (2)", "Spring (3)", "Summer (1)", "Summer (2)", "Summer (3)",
                       "Fall (1)", "Fall (2)", "Fall (3)", "Terrain Type", "High Mountains",
                       "Mountains", "Hills", "Forest", "Plains", "Swamp", "Desert", "Dunes",
                       "Shallow Water", "Deep Water", "Edit Values...", "Restart", "Help", "Apply",
                       "Next Day", "Day", "Temperature", "Precipitation", "Wind", "Current Value",
                       "Modified", "Change In", "three six-sided dice", "Extremely Cold",
                       "Very Cold", "Cold", "Cool", "Moderate", "Warm", "Hot", "Very Hot", "None",
                       "Slight", "Fair", "Heavy", "Breeze", "Strong", "Extreme", "-100 and 100",
                       "0 and 100", "even neighbour", "bottom left", "early part",
                       "late part", "how to change that"};
    QTest::newRow("context 2, the Edit Values window")
        << "2" << Edit_Heading << Main_Heading
        << QStringList{"Temp.", "Precip.", "Wind", "66 boxes", "OK", "Cancel", "close box", "Help",
                       "-100 to 100", "Apply", "Shallow Water", "Summer (2)"};
}

void Help_Viewer_Test::Each_topic_opens_under_its_heading()
{
    QFETCH(QString, context);
    QFETCH(QString, heading);
    QFETCH(QString, other_heading);
    QFETCH(QStringList, mentions);

    const Help_Page page = Built_Topic(context);
    QVERIFY(page.Is_Topic);

    Help_Viewer_Window window(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Skyloom Help - ") + heading);

    const QString shown = window.Browser()->toPlainText();
    QVERIFY2(shown.trimmed().startsWith(heading), qPrintable(shown.left(80)));
    QVERIFY(!page.Html.contains(QStringLiteral("<h1>%1</h1>").arg(other_heading)));
    for (const QString& mention : mentions) QVERIFY2(shown.contains(mention), qPrintable(mention));
}

void Help_Viewer_Test::Links_lead_to_the_other_topic()
{
    Help_Viewer_Window window(Built_Topic(QStringLiteral("1")));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    emit window.Browser()->anchorClicked(QUrl(QStringLiteral("#context-2")));
    QVERIFY(window.Browser()->toPlainText().trimmed().startsWith(Edit_Heading));
    emit window.Browser()->anchorClicked(QUrl(QStringLiteral("#context-1")));
    QVERIFY(window.Browser()->toPlainText().trimmed().startsWith(Main_Heading));
}

void Help_Viewer_Test::Says_so_when_the_file_is_missing()
{
    Install_Tree tree;
    const QStringList dirs = Help_Search_Dirs(tree.Cwd(), tree.Exe_Dir());
    const Help_Page page = Load_Help_Page(QStringLiteral("Skyloom.hlp"), QStringLiteral("1"), dirs);
    QVERIFY(!page.Is_Topic);

    Help_Viewer_Window window(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Skyloom Help"));
    const QString shown = window.Browser()->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("The help file Skyloom.hlp could not be found")),
             qPrintable(shown));
    for (const QString& dir : dirs)
        QVERIFY2(shown.contains(QDir::toNativeSeparators(dir)), qPrintable(dir));
}

void Help_Viewer_Test::Says_so_when_the_topic_is_missing_data()
{
    QTest::addColumn<QString>("context");
    QTest::newRow("no topic 0") << "0";
    QTest::newRow("no topic 3") << "3";
    QTest::newRow("negative") << "-1";
    QTest::newRow("prefix of a topic's number") << "12";
    QTest::newRow("not a number") << "abc";
    QTest::newRow("number with a tail") << "1x";
    QTest::newRow("empty") << "";
}

void Help_Viewer_Test::Says_so_when_the_topic_is_missing()
{
    QFETCH(QString, context);
    QTemporaryDir cwd;
    QVERIFY(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath("Skyloom.hlp"),
                        cwd.filePath("Skyloom.hlp")));

    const Help_Page page =
        Load_Help_Page(QStringLiteral("Skyloom.hlp"), context, Help_Search_Dirs(cwd.path(), {}));
    QVERIFY(!page.Is_Topic);

    Help_Viewer_Window window(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString shown = window.Browser()->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("has no topic for context %1.").arg(context)),
             qPrintable(shown));
    QVERIFY(shown.contains(QDir::toNativeSeparators(cwd.filePath("Skyloom.hlp"))));
    QVERIFY(!shown.contains(Main_Heading));
    QVERIFY(!shown.contains(Edit_Heading));
}

void Help_Viewer_Test::Searches_data_dir_then_exe_dir_then_cwd_data()
{
    QTest::addColumn<bool>("in_cwd");
    QTest::addColumn<bool>("in_exe_dir");
    QTest::addColumn<bool>("in_data_dir");
    QTest::addColumn<QString>("found");

    QTest::newRow("everywhere: installed data dir first") << true << true << true << "data dir";
    QTest::newRow("data dir before a stray file in cwd") << true << false << true << "data dir";
    QTest::newRow("exe dir before a stray file in cwd") << true << true << false << "exe dir";
    QTest::newRow("data dir before exe dir") << false << true << true << "data dir";
    QTest::newRow("only exe dir") << false << true << false << "exe dir";
    QTest::newRow("only installed data dir") << false << false << true << "data dir";
    QTest::newRow("only cwd") << true << false << false << "cwd";
    QTest::newRow("nowhere") << false << false << false << "";
}

void Help_Viewer_Test::Searches_data_dir_then_exe_dir_then_cwd()
{
    QFETCH(bool, in_cwd);
    QFETCH(bool, in_exe_dir);
    QFETCH(bool, in_data_dir);
    QFETCH(QString, found);

    // The data dir is laid out as the install rules lay it out, so this also
    // checks that the viewer's way from its folder to the data agrees with them.
    Install_Tree tree;
    QVERIFY(QDir().mkpath(tree.Cwd()));
    QVERIFY(QDir().mkpath(tree.Exe_Dir()));
    const struct {
        bool present;
        QString dir;
        QString place;
    } places[] = {{in_cwd, tree.Cwd(), "cwd"},
                  {in_exe_dir, tree.Exe_Dir(), "exe dir"},
                  {in_data_dir, tree.Data_Dir(), "data dir"}};
    for (const auto& place : places) {
        if (place.present)
            QVERIFY(Write_File(QDir(place.dir).filePath("Skyloom.hlp"), Marked_Document(place.place)));
    }

    const QStringList dirs = Help_Search_Dirs(tree.Cwd(), tree.Exe_Dir());
    QCOMPARE(dirs.size(), 3);
    QCOMPARE(QDir::cleanPath(dirs[0]), tree.Data_Dir());

    const Help_Page page = Load_Help_Page(QStringLiteral("Skyloom.hlp"), QStringLiteral("1"), dirs);
    if (found.isEmpty()) {
        QVERIFY(!Find_Help_File(QStringLiteral("Skyloom.hlp"), dirs));
        QVERIFY(!page.Is_Topic);
        return;
    }
    QVERIFY(page.Is_Topic);
    QVERIFY2(page.Html.contains(QStringLiteral("<h1>%1</h1>").arg(found)), qPrintable(page.Html));
}

void Help_Viewer_Test::Takes_exactly_the_topic_asked_for_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("context");
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QStringList>("unwanted");

    const QString head = QStringLiteral("<html><head><style>h1 { color: navy; }</style></head><body>");
    QTest::newRow("1 is not the start of 12")
        << head + "<section id=\"context-12\">twelve</section><section id=\"context-1\">one</section>"
                  "</body></html>"
        << 1 << QStringList{"one"} << QStringList{"twelve"};
    QTest::newRow("ends at its own section end")
        << head + "<section id=\"context-1\">one</section><p>between</p>"
                  "<section id=\"context-2\">two</section></body></html>"
        << 1 << QStringList{"one"} << QStringList{"between", "two"};
    QTest::newRow("keeps the shared style sheet")
        << head + "<section id=\"context-2\">two</section></body></html>" << 2
        << QStringList{"h1 { color: navy; }", "two"} << QStringList{};
    QTest::newRow("other attributes and single quotes")
        << head + "<section class=\"topic\" id='context-2' lang=\"en\">two</section></body></html>"
        << 2 << QStringList{"two"} << QStringList{};
    QTest::newRow("upper-case markup")
        << QStringLiteral("<HTML><BODY><SECTION ID=\"context-1\">one</SECTION>"
                          "<SECTION ID=\"context-2\">two</SECTION></BODY></HTML>")
        << 1 << QStringList{"one"} << QStringList{"two"};
    QTest::newRow("document without a body tag")
        << QStringLiteral("<section id=\"context-1\">one</section>") << 1 << QStringList{"one"}
        << QStringList{};
}

void Help_Viewer_Test::Takes_exactly_the_topic_asked_for()
{
    QFETCH(QString, document);
    QFETCH(int, context);
    QFETCH(QStringList, wanted);
    QFETCH(QStringList, unwanted);

    const std::optional<QString> topic = Topic_Html(document, context);
    QVERIFY(topic);
    for (const QString& text : wanted) QVERIFY2(topic->contains(text), qPrintable(*topic));
    for (const QString& text : unwanted) QVERIFY2(!topic->contains(text), qPrintable(*topic));
    QVERIFY(!Topic_Html(document, context + 100));
}

void Help_Viewer_Test::Opens_in_front_with_the_focus_in_the_named_text()
{
    Help_Viewer_Window window(Built_Topic(QStringLiteral("1")));
    window.Bring_To_Front();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), window.Browser());
    // The caret stands at the start, where a reader's say-all begins.
    QCOMPARE(window.Browser()->textCursor().position(), 0);

    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(window.Browser());
    QVERIFY(text);
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Help text"));
    QVERIFY(text->state().focused);
    QAccessibleTextInterface* reading = text->textInterface();
    QVERIFY(reading);
    const QString read = reading->text(0, reading->characterCount());
    QVERIFY2(read.trimmed().startsWith(Main_Heading), qPrintable(read.left(80)));
    QVERIFY(read.contains(QStringLiteral("How the weather changes")));

    // A later request shows its topic from the start, the focus still there.
    window.Browser()->moveCursor(QTextCursor::End);
    window.Show(Built_Topic(QStringLiteral("2")));
    window.Bring_To_Front();
    QCOMPARE(window.windowTitle(), QStringLiteral("Skyloom Help - ") + Edit_Heading);
    QCOMPARE(window.Browser()->textCursor().position(), 0);
    QCOMPARE(QApplication::focusWidget(), window.Browser());
}

void Help_Viewer_Test::Tab_walks_the_links_and_Enter_follows_one()
{
    Help_Viewer_Window window(Built_Topic(QStringLiteral("1")));
    window.Bring_To_Front();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(window.Browser(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.Browser());
    QCOMPARE(window.Browser()->textCursor().selectedText(), Edit_Heading);
    QTest::keyClick(window.Browser(), Qt::Key_Return);
    QCOMPARE(window.windowTitle(), QStringLiteral("Skyloom Help - ") + Edit_Heading);
    QVERIFY(window.Browser()->toPlainText().trimmed().startsWith(Edit_Heading));

    QTest::keyClick(window.Browser(), Qt::Key_Tab);
    QCOMPARE(window.Browser()->textCursor().selectedText(), Main_Heading);
    QTest::keyClick(window.Browser(), Qt::Key_Enter);
    QVERIFY(window.Browser()->toPlainText().trimmed().startsWith(Main_Heading));
}

void Help_Viewer_Test::Closes_on_keys_data()
{
    QTest::addColumn<QKeyCombination>("keys");
    QTest::newRow("Esc") << QKeyCombination(Qt::Key_Escape);
    QTest::newRow("Ctrl+W") << QKeyCombination(Qt::ControlModifier, Qt::Key_W);
    QTest::newRow("Ctrl+Q") << QKeyCombination(Qt::ControlModifier, Qt::Key_Q);
}

void Help_Viewer_Test::Closes_on_keys()
{
    QFETCH(QKeyCombination, keys);
    Help_Viewer_Window window(Built_Topic(QStringLiteral("2")));
    window.Bring_To_Front();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // On a link too, where Enter has a meaning of its own.
    QTest::keyClick(window.Browser(), Qt::Key_Tab);
    QVERIFY(window.Browser()->textCursor().hasSelection());
    QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(Help_Viewer_Test)
#include "help_viewer_test.moc"
