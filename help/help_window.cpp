// The skyloom-help window.
#include "help/help_window.h"

#include <QAction>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace skyloom {

QString Help_Window_Title_For(const Help_Page& page)
{
    const QString title = QString::fromLatin1(Help_Window_Title);
    return page.Heading.isEmpty() ? title : title + QStringLiteral(" - ") + page.Heading;
}

QRect Fitted_Geometry(const QRect& wanted, const QMargins& frame, const QRect& available)
{
    const QSize room = available.marginsRemoved(frame).size();
    const QSize size = wanted.size().boundedTo(room.expandedTo(QSize(1, 1)));
    QRect framed = QRect(wanted.topLeft(), size).marginsAdded(frame);
    // Past the right or bottom edge first, so that a frame too large for
    // the screen still shows its title bar, at the top left.
    framed.moveRight(std::min(framed.right(), available.right()));
    framed.moveBottom(std::min(framed.bottom(), available.bottom()));
    framed.moveLeft(std::max(framed.left(), available.left()));
    framed.moveTop(std::max(framed.top(), available.top()));
    return framed.marginsRemoved(frame);
}

Help_Viewer_Window::Help_Viewer_Window(Help_Page page, QWidget* parent)
    : QWidget(parent), back_(new QToolButton(this)), browser_(new Help_Text(this))
{
    setObjectName(QStringLiteral("Help_Viewer_Window"));
    browser_->setObjectName(QStringLiteral("Help_Text"));
    browser_->setAccessibleName(QStringLiteral("Help text"));
    browser_->setOpenLinks(false);
    // A caret in the text lets a screen reader read it line by line and
    // from the caret on; Tab and Backtab still move from link to link.
    browser_->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    browser_->document()->setDocumentMargin(12);
    setFocusProxy(browser_);

    // Back is for the mouse; the keyboard has Alt+Left and Backspace, and
    // Tab stays among the links.
    back_->setObjectName(QStringLiteral("Help_Back"));
    back_->setText(QStringLiteral("Back"));
    back_->setToolTip(QStringLiteral("Back to the topic shown before (Alt+Left)"));
    back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back_->setAutoRaise(true);
    back_->setFocusPolicy(Qt::NoFocus);
    back_->setEnabled(false);
    connect(back_, &QToolButton::clicked, this, &Help_Viewer_Window::Back);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Help_Tool_Bar"));
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setMovable(false);
    bar->addWidget(back_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(browser_);
    resize(Help_Window_Size);

    // Ctrl+W and Ctrl+Q spelt out, and the platform's own Close and Quit
    // keys besides (Ctrl+F4 on Windows, which has no Quit key). Each key
    // once: two shortcuts on one key would make it ambiguous, and do nothing.
    QList<QKeySequence> close_keys{QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ControlModifier | Qt::Key_W),
                                   QKeySequence(Qt::ControlModifier | Qt::Key_Q)};
    for (const QKeySequence::StandardKey key : {QKeySequence::Close, QKeySequence::Quit}) {
        for (const QKeySequence& keys : QKeySequence::keyBindings(key)) {
            if (!close_keys.contains(keys)) close_keys.append(keys);
        }
    }
    // Back: Alt+Left and Backspace, and the platform's own Back key.
    QList<QKeySequence> back_keys{QKeySequence(Qt::AltModifier | Qt::Key_Left), QKeySequence(Qt::Key_Backspace)};
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Back)) {
        if (!back_keys.contains(keys) && !close_keys.contains(keys)) back_keys.append(keys);
    }
    for (const QKeySequence& keys : close_keys + back_keys) {
        auto* shortcut = new QShortcut(keys, this);
        if (back_keys.contains(keys)) {
            connect(shortcut, &QShortcut::activated, this, &Help_Viewer_Window::Back);
        } else {
            connect(shortcut, &QShortcut::activated, this, &QWidget::close);
        }
    }

    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QString fragment = url.fragment();
        if (url.scheme().isEmpty() && url.path().isEmpty() &&
            fragment.startsWith(QStringLiteral("context-"))) {
            Show_Context(fragment.mid(8));
        }
    });

    Show(std::move(page));
}

void Help_Viewer_Window::Show_Context(const QString& context_text)
{
    if (page_.Document.isEmpty()) return;
    Show_Page(Topic_Page(page_.Document, page_.File_Path, context_text), true);
}

void Help_Viewer_Window::Show(Help_Page page) { Show_Page(std::move(page), false); }

void Help_Viewer_Window::Back()
{
    if (history_.isEmpty()) return;
    page_ = history_.takeLast();
    Display(true);
}

void Help_Viewer_Window::Show_Page(Help_Page page, bool announce)
{
    // The first page, before any request was read, is nothing to go back to.
    if (!page_.Html.isEmpty()) history_.append(std::move(page_));
    page_ = std::move(page);
    Display(announce);
}

void Help_Viewer_Window::Display(bool announce)
{
    setWindowTitle(Help_Window_Title_For(page_));
    // A page is read from its start.
    browser_->Show_Html(page_.Html, announce);
    back_->setEnabled(!history_.isEmpty());
    if (announce) browser_->Announce_Topic();
}

void Help_Viewer_Window::Fit_To_Screen()
{
    // The native window first, so that the window system's frame is known
    // (on Windows at once; where a window manager frames it later, it also
    // keeps the frame on the screen).
    winId();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect available = screen()->availableGeometry();
    if (!isVisible()) {
        resize(Fitted_Geometry(QRect(available.topLeft(), size()), frame, available).size());
        return;
    }
    // Shown where the window system put it: moved only if the frame runs
    // off the screen there.
    const QRect fitted = Fitted_Geometry(geometry(), frame, available);
    if (fitted.topLeft() != geometry().topLeft()) move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
}

void Help_Viewer_Window::Bring_To_Front()
{
    if (!fitted_) Fit_To_Screen();
    if (isMinimized()) showNormal(); else show();
    if (!fitted_) {
        fitted_ = true;
        Fit_To_Screen();
    }
    raise();
    activateWindow();
    browser_->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace skyloom
