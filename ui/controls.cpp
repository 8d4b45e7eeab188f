// The one factory that turns a row of a window's layout table into a widget.
#include "ui/controls.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "ui/accessibility/accessibility.h"
#include "ui/text_box.h"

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
        auto* button = new QPushButton(caption, &parent);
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
        return new skyloom::Text_Box(caption, &parent);
    }
    }
    return nullptr;
}

} // namespace

QWidget* Create_Control(const Control_Look& look, QWidget& parent, const Window_Fonts& fonts,
                        const Accessible_Text& accessible)
{
    QWidget* control = Create_Widget(look, parent);
    // Before anything that could make Qt build the control's accessible
    // interface.
    if (!accessible.row_caption.empty() || !accessible.column_caption.empty()) {
        Set_Accessible_Captions(*control, Qt_Text(accessible.row_caption), Qt_Text(accessible.column_caption));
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
    if (!accessible.name.empty()) control->setAccessibleName(Qt_Text(accessible.name));
    return control;
}

} // namespace skyloom
