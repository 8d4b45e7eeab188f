// The one factory that turns a row of a window's layout table into a widget.
#include "ui/controls.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <limits>

#include "ui/accessibility.h"

namespace skyloom {
namespace {

// An option takes clicks anywhere in its rectangle, not only on its circle
// and caption, as the layout gives each option the whole row.
class Option_Button final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A push button that leaves its caption out of a repaint that cannot reach
// it. In the windows' layout the buttons overlap their neighbours by a pixel,
// so a pressed button's repaint asks each neighbour for a one-pixel strip
// along its edge; laying out and drawing a caption is most of a button's
// paint, and the strip lies outside the caption's rectangle.
class Push_Button final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        if (!event->region().intersects(Caption_Area(option))) option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
    }

private:
    // The contents rectangle, moved as far as a pressed button shifts it.
    QRect Caption_Area(const QStyleOptionButton& option) const
    {
        const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        const int shift_x = style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this);
        const int shift_y = style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this);
        return contents.united(contents.translated(shift_x, shift_y));
    }
};

// A frame drawn as the platform's classic group box: an etched border whose
// top runs through the middle of the caption, so that the options placed
// just below the caption stand inside the border.
class Frame_Box final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        const QRect border = rect().adjusted(0, metrics.height() / 2, -1, -1);
        Outline(painter, border, palette().color(QPalette::Dark));
        Outline(painter, border.translated(1, 1), palette().color(QPalette::Light));
        if (title().isEmpty()) return;
        const QRect caption(Caption_Left, 0, metrics.horizontalAdvance(title()) + 2 * Caption_Padding,
                            metrics.height());
        painter.fillRect(caption, palette().window());
        style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextSingleLine, palette(), isEnabled(),
                              title(), QPalette::WindowText);
    }

private:
    // One pixel wide along the rectangle's edge pixels, in filled strips:
    // a pen's line straddles the pixel edges, and once Qt scales the
    // painter for a denser screen it would land half a pixel off its row.
    static void Outline(QPainter& painter, const QRect& edges, const QColor& colour)
    {
        painter.fillRect(edges.left(), edges.top(), edges.width(), 1, colour);
        painter.fillRect(edges.left(), edges.bottom(), edges.width(), 1, colour);
        painter.fillRect(edges.left(), edges.top(), 1, edges.height(), colour);
        painter.fillRect(edges.right(), edges.top(), 1, edges.height(), colour);
    }

    static constexpr int Caption_Left = 6;
    static constexpr int Caption_Padding = 2;
};

// A straight line, one pixel high, along the middle row of its three.
// QFrame would stroke it with a pen centred on that row's upper edge, which
// Qt's scaling for a denser screen moves half a pixel up.
class Line_Frame final : public QFrame {
public:
    explicit Line_Frame(QWidget* parent) : QFrame(parent)
    {
        setFrameShape(QFrame::HLine);
        setFrameShadow(QFrame::Plain);
        setLineWidth(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(0, height() / 2, width(), 1, palette().color(QPalette::WindowText));
    }
};

// A box that takes text of any length. QLineEdit records each character an
// edit inserts or removes as an undo step of its own, and keeps the memory
// of those steps for as long as the box lives, even after setText has
// dropped them: a megabyte pasted, or selected and deleted, holds on to 16
// to 32 MB. So an edit that inserts or removes a long text is done on a
// scratch box, whose steps die with it, and its result is set as the text
// (such an edit cannot be undone, like any other setText).
class Text_Box final : public QLineEdit {
public:
    // Created with its first text, a box reports no edit of it to
    // assistive technology.
    Text_Box(const QString& text, QWidget* parent) : QLineEdit(text, parent)
    {
        // QLineEdit would cut at 32767.
        setMaxLength(std::numeric_limits<int>::max());
    }

protected:
    // Tab selects what the box holds as it gives the box the focus. A
    // screen reader told of that selection speaks the text, and then speaks
    // it again, selection and all, as it presents the focus: it is told only
    // of the focus.
    void focusInEvent(QFocusEvent* event) override
    {
        const Accessibility_Quiet quiet;
        QLineEdit::focusInEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!Is_Long_Edit(*event)) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        Edit_On_Scratch([event](QLineEdit& scratch) { QCoreApplication::sendEvent(&scratch, event); });
        event->accept();
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu* menu = createStandardContextMenu();
        const bool long_paste = QGuiApplication::clipboard()->text().size() > Long_Text;
        // The menu's actions are known by QLineEdit's own captions, before
        // the tab that leads their shortcut.
        const auto is = [](const QAction* action, const char* caption) {
            return action->text().section(u'\t', 0, 0) == QCoreApplication::translate("QLineEdit", caption);
        };
        for (QAction* action : menu->actions()) {
            void (QLineEdit::*edit)() = nullptr;
            if (is(action, "&Paste") && (long_paste || Long_Selection())) edit = &QLineEdit::paste;
            if (is(action, "Cu&t") && Long_Selection()) edit = &QLineEdit::cut;
            if (is(action, "Delete") && Long_Selection()) edit = &QLineEdit::del;
            if (!edit) continue;
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this, edit] {
                Edit_On_Scratch([edit](QLineEdit& scratch) { (scratch.*edit)(); });
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

    // The middle button pastes the selection where that clipboard exists.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly() &&
            clipboard->text(QClipboard::Selection).size() > Long_Text) {
            const QString pasted = clipboard->text(QClipboard::Selection);
            Edit_On_Scratch([&pasted](QLineEdit& scratch) { scratch.insert(pasted); });
            event->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }

