// The toolkit's own dialogs for the additions' questions.
#include "ui/campaign_dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace skyloom {
namespace {

constexpr QStringView Campaign_Filter = u"Skyloom campaigns (*.skyloom);;All files (*)";
constexpr QStringView Csv_Filter = u"CSV files (*.csv);;All files (*)";

class Toolkit_Dialogs final : public Campaign_Dialogs {
public:
    QString Open_Path(QWidget& parent) override
    {
        return QFileDialog::getOpenFileName(&parent, QStringLiteral("Open Campaign"), QString(),
                                            Campaign_Filter.toString());
    }

    QString Save_Path(QWidget& parent, File_Kind kind, const QString& suggested) override
    {
        const bool campaign = kind == File_Kind::Campaign;
        QFileDialog dialog(&parent, campaign ? QStringLiteral("Save Campaign As") : QStringLiteral("Export CSV"),
                           suggested, (campaign ? Campaign_Filter : Csv_Filter).toString());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(campaign ? QStringLiteral("skyloom") : QStringLiteral("csv"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().constFirst();
    }

    std::optional<int> Ask_Days(QWidget& parent, int low, int high) override
    {
        bool ok = false;
        const int days = QInputDialog::getInt(&parent, QStringLiteral("Advance Days"),
                                              QStringLiteral("Days to advance (%1 to %2):").arg(low).arg(high),
                                              7, low, high, 1, &ok);
        if (!ok) return std::nullopt;
        return days;
    }

    void Show_Refusal(QWidget& parent, const QString& title, const QString& reason) override
    {
        QMessageBox::warning(&parent, title, reason);
    }

    bool Ask(QWidget& parent, const QString& title, const QString& question, const QString& yes) override
    {
        QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, &parent);
        QPushButton* yes_button = box.addButton(yes, QMessageBox::AcceptRole);
        box.setDefaultButton(box.addButton(QMessageBox::Cancel));
        box.exec();
        return box.clickedButton() == yes_button;
    }

    void Show_Notice(QWidget& parent, const QString& title, const QString& text) override
    {
        auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, &parent);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    }
};

} // namespace

std::unique_ptr<Campaign_Dialogs> Make_Toolkit_Dialogs() { return std::make_unique<Toolkit_Dialogs>(); }

} // namespace skyloom
