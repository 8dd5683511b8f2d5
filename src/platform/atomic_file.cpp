/*
 * Reads small files whole and replaces them by writing a temporary file beside them and renaming
 * it over the old one, using plain POSIX calls that report errno values. readWholeFile enforces a
 * size limit while it reads. makeParentFolders and realFilePath prepare the path before a write.
 * FileLock serializes writers through flock on a separate lock file. replaceFile writes the new
 * file, syncs it, renames it and then syncs the folder. The temporary name is shared by every
 * writer, so the lock is expected to be held before replaceFile runs.
 */
#include "platform/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor and returns the errno of the failure before it, so close cannot replace
// that code in the caller's report.
int closeKeepingErrno(int fd) {
    int saved = errno;
    close(fd);
    errno = saved;
    return saved;
}

// Loops because write may take only part of the text; an interrupted call is retried and any other
// failure returns its errno.
int writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// "a/b" gives "a", "/a" gives "/", and "a" gives ".".
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

int readWholeFile(const std::string& path, std::string& text, size_t limit, struct stat* info) {
    text.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st;
    if (fstat(fd, &st) != 0)
        return closeKeepingErrno(fd);
    if (info != nullptr)
        *info = st;
    // Reserves only for a regular file within the limit; a pipe or device reports a size that says
    // nothing of what it will deliver.
    if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= limit)
        text.reserve(static_cast<size_t>(st.st_size));
    char block[65536];
    for (;;) {
        ssize_t n = read(fd, block, sizeof block);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return closeKeepingErrno(fd);
        }
        if (n == 0)
            break;
        // Checked before appending, so text never passes the limit, even when the file grows while
        // it is read.
        if (text.size() + static_cast<size_t>(n) > limit) {
            close(fd);
            return EFBIG;
        }
        text.append(block, static_cast<size_t>(n));
    }
    close(fd);
    return 0;
}

int makeParentFolders(const std::string& path) {
    // Starts at index 1 so a leading slash yields no empty folder name; the last component is
    // never created. "/a/b/c" tries "/a", then "/a/b".
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
            continue;
        int err = errno;
        struct stat st;
        if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return err; // some systems refuse mkdir on an existing folder with another code
    }
    return 0;
}

FileLock::~FileLock() {
    if (fd_ >= 0)
        close(fd_); // releases the lock
}

int FileLock::lock(const std::string& lockPath) {
    fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return errno;
    // flock waits until no other open description holds the lock; a signal that interrupts the
    // wait restarts it.
    while (flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

int replaceFile(const std::string& path, std::string_view text, unsigned mode,
                const BeforeReplace& beforeReplace, struct stat* written) {
    // A leftover of a writer that was killed goes first; removing a name never follows it.
    std::string temp = path + ".tmp";
    if (unlink(temp.c_str()) != 0 && errno != ENOENT)
        return errno;
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    // The mode is set explicitly because the umask narrows the 0600 given to open; only the
    // permission bits of mode are kept.
    int err = fchmod(fd, static_cast<mode_t>(mode & 07777)) == 0 ? 0 : errno;
    if (err == 0)
        err = writeAll(fd, text);
    if (err == 0 && fsync(fd) != 0)
        err = errno;
    if (err == 0 && written != nullptr && fstat(fd, written) != 0)
        err = errno;
    if (close(fd) != 0 && err == 0)
        err = errno;
    // Runs after the descriptor is closed, so the hook sees the complete file at the temporary
    // path.
    if (err == 0 && beforeReplace && !beforeReplace(temp))
        err = ECANCELED;
    if (err == 0 && rename(temp.c_str(), path.c_str()) != 0)
        err = errno;
    // Until the rename succeeds path is untouched, so removing the temporary file restores the
    // state before the call.
    if (err != 0) {
        unlink(temp.c_str());
        return err;
    }
    // The rename is durable once the folder's entry is on disk.
    int dir = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // A failed folder sync is ignored: the replacement has already happened.
        fsync(dir);
        close(dir);
    }
    return 0;
}

int realFilePath(const std::string& path, std::string& real) {
    struct stat st;
    // A path that lstat cannot examine, including one that does not exist yet, is returned as it
    // is, so a first write creates it there.
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        real = path;
        return 0;
    }
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr)
        return errno;
    real = resolved;
    return 0;
}
