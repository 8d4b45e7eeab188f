#include "ui/free_area_tip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>

namespace skyloom {
namespace {

// Set as the window's own tooltip, the text would be what a screen reader
// gives as the window's description, and would also be shown over every
// control without one; shown from the event, it is neither.
class Free_Area_Tip final : public QObject {
public:
    Free_Area_Tip(QWidget& window, QString text) : QObject(&window), window_(window), text_(std::move(text)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_ || event->type() != QEvent::ToolTip) return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        // A control without a tooltip passes the event to the window.
        if (window_.childAt(help->pos())) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), text_, &window_);
        }
        return true;
    }

private:
    QWidget& window_;
    QString text_;
};

} // namespace

void Show_Free_Area_Tip(QWidget& window, const QString& text)
{
    window.installEventFilter(new Free_Area_Tip(window, text));
}

} // namespace skyloom
