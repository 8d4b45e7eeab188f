// The skyloom-help window.
#include "help/help_window.h"

#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace skyloom {

Help_Viewer_Window::Help_Viewer_Window(Help_Page page, QWidget* parent)
    : QWidget(parent), browser_(new QTextBrowser(this))
{
    setWindowTitle(QString::fromLatin1(Help_Window_Title));
    setObjectName(QStringLiteral("Help_Viewer_Window"));
    browser_->setObjectName(QStringLiteral("Help_Text"));
    browser_->setAccessibleName(QStringLiteral("Help text"));
    browser_->setOpenLinks(false);
    browser_->document()->setDocumentMargin(12);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(620, 560);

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
    Show(Topic_Page(page_.Document, page_.File_Path, context_text));
}

void Help_Viewer_Window::Show(Help_Page page)
{
    page_ = std::move(page);
    browser_->setHtml(page_.Html);
}

} // namespace skyloom
