// Replacing a file so that nothing is lost: the new bytes go to a new file
// beside the old one, every write, the flush and the sync are checked, and
// only a whole new file is renamed over the old one. On any failure the new
// file is removed and the old one is left as it was.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace skyloom {

// Writes `bytes` to `path` in place of what it holds, or creates it.
//
// - A file that exists keeps its permissions; a new one gets the usual
//   ones (0666 less the umask).
// - A symbolic link is followed and its target replaced in the target's
//   folder, so a user's own link to their file keeps working. A link in a
//   sticky, world-writable folder whose owner is neither this user nor the
//   folder's owner is refused, as the kernel refuses to follow it.
// - Anything that is not a regular file (a folder, a device, a pipe, a
//   socket) is refused and left alone.
//
// Gives the reason on failure as one short sentence ("The disk is full."),
// nothing on success.
[[nodiscard]] std::optional<QString> Replace_File(const QString& path, QByteArrayView bytes);

} // namespace skyloom
