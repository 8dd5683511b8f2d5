/*
 * Keeps the current user's registry keys and values in one text file behind the RegistryStore and
 * RegistryKey interfaces. Opening a key reads the file, or reuses the cached document, and hands
 * back a FileRegistryKey holding a copy of that key's values. Setting a value or creating a key
 * goes through update, which locks, reads the file again, edits the RegDocument and replaces the
 * file. Reads and updates share the one-entry cache, which is dropped before any replacement.
 * Problems found on the way are kept, first one only, until takeProblem hands them out.
 */
#include "platform/file_registry_store.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/utf16.h"

namespace {

// A settings file larger than this is not ours to read, nor to overwrite.
constexpr size_t FILE_LIMIT = 64u << 20;

// Only this root is stored; fullPath refuses every other.
const char* const CURRENT_USER = "HKEY_CURRENT_USER";

// A missing file, or a path component that is not a folder, is "not found"; a permission failure
// is "access denied"; anything else is "cannot read".
uint32_t readError(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return REG_ERR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
        return REG_ERR_ACCESS_DENIED;
    default:
        return REG_ERR_CANTREAD;
    }
}

// A read-only file system counts as access denied, alongside permission failures.
uint32_t writeError(int err) {
    return err == EACCES || err == EPERM || err == EROFS ? REG_ERR_ACCESS_DENIED
                                                         : REG_ERR_CANTWRITE;
}

// Names become lines of the file: a control character in one could not be written back.
// A name must be one line of the file and come back as it was written: no control
// characters, no unpaired surrogates (they would all read back as U+FFFD and collide).
bool writableName(std::u16string_view name) {
    // Any unit below 0x20, tab and new-line included, is refused.
    for (char16_t u : name)
        if (u < 0x20)
            return false;
    bool exact = true;
    // The converted text is discarded; only whether the conversion was exact matters.
    utf16ToUtf8(name, &exact);
    return exact;
}

// Under CurrentUser, "Software\X" becomes "HKEY_CURRENT_USER\Software\X", and an empty path gives
// the root alone.
bool fullPath(RegRoot root, std::u16string_view path, std::string& out) {
    if (root != RegRoot::CurrentUser)
        return false;
    out = CURRENT_USER;
    if (!path.empty()) {
        out += '\\';
        out += utf16ToUtf8(path);
    }
    return true;
}

std::string homeFolder() {
    // HOME wins when set and not empty; otherwise the password entry of the real user id is used,
    // and an empty string comes back when neither gives a folder.
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return home;
    struct passwd pw;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
        return found->pw_dir;
    return {};
}

// A file changed in place within the clock's granularity of its last change could show the same
// size and time after another change: such a file is read again each time.
bool recentlyModified(const struct stat& st) {
    struct timespec now;
    // When the clock cannot be read the file counts as recent, so nothing is cached.
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return true;
    // With a last change at second 100 and now at 101, the file is recent and is not cached; at
    // 103 it is cached.
    return st.st_mtim.tv_sec >= now.tv_sec - 2;
}

} // namespace

class FileRegistryKey final : public RegistryKey {
  public:
    // A null store makes the key read-only, whatever the file's permissions.
    FileRegistryKey(FileRegistryStore* store, std::string path, RegFileKey snapshot)
        : store_(store), path_(std::move(path)), snapshot_(std::move(snapshot)) {}

    uint32_t queryValue(std::u16string_view name, uint32_t* type, uint8_t* data,
                        uint32_t* size) override {
        // Answers come from the snapshot taken when the key was opened, so a later write, by this
        // process or another, is not seen through this key.
        const RegFileValue* v = findValue(snapshot_, utf16ToUtf8(name));
        if (v == nullptr)
            return REG_ERR_FILE_NOT_FOUND;
        if (type != nullptr)
            *type = v->type;
        uint32_t bytes = static_cast<uint32_t>(v->data.size());
        // With no buffer the call is a size query: it reports the length and succeeds.
        if (data == nullptr) {
            if (size != nullptr)
                *size = bytes;
            return 0;
        }
        if (size == nullptr)
            return REG_ERR_INVALID_PARAMETER;
        // size is in and out: the buffer's capacity comes in and the true length goes out even
        // when it does not fit, so the caller can retry after REG_ERR_MORE_DATA.
        uint32_t capacity = *size;
        *size = bytes;
        if (bytes > capacity)
            return REG_ERR_MORE_DATA;
        if (bytes != 0)
            memcpy(data, v->data.data(), bytes);
        return 0;
    }

