/*
 * Wraps another set of dialogs and decides the folder in which its file dialogs start. Open_Path
 * and Save_Path ask Start_Folder for a place when the caller gave none, pass it to the inner
 * dialogs, and send the answer through Chosen, which remembers its folder for the next time. The
 * other dialogs are handed on unchanged.
 */
#include "ui/start_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "ui/recent_campaigns.h"

namespace skyloom {
namespace {

// The folder a file is in, when that folder is there.
QString Existing_Folder_Of(const QString& path)
{
    if (path.isEmpty()) return {};
    // Only the folder has to exist, so a campaign since deleted or renamed still leads to where it
    // was.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    return folder.isDir() ? folder.absoluteFilePath() : QString();
}

} // namespace

QString Documents_Folder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

Folder_Dialogs::Folder_Dialogs(std::unique_ptr<Campaign_Dialogs> inner, Recent_Campaigns& recent,
                               std::function<QString()> kept_path)
    : inner_(std::move(inner)), recent_(recent), kept_path_(std::move(kept_path))
{
}

QString Folder_Dialogs::Start_Folder(File_Kind kind) const
{
    // The path is asked for at each call, so the folder follows the campaign kept at that moment.
    if (kind == File_Kind::Csv) {
        if (QString beside = Existing_Folder_Of(kept_path_()); !beside.isEmpty()) return beside;
    }
    // Before the first choice this is empty and so not a folder; one removed since is passed over
    // in the same way.
    if (QFileInfo(last_folder_).isDir()) return last_folder_;
    // The list is read only here, when the user is choosing a file anyway.
    for (const QString& path : recent_.Paths()) {
        if (QString folder = Existing_Folder_Of(path); !folder.isEmpty()) return folder;
    }
    return Documents_Folder();
}

QString Folder_Dialogs::Chosen(const QString& path)
{
    // An empty path, or one whose folder is missing, leaves the remembered folder as it was.
    if (QString folder = Existing_Folder_Of(path); !folder.isEmpty()) last_folder_ = folder;
    return path;
}

QString Folder_Dialogs::Open_Path(QWidget& parent, const QString& folder)
{
    return Chosen(inner_->Open_Path(parent, folder.isEmpty() ? Start_Folder(File_Kind::Campaign) : folder));
}

QString Folder_Dialogs::Save_Path(QWidget& parent, File_Kind kind, const QString& suggested)
{
    // With a start folder of /home/u/maps, "log.csv" becomes /home/u/maps/log.csv, while a full
    // path is kept.
    const QString placed =
        QFileInfo(suggested).isRelative() ? QDir(Start_Folder(kind)).filePath(suggested) : suggested;
    return Chosen(inner_->Save_Path(parent, kind, placed));
}

std::optional<int> Folder_Dialogs::Ask_Days(QWidget& parent, int low, int high)
{
    return inner_->Ask_Days(parent, low, high);
}

void Folder_Dialogs::Show_Refusal(QWidget& parent, const QString& title, const QString& reason)
{
    inner_->Show_Refusal(parent, title, reason);
}

bool Folder_Dialogs::Ask(QWidget& parent, const QString& title, const QString& question, const QString& yes)
{
    return inner_->Ask(parent, title, question, yes);
}

void Folder_Dialogs::Show_Notice(QWidget& parent, const QString& title, const QString& text)
{
    inner_->Show_Notice(parent, title, text);
}

} // namespace skyloom
