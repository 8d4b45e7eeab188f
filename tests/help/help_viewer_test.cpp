// Tests of skyloom-help: which help file it finds, which topic it shows, and
// what its window says when the file or the topic is missing.
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include "help/help_file.h"
#include "help/help_window.h"

using namespace skyloom;

namespace {

// Both headings are matched letter for letter in several places: as the end of the window title,
// as the first words of the shown text, and as the caption of the link that leads to the topic.
// Changing one in the help file means changing it here too.
const QString Main_Heading = QStringLiteral("The main window");
const QString Edit_Heading = QStringLiteral("The Edit Values window");

// Creates any parent folders that are missing, then writes the text as UTF-8. The result of
// write() is compared with the number of encoded bytes, not with the length of the string, so a
// short write counts as a failure and text outside ASCII does not.
bool Write_File(const QString& path, const QString& text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// A help file whose one topic, context 1, says where the file lay.
QString Marked_Document(const QString& place)
{
    // The place goes into the heading so that Searches_only_its_own_installation can tell from the
    // loaded page which of several copies was read: a file in the data folder yields "<h1>data
    // dir</h1>".
    return QStringLiteral("<html><body><section id=\"context-1\"><h1>%1</h1></section></body></html>")
        .arg(place);
}

// The folders the viewer built beside this test searches.
QStringList Built_Viewer_Dirs()
{
    // The empty last argument means that no installation prefix is recorded, which makes the
    // folder of the program itself the one to search.
    return Help_Search_Dirs(
        Own_Folders_For(Skyloom_Program::Help_Viewer, QCoreApplication::applicationDirPath(), {}));
}

// A prefix laid out as the install rules lay it out, a working directory
// outside it, and the folders above the viewer's that anybody could have
// made: its ..\share\skyloom, and share/skyloom beside the prefix.
struct Install_Tree {
    // Removes the whole tree when the struct goes out of scope. The functions below only put paths
    // together under it, so a test has to create the folders it needs.
    QTemporaryDir root;
    QString Prefix() const { return root.filePath(QStringLiteral("prefix")); }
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
    QStringList Dirs_Above() const
    {
        // cleanPath works on the text alone, so the folders need not exist. It matters for the
        // checks that a message does not name these folders: with ".." left in, the text searched
        // for could be absent merely because it was spelled differently.
        return {QDir::cleanPath(Exe_Dir() + QStringLiteral("/../share/skyloom")),
                root.filePath(QStringLiteral("share/skyloom"))};
    }
};

// The topic of the help file the build puts beside the programs (this test
// is one), read from there as the viewer reads it.
Help_Page Built_Topic(const QString& context)
{
    // The context is passed on as text. A topic that cannot be loaded still gives a page, holding
    // a message, so a test that depends on a real topic checks Is_Topic or the heading.
    return Load_Help_Page(QStringLiteral("Skyloom.hlp"), context, Built_Viewer_Dirs());
}

} // namespace

// QTest calls the private slots in turn, and a slot whose name ends in _data fills the table for
// the test of the same name. The class has no members: the tests build their own windows and
// folders, so they do not depend on the order in which they run.
class Help_Viewer_Test : public QObject {
    Q_OBJECT

private slots:
    void Each_topic_opens_under_its_heading_data();
    void Each_topic_opens_under_its_heading();
    void Links_lead_to_the_other_topic();
    void Says_so_when_the_file_is_missing();
    void Says_so_when_the_topic_is_missing_data();
    void Says_so_when_the_topic_is_missing();
    void Searches_only_its_own_installation_data();
    void Searches_only_its_own_installation();
    void Opens_in_front_with_the_focus_in_the_named_text();
    void Fits_the_screen_it_opens_on_data();
    void Fits_the_screen_it_opens_on();
    void Opens_wholly_on_its_screen();
    void Tab_walks_the_links_and_Enter_follows_one();
    void Closes_on_keys_data();
    void Closes_on_keys();
    void Takes_exactly_the_topic_asked_for_data();
    void Takes_exactly_the_topic_asked_for();
};

void Help_Viewer_Test::Each_topic_opens_under_its_heading_data()
{
    // The context is a string here because Load_Help_Page takes it as text; Topic_Html, tested
    // further down, takes a number.
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("other_heading");
    // Looked up as case-sensitive substrings of the displayed text, so a caption must appear in
    // the topic exactly as written here, such as "Edit Values..." with its three dots.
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
    // Checked before the window is built, because a page that only holds a message would open in a
    // window just as well.
    QVERIFY(page.Is_Topic);

    Help_Viewer_Window window(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The heading in the title comes with a real topic; a page with a message is titled plain
    // "Skyloom Help", as Says_so_when_the_file_is_missing checks.
    QCOMPARE(window.windowTitle(), QStringLiteral("Skyloom Help - ") + heading);

    const QString shown = window.Browser()->toPlainText();
    QVERIFY2(shown.trimmed().startsWith(heading), qPrintable(shown.left(80)));
    // Looks at the markup rather than the shown text, because the topic does contain the other
    // heading's words as the caption of its link. Only the h1 form would prove that the other
    // section came along.
    QVERIFY(!page.Html.contains(QStringLiteral("<h1>%1</h1>").arg(other_heading)));
    for (const QString& mention : mentions) QVERIFY2(shown.contains(mention), qPrintable(mention));
}

void Help_Viewer_Test::Links_lead_to_the_other_topic()
{
    Help_Viewer_Window window(Built_Topic(QStringLiteral("1")));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Emits the browser's signal directly, so no link has to be found and clicked with the mouse.
    // The text is checked on the very next line, so the window must switch topics within the
    // signal call. The fragment has the same form as the id of the section it leads to.
    emit window.Browser()->anchorClicked(QUrl(QStringLiteral("#context-2")));
    QVERIFY(window.Browser()->toPlainText().trimmed().startsWith(Edit_Heading));
    emit window.Browser()->anchorClicked(QUrl(QStringLiteral("#context-1")));
    QVERIFY(window.Browser()->toPlainText().trimmed().startsWith(Main_Heading));
}

void Help_Viewer_Test::Says_so_when_the_file_is_missing()
{
    // Only the viewer's folder is created and no help file is written at all. The prefix is passed
    // as recorded, so this is an installed viewer whose help file is gone.
    Install_Tree tree;
    QVERIFY(QDir().mkpath(tree.Exe_Dir()));
    const QStringList dirs =
        Help_Search_Dirs(Own_Folders_For(Skyloom_Program::Help_Viewer, tree.Exe_Dir(), tree.Prefix()));
    const Help_Page page = Load_Help_Page(QStringLiteral("Skyloom.hlp"), QStringLiteral("1"), dirs);
    // A missing file is reported through the page itself: it is marked as no topic and its text is
    // the message that the window shows.
    QVERIFY(!page.Is_Topic);

    Help_Viewer_Window window(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Skyloom Help"));
    const QString shown = window.Browser()->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("The help file Skyloom.hlp could not be found")),
             qPrintable(shown));
    // It names the one folder searched, and no other place.
    QCOMPARE(dirs.size(), 1);
    // The message shows paths with the platform's separators, so the expected path is converted in
    // the same way before it is searched for.
    QVERIFY2(shown.contains(QDir::toNativeSeparators(dirs[0])), qPrintable(dirs[0]));
    // The << operator returns a reference to the temporary list from Dirs_Above(). Copying the
    // result into a named list keeps it alive for the loop; used directly in the range-for, it
    // could be destroyed before the first pass.
    const QStringList elsewhere_dirs = tree.Dirs_Above() << tree.Cwd();
    for (const QString& elsewhere : elsewhere_dirs)
        QVERIFY2(!shown.contains(QDir::toNativeSeparators(elsewhere)), qPrintable(elsewhere));
#ifdef Q_OS_WIN
    // On Windows the one folder searched is the viewer's own, so the folder layout used elsewhere
    // must not turn up in the message.
    QVERIFY2(!shown.contains(QStringLiteral("share")), qPrintable(shown));
#endif
}

void Help_Viewer_Test::Says_so_when_the_topic_is_missing_data()
{
    // The text must name an existing topic in full. "12" starts with an existing number and would
    // show topic 1 if prefixes matched; "1x" would do so if the number were read up to the first
    // character that is not a digit.
    QTest::addColumn<QString>("context");
    QTest::newRow("no topic 0") << "0";
    QTest::newRow("no topic 4") << "4";
    QTest::newRow("negative") << "-1";
    QTest::newRow("prefix of a topic's number") << "12";
    QTest::newRow("not a number") << "abc";
    QTest::newRow("number with a tail") << "1x";
    QTest::newRow("empty") << "";
}

void Help_Viewer_Test::Says_so_when_the_topic_is_missing()
{
    QFETCH(QString, context);
    QTemporaryDir viewer_dir;
    // A copy of the real help file in a fresh folder leaves the topic as the one thing missing,
    // and gives the message a known path to report.
    QVERIFY(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath("Skyloom.hlp"),
                        viewer_dir.filePath("Skyloom.hlp")));

