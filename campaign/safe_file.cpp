// Replacing a file through a new file in the same folder: written whole,
// synced, then renamed over the old one. Each system call is checked here
// rather than through QSaveFile, whose commit renames over the old file even
// after a write to the new one failed part way.
#include "campaign/safe_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace skyloom {
namespace {

// Six letters that make the new file's name unlikely to be taken; a taken
// name is tried again with others.
std::string Random_Suffix()
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, 'a');
    for (char& letter : suffix) letter = Letters[random() % (sizeof Letters - 1)];
    return suffix;
}

QString Not_A_File(const char* what)
{
    return QStringLiteral("It is %1, not a file; it is left as it is.").arg(QLatin1StringView(what));
}

constexpr int Tries_For_A_Free_Name = 100;
// A longer name would not leave room for the new file's own.
constexpr std::size_t Longest_Name_Kept = 200;

#if defined(_WIN32)

QString Reason(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return QStringLiteral("The disk is full.");
    case ERROR_WRITE_PROTECT: return QStringLiteral("The disk is read-only.");
    case ERROR_ACCESS_DENIED: return QStringLiteral("Permission denied: this user may not write there.");
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return QStringLiteral("Another program has the file open.");
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return QStringLiteral("The folder does not exist.");
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return QStringLiteral("The name is not a valid file name.");
    case ERROR_FILENAME_EXCED_RANGE: return QStringLiteral("The name is too long.");
    case ERROR_NOT_READY: return QStringLiteral("The disk is not ready.");
    case ERROR_CRC:
    case ERROR_IO_DEVICE: return QStringLiteral("The disk reported an error while writing.");
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return QStringLiteral("There is not enough memory.");
    case ERROR_CANT_RESOLVE_FILENAME: return QStringLiteral("There are too many links in the path.");
    default: break;
    }
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString said = length ? QString::fromWCharArray(text, static_cast<qsizetype>(length)).trimmed() : QString();
    LocalFree(text);
    if (said.isEmpty()) said = QStringLiteral("The system gave error %1.").arg(error);
    return said;
}

std::wstring Native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// Follows the user's links to the file they name. Windows has no sticky
// shared folders; who may write a folder is its access list's to say.
std::optional<QString> Resolve(QString& target)
{
    for (int hops = 0; QFileInfo(target).isSymbolicLink(); ++hops) {
        if (hops == 40) return Reason(ERROR_CANT_RESOLVE_FILENAME);
        target = QFileInfo(target).symLinkTarget();
    }
    const DWORD attributes = GetFileAttributesW(Native(target).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return std::nullopt;  // a new file
        return Reason(error);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Not_A_File("a folder");
    // Names such as NUL or COM1 and \\.\ paths open devices.
    HANDLE handle = CreateFileW(Native(target).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Reason(GetLastError());
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    if (type == FILE_TYPE_PIPE) return Not_A_File("a pipe");
    if (type != FILE_TYPE_DISK) return Not_A_File("a device");
    return std::nullopt;
}

std::optional<QString> Write_Whole(HANDLE file, QByteArrayView bytes)
{
    const char* next = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(left, qsizetype{1} << 30));
        DWORD written = 0;
        if (!WriteFile(file, next, chunk, &written, nullptr)) return Reason(GetLastError());
        if (written == 0) return Reason(ERROR_DISK_FULL);
        next += written;
        left -= static_cast<qsizetype>(written);
    }
    if (!FlushFileBuffers(file)) return Reason(GetLastError());
    return std::nullopt;
}

std::optional<QString> Replace(const QString& target, QByteArrayView bytes)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    const QString name = info.fileName().left(static_cast<qsizetype>(Longest_Name_Kept));
    QString temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int tries = 0; file == INVALID_HANDLE_VALUE; ++tries) {
        temporary = QStringLiteral("%1/%2.%3.new").arg(folder, name, QString::fromStdString(Random_Suffix()));
        file = CreateFileW(Native(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || tries == Tries_For_A_Free_Name) {
                return Reason(error);
            }
        }
    }
    std::optional<QString> failed = Write_Whole(file, bytes);
    if (!CloseHandle(file) && !failed) failed = Reason(GetLastError());
    if (!failed && !MoveFileExW(Native(temporary).c_str(), Native(target).c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failed = Reason(GetLastError());
    }
    if (failed) DeleteFileW(Native(temporary).c_str());
    return failed;
}

#else

QString Reason(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("The disk is full.");
    case EDQUOT: return QStringLiteral("This user's share of the disk is used up.");
    case EROFS: return QStringLiteral("The disk is read-only.");
    case EACCES:
    case EPERM: return QStringLiteral("Permission denied: this user may not write there.");
    case ENOENT: return QStringLiteral("The folder does not exist.");
    case ENOTDIR: return QStringLiteral("A part of the path is not a folder.");
    case EISDIR: return Not_A_File("a folder");
    case ENAMETOOLONG: return QStringLiteral("The name is too long.");
    case ELOOP: return QStringLiteral("There are too many links in the path.");
    case EFBIG: return QStringLiteral("The file would be larger than this system allows.");
    case EIO: return QStringLiteral("The disk reported an error while writing.");
    case ENOMEM: return QStringLiteral("There is not enough memory.");
    case EMFILE:
    case ENFILE: return QStringLiteral("Too many files are open.");
    case ETXTBSY:
    case EBUSY: return QStringLiteral("The file is in use.");
    default: break;
    }
    return QStringLiteral("%1.").arg(QString::fromLocal8Bit(std::strerror(error)));
}

