/*
 * Puts up a fresh main window before each test function and drives it with simulated clicks and
 * keys. QtTest runs init before and cleanup after each one, so the helpers in between can
 * dereference window_ unchecked. The caller's source location travels with the lookups, so a
 * missing control is reported at the test's own line.
 */
#include "tests/support/window_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "tests/support/ui_test_support.h"
#include "ui/accessibility/accessibility.h"

namespace skyloom::testing {

void Stop_For_Missing_Control(const QWidget& window, const QString& name, const char* kind, const QWidget* found,
                              const std::source_location& asked_at)
{
    const QString message =
        found ? QStringLiteral("%1's control %2 is a %3, not a %4")
                    .arg(window.objectName(), name, QString::fromLatin1(found->metaObject()->className()),
                         QString::fromLatin1(kind))
              : QStringLiteral("%1 has no %2 named %3").arg(window.objectName(), QString::fromLatin1(kind), name);
    // qFail only records the failure and returns; the qFatal after it ends the process, which
    // [[noreturn]] requires.
    QTest::qFail(qPrintable(message), asked_at.file_name(), static_cast<int>(asked_at.line()));
    qFatal("The test cannot go on without that control.");
}

void Window_Fixture::Click(const QString& name, const std::source_location& asked_at)
{
    Click(*window_, name, asked_at);
}

void Window_Fixture::Click(const QWidget& window, const QString& name, const std::source_location& asked_at)
{
    QTest::mouseClick(&Control_In<QAbstractButton>(window, name, asked_at), Qt::LeftButton);
}

QString Window_Fixture::Text(const QString& name, const std::source_location& asked_at) const
{
    // A box is tried first; if the name fits neither kind, the run stops with QLabel named as the
    // kind wanted.
    if (const auto* box = window_->findChild<QLineEdit*>(name)) return box->text();
    return Control<QLabel>(name, asked_at).text();
}

Form2* Window_Fixture::Open_Edit_Values(const std::source_location& asked_at)
{
    Click(QStringLiteral("Command1"), asked_at);
    return window_->Edit_Window();
}

void Window_Fixture::init()
{
    // One fixture object serves all the test functions, so the launcher's record would otherwise
    // carry over.
    help_.contexts.clear();
    window_ = std::make_unique<Form1>(help_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY(Wait_Until_Active(window_.get()));
}

void Window_Fixture::Key_Outside(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget& next_day = Control("Command4");
    next_day.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&next_day, static_cast<Qt::Key>(key), modifiers);
}

QString Window_Fixture::Heard() const
{
    const auto announcers = window_->findChildren<Announcer*>(Qt::FindDirectChildrenOnly);
    return announcers.isEmpty() ? QString() : announcers.constFirst()->Sentence();
}

// The window goes first: it holds a reference to the launcher.
void Window_Fixture::cleanup()
{
    window_.reset();
    // The clipboard outlives the window, so text copied in one test could otherwise be pasted in
    // the next.
    QGuiApplication::clipboard()->clear();
}

} // namespace skyloom::testing
