// The campaigns the user last opened or saved, newest first, kept in a small
// text file of their own config folder: one full path a line. The file is
// read the first time the list is asked for and written only when a
// campaign is added, so a run that opens and saves nothing touches it not
// at all.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace skyloom {

// <the user's config folder>/skyloom/recent-campaigns.
QString Recent_Campaigns_File();

class Recent_Campaigns {
public:
    static constexpr qsizetype Most = 8;

    // The list kept in `file`.
    explicit Recent_Campaigns(QString file);

    // Newest first, at most Most; read when first asked for.
    const QStringList& Paths();
    // Puts `path` first and writes the list, unless it already is first.
    // Gives the reason when the file could not be written.
    std::optional<QString> Add(const QString& path);

private:
    QString file_;
    std::optional<QStringList> paths_;
};

} // namespace skyloom
