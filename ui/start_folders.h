// Where the file dialogs open: in the folder the user last chose a file in,
// else the folder of the campaign opened or saved last, else Documents. The
// program's own folder and the working directory are never offered. A log
// export starts beside the campaign being kept.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "ui/campaign_dialogs.h"

namespace skyloom {

class Recent_Campaigns;

// The user's Documents folder, else their home folder.
QString Documents_Folder();

// Dialogs that ask `inner` with each file dialog started in its folder: an
// empty folder to open from, or a suggested name without a folder, is
// placed there.
class Folder_Dialogs final : public Campaign_Dialogs {
public:
    Folder_Dialogs(std::unique_ptr<Campaign_Dialogs> inner, Recent_Campaigns& recent,
                   std::function<QString()> kept_path);

    QString Open_Path(QWidget& parent, const QString& folder) override;
    QString Save_Path(QWidget& parent, File_Kind kind, const QString& suggested) override;
    std::optional<int> Ask_Days(QWidget& parent, int low, int high) override;
    void Show_Refusal(QWidget& parent, const QString& title, const QString& reason) override;
    bool Ask(QWidget& parent, const QString& title, const QString& question, const QString& yes) override;
    void Show_Notice(QWidget& parent, const QString& title, const QString& text) override;

    // The folder a dialog for `kind` starts in now.
    QString Start_Folder(File_Kind kind) const;

private:
    QString Chosen(const QString& path);

    std::unique_ptr<Campaign_Dialogs> inner_;
    Recent_Campaigns& recent_;
    std::function<QString()> kept_path_;
    QString last_folder_;
};

} // namespace skyloom
