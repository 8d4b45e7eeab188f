// The questions the additions ask the user in dialogs of the toolkit's own:
// which file to open or save, how many days to advance, and the message
// that a file was refused. Behind an interface so that the window tests can
// answer them without a modal dialog.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

namespace skyloom {

class Campaign_Dialogs {
public:
    enum class File_Kind { Campaign, Csv };

    virtual ~Campaign_Dialogs() = default;
    // An empty path when the user cancelled. The dialog starts in `folder`.
    virtual QString Open_Path(QWidget& parent, const QString& folder) = 0;
    virtual QString Save_Path(QWidget& parent, File_Kind kind, const QString& suggested) = 0;
    // A count within [low, high], or nothing when the user cancelled.
    virtual std::optional<int> Ask_Days(QWidget& parent, int low, int high) = 0;
    virtual void Show_Refusal(QWidget& parent, const QString& title, const QString& reason) = 0;
    // A question of yes or no; `yes` names what yes does ("Open a Copy").
    virtual bool Ask(QWidget& parent, const QString& title, const QString& question, const QString& yes) = 0;
    // A message that stays on screen without stopping the window.
    virtual void Show_Notice(QWidget& parent, const QString& title, const QString& text) = 0;
};

// QFileDialog, QInputDialog and QMessageBox.
std::unique_ptr<Campaign_Dialogs> Make_Toolkit_Dialogs();

} // namespace skyloom
