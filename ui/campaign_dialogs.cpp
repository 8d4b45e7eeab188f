// The toolkit's own dialogs for the additions' questions.
#include "ui/campaign_dialogs.h"

#include <QAccessible>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <utility>

#include "ui/accessibility/accessibility.h"

namespace skyloom {
namespace {

// ";;" separates the entries of the dialog's filter list, and the first entry is the one selected
// when it opens.
constexpr QStringView Campaign_Filter = u"Skyloom campaigns (*.skyloom);;All files (*)";
constexpr QStringView Csv_Filter = u"CSV files (*.csv);;All files (*)";

// A dialog that a screen reader hears by its name first. Built and shown,
// Qt tells of every control as it is made and appears, and of the text the
// dialog puts and selects in its first box (the days, the suggested file
// name), all before the window is active: Orca 43 speaks that selection
// first, and again with the box once the dialog is active. Made and shown
// untold, and then told as one window, it is read as any window is: its
// name, then its focus.
template <typename Dialog> class Named_First final : public Dialog {
public:
    using Dialog::Dialog;

    void setVisible(bool visible) override
    {
        if (!visible) {
            Dialog::setVisible(false);
            return;
        }
        {
            const Accessibility_Quiet quiet;
            Dialog::setVisible(true);
        }
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
};

// A dialog of its own for one question, deleted after it unless its parent
// went first (the program ending while it is open), as the toolkit's
// static functions keep theirs.
template <typename Dialog> class Asked final {
public:
    explicit Asked(Named_First<Dialog>* dialog) : dialog_(dialog) {}
    ~Asked() { delete dialog_.data(); }
    Asked(const Asked&) = delete;
    Asked& operator=(const Asked&) = delete;
    Named_First<Dialog>* operator->() const { return dialog_.data(); }

private:
    QPointer<Named_First<Dialog>> dialog_;
};

// The dialog made, and set up by `set_up`, with no word to assistive
// technology.
template <typename Dialog, typename Set_Up, typename... Arguments>
Asked<Dialog> Make_Untold(Set_Up set_up, Arguments&&... arguments)
{
    const Accessibility_Quiet quiet;
    auto* dialog = new Named_First<Dialog>(std::forward<Arguments>(arguments)...);
    set_up(*dialog);
    return Asked<Dialog>(dialog);
}

class Toolkit_Dialogs final : public Campaign_Dialogs {
public:
    QString Open_Path(QWidget& parent, const QString& folder) override
    {
        const Dialog_Return back(parent);
        const auto dialog = Make_Untold<QFileDialog>(
            [](QFileDialog& made) { made.setFileMode(QFileDialog::ExistingFile); }, &parent,
            QStringLiteral("Open Campaign"), folder, Campaign_Filter.toString());
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
        return dialog->selectedFiles().constFirst();
    }

    QString Save_Path(QWidget& parent, File_Kind kind, const QString& suggested) override
    {
        const Dialog_Return back(parent);
        const bool campaign = kind == File_Kind::Campaign;
        const auto dialog = Make_Untold<QFileDialog>(
            [campaign](QFileDialog& made) {
                made.setAcceptMode(QFileDialog::AcceptSave);
                made.setDefaultSuffix(campaign ? QStringLiteral("skyloom") : QStringLiteral("csv"));
            },
            &parent, campaign ? QStringLiteral("Save Campaign As") : QStringLiteral("Export CSV"), suggested,
            (campaign ? Campaign_Filter : Csv_Filter).toString());
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
        return dialog->selectedFiles().constFirst();
    }

    std::optional<int> Ask_Days(QWidget& parent, int low, int high) override
    {
        const Dialog_Return back(parent);
        // As QInputDialog::getInt builds it.
        const auto dialog = Make_Untold<QInputDialog>(
            [&](QInputDialog& made) {
                made.setWindowTitle(QStringLiteral("Advance Days"));
                made.setLabelText(QStringLiteral("Days to advance (%1 to %2):").arg(low).arg(high));
                made.setIntRange(low, high);
                made.setIntValue(7);
                made.setIntStep(1);
            },
            &parent);
        if (dialog->exec() != QDialog::Accepted) return std::nullopt;
        return dialog->intValue();
    }

    void Show_Refusal(QWidget& parent, const QString& title, const QString& reason) override
    {
        const Dialog_Return back(parent);
        QMessageBox::warning(&parent, title, reason);
    }

    bool Ask(QWidget& parent, const QString& title, const QString& question, const QString& yes) override
    {
        const Dialog_Return back(parent);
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