    uint32_t setValue(std::u16string_view name, uint32_t type, const uint8_t* data,
                      uint32_t size) override {
        if (store_ == nullptr)
            return REG_ERR_ACCESS_DENIED; // opened for reading
        if (!writableName(name) || (data == nullptr && size != 0))
            return REG_ERR_INVALID_PARAMETER;
        // The snapshot is left as it was, so queryValue on this key keeps answering with the value
        // it had when opened.
        RegFileValue value{utf16ToUtf8(name), type, std::vector<uint8_t>(data, data + size)};
        // The edit is applied to the document read again under the lock; when setValue reports no
        // change, the file is not rewritten.
        return store_->update([&](RegDocument& doc) { return doc.setValue(path_, value); });
    }

  private:
    FileRegistryStore* store_; // null when opened for reading
    std::string path_;
    RegFileKey snapshot_; // the key's values when it was opened
};

uint32_t FileRegistryStore::openKey(RegRoot root, std::u16string_view path, RegView,
                                    std::unique_ptr<RegistryKey>& key) {
    // Cleared first, so key is null on every failure.
    key.reset();
    std::string full;
    if (!fullPath(root, path, full))
        return REG_ERR_INVALID_HANDLE;
    std::string file = filePath();
    if (file.empty())
        return REG_ERR_FILE_NOT_FOUND;
    std::shared_ptr<RegDocument> doc;
    bool readOnly = false;
    if (uint32_t err = read(file, doc, readOnly))
        return err;
    // A read-only file can still be opened for reading; the condition is only noted.
    if (readOnly)
        noteProblem("it is read-only");
    const RegFileData& data = doc->data();
    if (!data.hasKey(full))
        return REG_ERR_FILE_NOT_FOUND;
    const RegFileKey* found = data.findKey(full);
    // When findKey gives nothing, the key is opened with no values. The null store makes this key
    // refuse writes.
    key = std::make_unique<FileRegistryKey>(nullptr, full, found ? *found : RegFileKey{});
    return 0;
}

uint32_t FileRegistryStore::createKey(RegRoot root, std::u16string_view path, RegView,
                                      std::unique_ptr<RegistryKey>& key) {
    key.reset();
    std::string full;
    if (!fullPath(root, path, full))
        return REG_ERR_INVALID_HANDLE;
    // Checks the path as given, not the full name with the root prefix.
    if (!writableName(path))
        return REG_ERR_INVALID_PARAMETER;
    uint32_t err = update([&](RegDocument& doc) { return doc.addKey(full); });
    if (err == 0)
        key = std::make_unique<FileRegistryKey>(this, full, RegFileKey{});
    return err;
}

uint32_t FileRegistryStore::queryWow64(bool& wow64) {
    // Always reports no WOW64.
    wow64 = false;
    return 0;
}

std::string FileRegistryStore::filePath() const {
    return userRegistryFilePath();
}

std::string FileRegistryStore::takeProblem() {
    // Hands the message out once; after that, noteProblem records nothing more, because it checks
    // told_.
    if (told_ || problem_.empty())
        return {};
    told_ = true;
    return std::move(problem_);
}

void FileRegistryStore::noteProblem(const std::string& why) {
    // Keeps only the first problem; later ones are dropped while one is waiting.
    if (!told_ && problem_.empty())
        problem_ = "The settings file \"" + filePath() +
                   "\" is left as it is, and the settings are not saved: " + why + ".";
}

void FileRegistryStore::remember(const std::string& path, const struct stat& st,
                                 std::shared_ptr<RegDocument> doc) {
    cache_ = CachedFile{path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, std::move(doc)};
}

