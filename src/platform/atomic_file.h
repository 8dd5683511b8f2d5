// Small files read whole and replaced atomically, under an advisory lock. Results are errno
// values, 0 for success.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>

// ENOENT when the file does not exist; EFBIG when it is larger than `limit` bytes. `info`,
// when given, receives the status of the file that was read.
int readWholeFile(const std::string& path, std::string& text, size_t limit,
                  struct stat* info = nullptr);

// Creates the folders above `path` that do not exist yet (mode 0700).
int makeParentFolders(const std::string& path);

// An exclusive advisory lock on a lock file, held until the object goes. The lock file stays
// in place: removing it would let two writers lock two different files.
class FileLock {
  public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    int lock(const std::string& lockPath);

  private:
    int fd_ = -1;
};

// Called with the temporary file's path once it holds the new contents, synced, just before
// it replaces the file; returning false abandons the replacement.
using BeforeReplace = std::function<bool(const std::string& tempPath)>;

// Writes `text` to the temporary file "<path>.tmp" in the same folder, gives it `mode`, syncs
// it, renames it over `path` and syncs the folder. On failure `path` is left as it was and the
// temporary file is removed. The caller holds the lock, so whatever has the temporary name is
// a leftover: it is removed (a link there is not followed), and the file is created anew and
// exclusively, so nothing existing is followed or truncated. `path` must not be a symbolic
// link: see realFilePath.
// `written`, when given, receives the status of the new file.
int replaceFile(const std::string& path, std::string_view text, unsigned mode = 0600,
                const BeforeReplace& beforeReplace = {}, struct stat* written = nullptr);

// The file a path names, through any symbolic links, so that it can be replaced beside its
// target; `path` itself when it is no link. ENOENT when a link leads nowhere.
int realFilePath(const std::string& path, std::string& real);
