// Small files read whole and replaced atomically, under an advisory lock. Results are errno
// values, 0 for success.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// ENOENT when the file does not exist; EFBIG when it is larger than `limit` bytes.
int readWholeFile(const std::string& path, std::string& text, size_t limit);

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

// Writes `text` to "<path>.tmp" in the same folder, syncs it, renames it over `path` and
// syncs the folder. On failure `path` is left as it was and the temporary file is removed.
// The caller holds the lock, so the fixed temporary name is never shared.
int replaceFile(const std::string& path, std::string_view text,
                const BeforeReplace& beforeReplace = {});
