// The skyloom-help window: one topic of the help file, or the message that
// says what is missing, in a read-only browser.
#pragma once

#include <QWidget>

#include "help/help_file.h"

class QTextBrowser;

namespace skyloom {

inline constexpr char Help_Window_Title[] = "Skyloom Help";

class Help_Viewer_Window final : public QWidget {
public:
    explicit Help_Viewer_Window(Help_Page page, QWidget* parent = nullptr);

    const Help_Page& Page() const { return page_; }
    QTextBrowser* Browser() const { return browser_; }

    // Shows another topic of the same file, as a link "#context-N" asks.
    void Show_Context(const QString& context_text);

private:
    void Show(Help_Page page);

    Help_Page page_;
    QTextBrowser* browser_;
};

} // namespace skyloom
