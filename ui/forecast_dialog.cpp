// The forecast's list, its Copy and Close buttons.
#include "ui/forecast_dialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/accessibility/accessibility.h"

namespace skyloom {

// Fills a list widget with the day lines it is given and holds the text nowhere else: Text() reads
// the lines back from the list, for the list's spoken description as well as for Copy. The items
// therefore have to be added before the description is set. Copy leaves the dialog open and passes
// the copied text on through the Copied signal, while Close ends the dialog by reject().
Forecast_Dialog::Forecast_Dialog(QWidget& parent, const QStringList& days) : QDialog(&parent)
{
    setObjectName(QStringLiteral("Forecast_Dialog"));
    setWindowTitle(tr("Forecast"));
    announcer_ = new Announcer(*this);

    days_ = new QListWidget(this);
    days_->setObjectName(QStringLiteral("Forecast_Days"));
    days_->addItems(days);
    days_->setWordWrap(true);
    days_->setAccessibleName(tr("The next %n days", nullptr, static_cast<int>(days.size())));
    // Read with the list as the focus comes to it: the whole forecast, and
    // then the day under the focus.
    days_->setAccessibleDescription(Text());
    auto* label = new QLabel(tr("&If nothing else changes, Next Day brings:"), this);
    label->setBuddy(days_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    copy_ = buttons->addButton(tr("&Copy"), QDialogButtonBox::ActionRole);
    copy_->setObjectName(QStringLiteral("Forecast_Copy"));
    // Buttons in a QDialog are auto-default unless told otherwise; with this off, Enter in the
    // list does not press Copy.
    copy_->setAutoDefault(false);
    connect(copy_, &QPushButton::clicked, this, &Forecast_Dialog::Copy);
    connect(buttons, &QDialogButtonBox::rejected, this, &Forecast_Dialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(days_);
    layout->addWidget(buttons);
    resize(days_->fontMetrics().averageCharWidth() * 80, sizeHint().height());

    // An empty list has no row to make current. Otherwise the first day is current before the list
    // takes the focus.
    if (days_->count() > 0) days_->setCurrentRow(0);
    days_->setFocus(Qt::OtherFocusReason);
}

QString Forecast_Dialog::Text() const
{
    QStringList lines;
    for (int row = 0; row < days_->count(); ++row) lines << days_->item(row)->text();
    return lines.join(u'\n');
}

void Forecast_Dialog::Copy()
{
    const QString text = Text();
    QGuiApplication::clipboard()->setText(text);
    announcer_->Announce(tr("Copied the forecast: %1").arg(text));
    emit Copied(text);
}

} // namespace skyloom
