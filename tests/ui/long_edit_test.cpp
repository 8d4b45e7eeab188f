// The boxes take megabyte pastes and deletions on a scratch box so that
// their undo history does not keep the memory. What the user sees must be
// exactly what a plain QLineEdit shows after the same keys.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "tests/support/ui_test_support.h"
#include "tests/support/window_fixture.h"
#include "ui/main_window.h"

using namespace skyloom;
using namespace skyloom::testing;

namespace {

using Keys = std::function<void(QLineEdit&)>;

void Key(QLineEdit& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&box, key, modifiers);
}

} // namespace

// The macro specializes a Qt template, so it has to stand outside every namespace. It lets the
// function objects travel in a QVariant from addColumn to QFETCH.
Q_DECLARE_METATYPE(Keys)

class Long_Edit_Test : public Window_Fixture {
    Q_OBJECT

private slots:
    void Long_edits_leave_the_box_as_a_plain_box_would_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<Keys>("keys");

        const QString digits(100'000, u'7');
        const QString blanks(50'000, u' ');
        QTest::newRow("paste a long text at the end")
            << "12" << digits << Keys([](QLineEdit& box) { Key(box, Qt::Key_V, Qt::ControlModifier); });
        // The cursor is put between 2 and 3, so the plain box ends with 50,004 characters and its
        // cursor at 50,002.
        QTest::newRow("paste a long text in the middle")
            << "1234" << blanks << Keys([](QLineEdit& box) {
                   box.setCursorPosition(2);
                   Key(box, Qt::Key_V, Qt::ControlModifier);
               });
        // Of 100,001 characters the first and the last 40,000 stay, with 42 between them: 40,003
        // in all.
        QTest::newRow("paste a short text over a long selection")
            << digits + "9" << "42" << Keys([](QLineEdit& box) {
                   box.setSelection(1, 60'000);
                   Key(box, Qt::Key_V, Qt::ControlModifier);
               });
        QTest::newRow("type over a long selection")
            << digits << "" << Keys([](QLineEdit& box) {
                   box.selectAll();
                   QTest::keyClicks(&box, "5");
               });
        // A negative length puts the cursor at the low end: the selection runs from 10,000 to
        // 90,000 with the cursor at 10,000. Backspace leaves 20,002 characters.
        QTest::newRow("delete a long selection made backwards")
            << "ab" + digits << "" << Keys([](QLineEdit& box) {
                   box.setSelection(90'000, -80'000);
                   Key(box, Qt::Key_Backspace);
               });
        // The clipboard column is empty because the cut itself fills the clipboard. Two pastes
        // then give 200,000 characters.
        QTest::newRow("cut a long selection, then paste it twice")
            << digits << "" << Keys([](QLineEdit& box) {
                   box.selectAll();
                   Key(box, Qt::Key_X, Qt::ControlModifier);
                   Key(box, Qt::Key_V, Qt::ControlModifier);
                   Key(box, Qt::Key_V, Qt::ControlModifier);
               });
        QTest::newRow("delete to the end of a long line")
            << "3" + digits << "" << Keys([](QLineEdit& box) {
                   box.setCursorPosition(1);
                   Key(box, Qt::Key_K, Qt::ControlModifier);
               });
    }

    void Long_edits_leave_the_box_as_a_plain_box_would()
    {
        QFETCH(QString, start);
        QFETCH(QString, clipboard);
        QFETCH(Keys, keys);

        auto* box = &Control<QLineEdit>("Temp_SV");
        QLineEdit plain;
        // A QLineEdit stops at 32,767 characters by default and would cut the long start texts, so
        // the plain box takes over the tested box's limit.
        plain.setMaxLength(box->maxLength());
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));

        // setText leaves the cursor at the end, which the first row relies on. An empty clipboard
        // column leaves the clipboard as it is.
        const auto run = [&](QLineEdit& target) {
            target.setText(start);
            if (!clipboard.isEmpty()) QGuiApplication::clipboard()->setText(clipboard);
            keys(target);
        };
        run(plain);
        run(*box);

        // The lengths come first: a failed QCOMPARE ends the test, and two numbers are easier to
        // read than two huge strings.
        QCOMPARE(box->text().size(), plain.text().size());
        QCOMPARE(box->text(), plain.text());
        QCOMPARE(box->cursorPosition(), plain.cursorPosition());
        QCOMPARE(box->selectedText(), plain.selectedText());
    }

    void A_long_paste_is_what_the_next_operation_reads()
    {
        auto* box = &Control<QLineEdit>("Wind_SV");
        box->setFocus();
        box->selectAll();
        QGuiApplication::clipboard()->setText(QString(1'000'000, u'9'));
        Key(*box, Qt::Key_V, Qt::ControlModifier);
        // The length must be checked before the click, which replaces the million nines with the
        // clamped value 100.
        QCOMPARE(box->text().size(), 1'000'000);
        Click("Command3");
        QCOMPARE(box->text(), QStringLiteral("100"));
    }
};

QTEST_MAIN(Long_Edit_Test)
#include "long_edit_test.moc"