    void dropEvent(QDropEvent* event) override
    {
        const QString dropped = event->mimeData()->text();
        if (dropped.size() <= Long_Text || isReadOnly() || event->source() == this) {
            QLineEdit::dropEvent(event);
            return;
        }
        const int at = cursorPositionAt(event->position().toPoint());
        Edit_On_Scratch([&](QLineEdit& scratch) {
            scratch.setCursorPosition(at);
            scratch.insert(dropped);
        });
        event->acceptProposedAction();
    }

private:
    static constexpr qsizetype Long_Text = 4096;

    bool Long_Selection() const { return selectionLength() > Long_Text; }

    bool Is_Long_Edit(const QKeyEvent& event) const
    {
        if (isReadOnly()) return false;
        if (event.matches(QKeySequence::Paste)) {
            return Long_Selection() || QGuiApplication::clipboard()->text().size() > Long_Text;
        }
        // Deleting a word or to the end of the line may take a long run of
        // digits or blanks.
        for (const QKeySequence::StandardKey key :
             {QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine,
              QKeySequence::DeleteCompleteLine}) {
            if (event.matches(key)) return text().size() > Long_Text;
        }
        // Anything else that edits replaces the selection.
        const bool edits = event.matches(QKeySequence::Cut) || event.key() == Qt::Key_Backspace ||
                           event.key() == Qt::Key_Delete || (!event.text().isEmpty() && event.text().at(0).isPrint());
        return edits && Long_Selection();
    }

    template <typename Edit>
    void Edit_On_Scratch(Edit&& edit)
    {
        QLineEdit scratch;
        scratch.setMaxLength(maxLength());
        scratch.setText(text());
        if (hasSelectedText()) {
            // The cursor stays at the end of the selection it stood at.
            const int start = selectionStart();
            const int length = selectionLength();
            if (cursorPosition() == start) {
                scratch.setSelection(start + length, -length);
            } else {
                scratch.setSelection(start, length);
            }
        } else {
            scratch.setCursorPosition(cursorPosition());
        }
        edit(scratch);
        if (scratch.text() != text()) setText(scratch.text());
        if (scratch.hasSelectedText()) {
            setSelection(scratch.selectionStart(), scratch.selectionLength());
        } else {
            setCursorPosition(scratch.cursorPosition());
        }
    }
};

Qt::Alignment Label_Alignment(unsigned style)
{
    if (style & Right_Aligned) return Qt::AlignRight | Qt::AlignVCenter;
    if (style & Centred) return Qt::AlignCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QWidget* Create_Widget(const Control_Look& look, QWidget& parent)
{
    const QString caption = Qt_Text(look.caption);
    switch (look.kind) {
    case Control_Kind::Frame:
        return new Frame_Box(caption, &parent);
    case Control_Kind::Option:
        return new Option_Button(caption, &parent);
    case Control_Kind::Push_Button: {
        // Enter and Esc press no button: none is a default button, and a
        // focused button answers only Space.
        auto* button = new Push_Button(caption, &parent);
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    }
    case Control_Kind::Label: {
        // The format first: setting it sets the text again, and a screen
        // reader would be told of the name twice.
        auto* label = new QLabel(&parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Label_Alignment(look.style));
        if (!caption.isEmpty()) label->setText(caption);
        return label;
    }
    case Control_Kind::Line: {
        auto* line = new Line_Frame(&parent);
        Set_Accessible_Role(*line, QAccessible::Separator);
        return line;
    }
    case Control_Kind::Text_Box: {
        return new Text_Box(caption, &parent);
    }
    }
    return nullptr;
}

} // namespace

QWidget* Create_Control(const Control_Look& look, QWidget& parent, const Window_Fonts& fonts)
{
    QWidget* control = Create_Widget(look, parent);
    // Before anything that could make Qt build the control's accessible
    // interface.
    if (!look.row_caption.empty() || !look.column_caption.empty()) {
        Set_Accessible_Captions(*control, Qt_Text(look.row_caption), Qt_Text(look.column_caption));
    }
    control->setObjectName(Qt_Text(look.name));
    if (look.kind == Control_Kind::Line) {
        // A line is drawn along its middle row, so the widget is three
        // pixels high around the line's row.
        const QRect ends = To_Pixels(look.place);
        control->setGeometry(ends.left(), ends.top() - 1, ends.width(), 3);
    } else {
        control->setGeometry(To_Pixels(look.place));
    }
    if (look.style & Bold) control->setFont(fonts.bold);
    if (!look.accessible_name.empty()) control->setAccessibleName(Qt_Text(look.accessible_name));
    return control;
}

} // namespace skyloom