    const Help_Page page = Load_Help_Page(
        QStringLiteral("Skyloom.hlp"), context,
        Help_Search_Dirs(Own_Folders_For(Skyloom_Program::Help_Viewer, viewer_dir.path(), {})));
    QVERIFY(!page.Is_Topic);

    Help_Viewer_Window window(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString shown = window.Browser()->toPlainText();
    // The context is repeated as it was given, not as a parsed number: "1x" must read "has no
    // topic for context 1x.", and the empty row expects "has no topic for context ." with nothing
    // before the full stop.
    QVERIFY2(shown.contains(QStringLiteral("has no topic for context %1.").arg(context)),
             qPrintable(shown));
    QVERIFY(shown.contains(QDir::toNativeSeparators(viewer_dir.filePath("Skyloom.hlp"))));
    // Neither heading may appear, which rules out falling back to one of the real topics when the
    // requested one does not exist.
    QVERIFY(!shown.contains(Main_Heading));
    QVERIFY(!shown.contains(Edit_Heading));
}

void Help_Viewer_Test::Searches_only_its_own_installation_data()
{
    // "recorded" says whether the viewer is told its installation prefix, "runs_from_prefix"
    // whether its folder lies inside that prefix. The next three say where copies of the help file
    // are put, "elsewhere" covering the working directory and the folders above. "found" is the
    // place name expected in the heading, empty if no copy may be used.
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<bool>("runs_from_prefix");
    QTest::addColumn<bool>("in_exe_dir");
    QTest::addColumn<bool>("in_data_dir");
    QTest::addColumn<bool>("elsewhere");
    QTest::addColumn<QString>("found");

    // What Linux finds; Windows always takes the viewer's own folder.
    QTest::newRow("installed: the data dir, whatever lies elsewhere")
        << true << true << true << true << true << "data dir";
    // There is no second choice: with the data folder empty, the copies beside the viewer and
    // elsewhere are passed over and the message is shown.
    QTest::newRow("installed: not beside the viewer, nor above, nor in cwd")
        << true << true << true << false << true << "";
    QTest::newRow("installed, only elsewhere") << true << true << false << false << true << "";
    QTest::newRow("never installed (build tree): beside the viewer")
        << false << true << true << true << true << "exe dir";
    QTest::newRow("never installed: not the data dir, nor above, nor in cwd")
        << false << true << false << true << true << "";
    // The prefix is recorded but the viewer's folder lies outside it, so the record does not count
    // and the viewer is treated as one that was never installed.
    QTest::newRow("copied away from its installation: beside the viewer")
        << true << false << true << true << true << "exe dir";
    QTest::newRow("copied away: not its old data dir") << true << false << false << true << true << "";
}

void Help_Viewer_Test::Searches_only_its_own_installation()
{
    QFETCH(bool, recorded);
    QFETCH(bool, runs_from_prefix);
    QFETCH(bool, in_exe_dir);
    QFETCH(bool, in_data_dir);
    QFETCH(bool, elsewhere);
    QFETCH(QString, found);
#ifdef Q_OS_WIN
    // Replaces the expectation from the table, since here the result depends on the viewer's own
    // folder alone. The first row changes from "data dir" to "exe dir", and "installed, only
    // elsewhere" stays empty.
    found = in_exe_dir ? QStringLiteral("exe dir") : QString();
#endif

    // The data dir is laid out as the install rules lay it out, so this also
    // checks that the viewer's idea of the installed data folder agrees.
    Install_Tree tree;
    // The copied viewer's folder lies beside the prefix, not under it, which is what makes the
    // recorded prefix fail to match.
    const QString exe_dir = runs_from_prefix ? tree.Exe_Dir() : tree.root.filePath(QStringLiteral("copy"));
    // Created even when no file goes into it, because setCurrent below fails for a folder that
    // does not exist.
    QVERIFY(QDir().mkpath(tree.Cwd()));
    QVERIFY(QDir().mkpath(exe_dir));
    // One possible location of the help file. The name is written into the file as its heading, so
    // a wrong choice shows up by name in the failure output.
    struct Place {
        bool present;
        QString dir;
        QString name;
    };
    QList<Place> places = {{in_exe_dir, exe_dir, "exe dir"}, {in_data_dir, tree.Data_Dir(), "data dir"},
                           {elsewhere, tree.Cwd(), "cwd"}};
    for (const QString& above : tree.Dirs_Above()) places.append({elsewhere, above, "above"});
    // A location that is not present gets no file, and Write_File creates the missing folders for
    // those that are.
    for (const Place& place : places) {
        if (place.present)
            QVERIFY(Write_File(QDir(place.dir).filePath("Skyloom.hlp"), Marked_Document(place.name)));
    }
    // Even a current directory that holds the file is not searched.
    const QString previous_cwd = QDir::currentPath();
    // Set before the folders are worked out and kept until the page is loaded, so a relative path
    // in either step would lead to the copy in the working directory.
    QVERIFY(QDir::setCurrent(tree.Cwd()));
    const QStringList dirs = Help_Search_Dirs(
        Own_Folders_For(Skyloom_Program::Help_Viewer, exe_dir, recorded ? tree.Prefix() : QString()));
    const Help_Page page = Load_Help_Page(QStringLiteral("Skyloom.hlp"), QStringLiteral("1"), dirs);
    // Restored before the results are checked, because a failed check returns from the function at
    // once and would leave later tests in a folder that is deleted with the tree.
    QVERIFY(QDir::setCurrent(previous_cwd));

    QCOMPARE(dirs.size(), 1);
    // No copy may be used, so the page must be the message. The heading check below does not
    // apply, hence the early return.
    if (found.isEmpty()) {
        QVERIFY2(!page.Is_Topic, qPrintable(page.Html));
        return;
    }
    QVERIFY(page.Is_Topic);
    QVERIFY2(page.Html.contains(QStringLiteral("<h1>%1</h1>").arg(found)), qPrintable(page.Html));
}

void Help_Viewer_Test::Takes_exactly_the_topic_asked_for_data()
{
    // "wanted" and "unwanted" are pieces of text that the returned markup must and must not
    // contain. The documents are passed in as strings, so no file or search folder plays a part.
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("context");
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QStringList>("unwanted");

    const QString head = QStringLiteral("<html><head><style>h1 { color: navy; }</style></head><body>");
    // Section 12 comes first on purpose: a search that matched only the start of the id would stop
    // there and return "twelve" for context 1.
    QTest::newRow("1 is not the start of 12")
        << head + "<section id=\"context-12\">twelve</section><section id=\"context-1\">one</section>"
                  "</body></html>"
        << 1 << QStringList{"one"} << QStringList{"twelve"};
    // The paragraph between the sections belongs to neither topic, so taking everything up to the
    // next section would be caught by "between" even if "two" were left out.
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
    // The second section shows that the closing tag is recognised in capitals too; otherwise the
    // first topic would run on into "two".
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

    // The result is optional, so a topic that is not there is told apart from one that is there
    // but empty.
    const std::optional<QString> topic = Topic_Html(document, context);
    QVERIFY(topic);
    for (const QString& text : wanted) QVERIFY2(topic->contains(text), qPrintable(*topic));
    for (const QString& text : unwanted) QVERIFY2(!topic->contains(text), qPrintable(*topic));
    // The rows use contexts 1 and 2, so this asks for 101 or 102, which none of the documents has.
    // It must give no value, not some other section.
    QVERIFY(!Topic_Html(document, context + 100));
}

void Help_Viewer_Test::Opens_in_front_with_the_focus_in_the_named_text()
{
    Help_Viewer_Window window(Built_Topic(QStringLiteral("1")));
    // There is no call to show() here, so Bring_To_Front has to make the window visible as well as
    // active.
    window.Bring_To_Front();
    // Waits for the window to become active and not just exposed, because
    // QApplication::focusWidget() gives no widget while no window of the program has the focus.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), window.Browser());
    // The caret stands at the start, where a reader's say-all begins.
    QCOMPARE(window.Browser()->textCursor().position(), 0);

    // Reads the text the way a screen reader does, through Qt's accessibility interface. Qt owns
    // the returned object, so it is not deleted here.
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
    // The cursor was moved to the end just before. Without that it would still stand at 0 from the
    // first topic, and the check for position 0 below would prove nothing about Show.
    window.Show(Built_Topic(QStringLiteral("2")));
    window.Bring_To_Front();
    QCOMPARE(window.windowTitle(), QStringLiteral("Skyloom Help - ") + Edit_Heading);
    QCOMPARE(window.Browser()->textCursor().position(), 0);
    QCOMPARE(QApplication::focusWidget(), window.Browser());
}

// A window that fits stays as it is; one that runs off an edge comes in by
// as little as it takes; one larger than the screen shrinks to it, its
// title bar at the top left. Screens with a panel at the top and at the
// left, where the available area does not start at 0.
void Help_Viewer_Test::Fits_the_screen_it_opens_on_data()
{
    // "wanted" and "fitted" are the window's area without its frame, while "available" has to hold
    // the frame as well. The expected values therefore include the frame's margins.
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("fitted");
    // The margins run left, top, right, bottom, so the 31 is the title bar's side. At the top, the
    // window's own area can start no higher than 31 pixels below the edge of the available area.
    const QMargins frame(8, 31, 8, 8);
    const QRect screen(0, 0, 1280, 1024);
    QTest::newRow("room for it") << QRect(100, 100, 620, 560) << frame << screen << QRect(100, 100, 620, 560);
    // The lowest possible top is 1024 - 8 - 560 = 456, so the window moves up from 600 to 456 and
    // keeps its size and its x.
    QTest::newRow("past the bottom, moved up") << QRect(100, 600, 620, 560) << frame << screen
                                               << QRect(100, 1024 - 8 - 560, 620, 560);
    QTest::newRow("past the right, moved left") << QRect(900, 100, 620, 560) << frame << screen
                                                << QRect(1280 - 8 - 620, 100, 620, 560);
    QTest::newRow("title bar above the screen, moved down") << QRect(100, 10, 620, 560) << frame << screen
                                                            << QRect(100, 31, 620, 560);
    // The frame takes 16 + 4 of the 500 pixels, which leaves a height of 480 starting at 16. The
    // width still fits, as 50 + 620 + 4 = 674 is below 800, so x and width stay.
    QTest::newRow("192 dpi on a 1000-px screen: shorter") << QRect(50, 50, 620, 560) << QMargins(4, 16, 4, 4)
                                                          << QRect(0, 0, 800, 500) << QRect(50, 16, 620, 480);
    // Both directions shrink: 400 - 8 - 8 = 384 wide and 300 - 31 - 8 = 261 high, placed at 8,31
    // so that the frame starts at 0,0.
    QTest::newRow("narrower and shorter than the window") << QRect(0, 0, 620, 560) << frame << QRect(0, 0, 400, 300)
                                                          << QRect(8, 31, 384, 261);
    // The offsets of the available area are added to those of the frame: 64 + 8 = 72 and 32 + 31 =
    // 63. The size is kept because there is room for it.
    QTest::newRow("a panel at the top and at the left") << QRect(0, 0, 620, 560) << frame
                                                        << QRect(64, 32, 1216, 992) << QRect(72, 63, 620, 560);
    // With empty margins the whole area can be used. The height drops from 560 to 512 and y goes
    // to 0, while x stays at 10 because 10 + 620 still fits into 640.
    QTest::newRow("no frame known yet") << QRect(10, 10, 620, 560) << QMargins() << QRect(0, 0, 640, 512)
                                        << QRect(10, 0, 620, 512);
}
void Help_Viewer_Test::Fits_the_screen_it_opens_on()
{
    QFETCH(QRect, wanted);
    QFETCH(QMargins, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, fitted);
    QCOMPARE(Fitted_Geometry(wanted, frame, available), fitted);
}

// The real window on the platform's screen, at the density the run sets:
// wholly on the screen, frame included, and as large as it was laid out
// where the screen has room for that.
void Help_Viewer_Test::Opens_wholly_on_its_screen()
{
    Help_Viewer_Window window(Built_Topic(QStringLiteral("1")));
    window.Bring_To_Front();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    // Read after the wait above: windowHandle() is null until the native window exists, and the
    // frame's size comes from the window system once the window is shown.
    const QMargins frame = window.windowHandle()->frameMargins();
    // Put together in advance so that a failure on some other screen or density reports both
    // rectangles in numbers.
    const QString where = QStringLiteral("the window's frame %1,%2 %3x%4, the screen's available area %5,%6 %7x%8")
                              .arg(window.frameGeometry().x())
                              .arg(window.frameGeometry().y())
                              .arg(window.frameGeometry().width())
                              .arg(window.frameGeometry().height())
                              .arg(available.x())
                              .arg(available.y())
                              .arg(available.width())
                              .arg(available.height());
    QVERIFY2(available.contains(window.frameGeometry()), qPrintable(where));
    // The space left for the window's own area once the frame is taken off. With margins of 4, 16,
    // 4 and 4, an available area of 800x500 leaves 792x480. boundedTo then takes the smaller width
    // and the smaller height separately.
    const QSize room = available.marginsRemoved(frame).size();
    QCOMPARE(window.size(), Help_Window_Size.boundedTo(room));
}

void Help_Viewer_Test::Tab_walks_the_links_and_Enter_follows_one()
{
    Help_Viewer_Window window(Built_Topic(QStringLiteral("1")));
    window.Bring_To_Front();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Tab must select the first link in the text and leave the focus in the browser. The selection
    // holds exactly the link's caption, which is the heading of the other topic.
    QTest::keyClick(window.Browser(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.Browser());
    QCOMPARE(window.Browser()->textCursor().selectedText(), Edit_Heading);
    QTest::keyClick(window.Browser(), Qt::Key_Return);
    QCOMPARE(window.windowTitle(), QStringLiteral("Skyloom Help - ") + Edit_Heading);
    QVERIFY(window.Browser()->toPlainText().trimmed().startsWith(Edit_Heading));

    // After the switch Tab starts with the new topic's first link. It is followed with Key_Enter,
    // the key on the number pad, where the first link used Key_Return; both must work.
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
    // Makes sure that a link really is selected, since otherwise the key below would be tried in
    // plain text and the case would not be covered.
    QVERIFY(window.Browser()->textCursor().hasSelection());
    // Sent to the widget that has the focus, as a real key press would be, so the key has to work
    // from inside the browser.
    QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
    // The window is a local variable that is still read here and destroyed at the end of the
    // function, so closing must hide it and not delete it.
    QVERIFY(!window.isVisible());
}

// Creates a QApplication before the tests run, which these need because they open real widgets and
// ask about focus and screens.
QTEST_MAIN(Help_Viewer_Test)
#include "help_viewer_test.moc"