uint32_t FileRegistryStore::read(const std::string& path, std::shared_ptr<RegDocument>& doc,
                                 bool& readOnly) {
    readOnly = false;
    struct stat st;
    // The cache is used only for the same path with identical device, inode, size and nanosecond
    // time of change; a failed stat falls through to a fresh read.
    if (cache_.doc && cache_.path == path && stat(path.c_str(), &st) == 0 &&
        st.st_dev == cache_.device && st.st_ino == cache_.inode && st.st_size == cache_.size &&
        st.st_mtim.tv_sec == cache_.modified.tv_sec &&
        st.st_mtim.tv_nsec == cache_.modified.tv_nsec) {
        doc = cache_.doc;
    } else {
        // Dropped before the read, so a failed read leaves no stale document behind.
        cache_.doc.reset();
        std::string bytes;
        if (int err = readWholeFile(path, bytes, FILE_LIMIT, &st)) {
            uint32_t code = readError(err);
            // A missing file is an ordinary state, not a problem to report.
            if (code != REG_ERR_FILE_NOT_FOUND)
                noteProblem(err == EFBIG
                                ? "it is larger than " + std::to_string(FILE_LIMIT >> 20) + " MB"
                                : "it cannot be read (" + std::string(strerror(err)) + ")");
            return code;
        }
        doc = std::make_shared<RegDocument>(std::move(bytes));
        // A document with a problem is still returned and cached; the problem is noted below on
        // every read, cached or not.
        if (!recentlyModified(st))
            remember(path, st, doc);
    }
    if (!doc->problem().empty())
        noteProblem(doc->problem());
    // Read-only when the mode grants write to nobody, or when access refuses writing to this
    // process.
    readOnly = (st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
    return 0;
}

uint32_t FileRegistryStore::update(const std::function<bool(RegDocument&)>& change) {
    std::string path = filePath();
    if (path.empty())
        return REG_ERR_CANTWRITE;
    if (int err = makeParentFolders(path))
        return writeError(err);
    FileLock lock;
    // The lock file is named after the configured path, not after a link's target, so every writer
    // of that path locks the same file.
    if (int err = lock.lock(path + ".lock"))
        return writeError(err);
    // A link is written through: its target is replaced, beside itself.
    std::string target;
    if (int err = realFilePath(path, target)) {
        noteProblem("it is a link to a file that cannot be found (" + std::string(strerror(err)) +
                    ")");
        return writeError(err);
    }
    std::shared_ptr<RegDocument> doc;
    bool readOnly = false;
    unsigned mode = 0600;
    // Reading under the lock picks up any change another process made since the last read, because
    // that change alters the file's identity, size or time.
    uint32_t err = read(target, doc, readOnly);
    if (err == 0) {
        if (!doc->problem().empty())
            return REG_ERR_CANTWRITE; // what is not understood is not to be lost
        if (readOnly) {
            noteProblem("it is read-only");
            return REG_ERR_ACCESS_DENIED;
        }
        struct stat st;
        // Keeps the existing file's permission bits; a new file gets 0600.
        if (stat(target.c_str(), &st) == 0)
            mode = st.st_mode & 07777;
    } else if (err == REG_ERR_FILE_NOT_FOUND) {
        doc = std::make_shared<RegDocument>();
    } else {
        return err; // a file we cannot read is not overwritten
    }
    // When change reports nothing to do, success is returned and the file is left untouched.
    if (!change(*doc))
        return 0;
    // The document now holds what the file is to become: it is remembered only once it is.
    cache_.doc.reset();
    struct stat written;
    if (int failed = replaceFile(target, doc->bytes(), mode, beforeReplace, &written)) {
        if (failed != ECANCELED)
            noteProblem("it cannot be replaced (" + std::string(strerror(failed)) + ")");
        return writeError(failed);
    }
    // rename keeps the temporary file's inode, so the status taken before the rename matches a
    // later stat of target and the next read hits the cache.
    remember(target, written, doc);
    return 0;
}

std::string userRegistryFilePath() {
    std::string base;
    const char* config = getenv("XDG_CONFIG_HOME");
    // A relative value is ignored in favour of the home folder.
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        std::string home = homeFolder();
        if (home.empty())
            return {};
        base = home + "/.config";
    }
    return base + "/VEVoda/registry.reg";
}

RegistryStore& userRegistryStore() {
    // One store per process, built on first use; its cache and pending problem serve every caller.
    static FileRegistryStore store;
    return store;
}
