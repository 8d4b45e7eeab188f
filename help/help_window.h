// The skyloom-help window: one topic of the help file, or the message that
// says what is missing, in a read-only browser that a keyboard and a screen
// reader can use: the focus is in the text, Tab walks the links, Enter
// follows one, h and Shift+H move by headings, Alt+Left or Backspace (or
// the Back button, for the mouse) returns to the topic shown before, and
// Esc, Ctrl+W or Ctrl+Q closes the window.
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QWidget>

#include "help/help_file.h"
#include "help/help_text.h"

class QToolButton;

namespace skyloom {

inline constexpr char Help_Window_Title[] = "Skyloom Help";

// "Skyloom Help - <the topic's heading>", or "Skyloom Help" for a message.
QString Help_Window_Title_For(const Help_Page& page);

// The viewer's size where the screen has room for it.
inline constexpr QSize Help_Window_Size{620, 560};

// Where a window whose client area is WANTED, with FRAME around it, lies
// wholly in AVAILABLE (a screen's area less its task bars and panels): as
// large as wanted where there is room, else as large as AVAILABLE holds
// with the frame; where it is, else moved in as little as it takes. The
// client area's geometry, in the same units.
QRect Fitted_Geometry(const QRect& wanted, const QMargins& frame, const QRect& available);

class Help_Viewer_Window final : public QWidget {
public:
    explicit Help_Viewer_Window(Help_Page page, QWidget* parent = nullptr);

    const Help_Page& Page() const { return page_; }
    Help_Text* Browser() const { return browser_; }
    QToolButton* Back_Button() const { return back_; }

    // Shows another topic of the same file, as a link "#context-N" asks,
    // and tells a screen reader which.
    void Show_Context(const QString& context_text);
    // Shows what another request asked for, in place of what is shown.
    void Show(Help_Page page);
    // Shows the topic shown before, if any, and tells a screen reader which.
    void Back();

    // Shows the window, restored if it was minimised, in front of the
    // others with the focus in the text, as far as the window system lets a
    // program raise its own window. The first time, it opens wholly on
    // its screen, smaller than Help_Window_Size where the screen is.
    void Bring_To_Front();

private:
    // Fits the window's size, and once shown its place, to its screen.
    void Fit_To_Screen();

    void Show_Page(Help_Page page, bool announce);
    // Shows page_, and tells a screen reader which topic it is if asked.
    void Display(bool announce);

    Help_Page page_;
    // The pages shown before, the latest last.
    QList<Help_Page> history_;
    QToolButton* back_;
    Help_Text* browser_;
    bool fitted_ = false;
};

} // namespace skyloom
