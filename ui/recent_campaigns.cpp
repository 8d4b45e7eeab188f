/*
 * Keeps a list of paths in memory and mirrors it to a text file. The first call of Paths() loads
 * the file, and later calls answer from memory. Add() goes through Paths() too, so a new path
 * joins the stored ones, and then the whole file is written anew.
 */
#include "ui/recent_campaigns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "campaign/safe_file.h"

namespace skyloom {

QString Recent_Campaigns_File()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/skyloom/recent-campaigns");
}

Recent_Campaigns::Recent_Campaigns(QString file) : file_(std::move(file)) {}

const QStringList& Recent_Campaigns::Paths()
{
    if (paths_) return *paths_;
    // The empty list is set before the file is opened, so a failed read also counts as loaded and
    // is not tried again.
    paths_.emplace();
    QFile file(file_);
    // No file yet, or one that cannot be read: no campaigns to offer.
    if (!file.open(QIODevice::ReadOnly)) return *paths_;
    // A list is a few hundred bytes; anything far larger is not one.
    const QByteArray bytes = file.read(64 * 1024);
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString path = line.trimmed();
        if (path.isEmpty() || QFileInfo(path).isRelative() || paths_->contains(path)) continue;
        paths_->append(path);
        if (paths_->size() == Most) break;
    }
    return *paths_;
}

std::optional<QString> Recent_Campaigns::Add(const QString& path)
{
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList& paths = const_cast<QStringList&>(Paths());
    if (!paths.isEmpty() && paths.constFirst() == full) return std::nullopt;
    // Taking out the old place first keeps the list free of duplicates: adding C to A, B, C gives
    // C, A, B.
    paths.removeAll(full);
    paths.prepend(full);
    while (paths.size() > Most) paths.removeLast();
    QDir().mkpath(QFileInfo(file_).absolutePath());
    return Replace_File(file_, (paths.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

} // namespace skyloom