std::string Folder_Of(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string Name_Of(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows links from `target` to the file they name, refusing a link the
// kernel's protected_symlinks would not follow for this user. Sets `old` when
// that file exists; a link may name a file yet to be made.
std::optional<QString> Resolve(std::string& target, std::optional<struct stat>& old)
{
    constexpr int Most_Links = 40;  // the kernel's own limit
    for (int hops = 0;; ++hops) {
        struct stat entry {};
        if (lstat(target.c_str(), &entry) != 0) {
            if (errno == ENOENT) return std::nullopt;  // a new file; its folder is checked on creating it
            return Reason(errno);
        }
        if (S_ISREG(entry.st_mode)) {
            old = entry;
            return std::nullopt;
        }
        if (S_ISDIR(entry.st_mode)) return Not_A_File("a folder");
        if (S_ISFIFO(entry.st_mode)) return Not_A_File("a pipe (FIFO)");
        if (S_ISSOCK(entry.st_mode)) return Not_A_File("a socket");
        if (!S_ISLNK(entry.st_mode)) return Not_A_File("a device");

        if (hops == Most_Links) return Reason(ELOOP);
        const std::string folder = Folder_Of(target);
        struct stat shared {};
        if (stat(folder.c_str(), &shared) != 0) return Reason(errno);
        const bool sticky_for_all = (shared.st_mode & S_ISVTX) && (shared.st_mode & S_IWOTH);
        if (sticky_for_all && entry.st_uid != geteuid() && entry.st_uid != shared.st_uid) {
            return QStringLiteral("It is a link another user left in a shared folder; it is not followed.");
        }
        std::string link(static_cast<std::size_t>(entry.st_size > 0 ? entry.st_size : 4095) + 1, '\0');
        const ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length < 0) return Reason(errno);
        if (static_cast<std::size_t>(length) >= link.size()) return Reason(ENAMETOOLONG);  // changed under us
        link.resize(static_cast<std::size_t>(length));
        target = link.starts_with('/') ? link : folder + "/" + link;
    }
}

std::optional<QString> Write_Whole(int file, QByteArrayView bytes)
{
    const char* next = bytes.data();
    std::size_t left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = write(file, next, std::min<std::size_t>(left, std::size_t{1} << 30));
        if (written < 0) {
            if (errno == EINTR) continue;
            return Reason(errno);
        }
        if (written == 0) return Reason(ENOSPC);
        next += written;
        left -= static_cast<std::size_t>(written);
    }
#if defined(__linux__)
    const int synced = fdatasync(file);
#else
    const int synced = fsync(file);
#endif
    if (synced != 0) return Reason(errno);
    return std::nullopt;
}

std::optional<QString> Replace(const std::string& target, const std::optional<struct stat>& old,
                               QByteArrayView bytes)
{
    const std::string folder = Folder_Of(target);
    const std::string name = Name_Of(target).substr(0, Longest_Name_Kept);
    std::string temporary;
    int file = -1;
    for (int tries = 0; file < 0; ++tries) {
        temporary = folder + "/." + name + "." + Random_Suffix();
        // A new file gets the usual permissions through the umask; one that
        // replaces a file starts private and then takes the old one's.
        file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old ? 0600 : 0666);
        if (file < 0 && (errno != EEXIST || tries == Tries_For_A_Free_Name)) return Reason(errno);
    }
    std::optional<QString> failed;
    if (old) {
        // The owner stays where this user may give it (root, or a group of
        // theirs); otherwise the new file is this user's, as any new file.
        if (old->st_uid != geteuid() || old->st_gid != getegid()) (void)fchown(file, old->st_uid, old->st_gid);
        if (fchmod(file, old->st_mode & 07777) != 0) failed = Reason(errno);
    }
    if (!failed) failed = Write_Whole(file, bytes);
    if (close(file) != 0 && !failed && errno != EINTR) failed = Reason(errno);
    if (!failed && rename(temporary.c_str(), target.c_str()) != 0) failed = Reason(errno);
    if (failed) {
        unlink(temporary.c_str());
        return failed;
    }
    // The new name is on disk once the folder is; the file is already whole
    // under it, so a folder that cannot be synced fails nothing.
    const int folder_file = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_file >= 0) {
        (void)fsync(folder_file);
        close(folder_file);
    }
    return std::nullopt;
}

#endif

} // namespace

std::optional<QString> Replace_File(const QString& path, QByteArrayView bytes)
{
    if (path.isEmpty()) return QStringLiteral("No file name was given.");
#if defined(_WIN32)
    QString target = path;
    if (std::optional<QString> refused = Resolve(target)) return refused;
    return Replace(target, bytes);
#else
    std::string target = QFile::encodeName(path).toStdString();
    std::optional<struct stat> old;
    if (std::optional<QString> refused = Resolve(target, old)) return refused;
    return Replace(target, old, bytes);
#endif
}

} // namespace skyloom
