// The skyloom-help window: one topic of the help file, or the message that
// says what is missing, in a read-only browser that a keyboard and a screen
// reader can use: the focus is in the text, Tab walks the links, Enter
// follows one, and Esc, Ctrl+W or Ctrl+Q closes the window.
#pragma once

#include <QWidget>

#include "help/help_file.h"

class QTextBrowser;

namespace skyloom {

inline constexpr char Help_Window_Title[] = "Skyloom Help";

// "Skyloom Help - <the topic's heading>", or "Skyloom Help" for a message.
QString Help_Window_Title_For(const Help_Page& page);

class Help_Viewer_Window final : public QWidget {
public:
    explicit Help_Viewer_Window(Help_Page page, QWidget* parent = nullptr);

    const Help_Page& Page() const { return page_; }
    QTextBrowser* Browser() const { return browser_; }

    // Shows another topic of the same file, as a link "#context-N" asks.
    void Show_Context(const QString& context_text);
    // Shows what another request asked for, in place of what is shown.
    void Show(Help_Page page);

    // Shows the window, restored if it was minimised, in front of the
    // others with the focus in the text, as far as the window system lets a
    // program raise its own window.
    void Bring_To_Front();

private:
    Help_Page page_;
    QTextBrowser* browser_;
};

} // namespace skyloom
