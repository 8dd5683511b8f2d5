// The registry store as one text file per user: $XDG_CONFIG_HOME/VEVoda/registry.reg
// (~/.config when the variable is unset), in the syntax of reg_file_format.h.
//
// Every change takes the lock file "registry.reg.lock", reads the file again, edits only the
// lines of the value it sets (see reg_document.h) and replaces the file atomically, so two
// running copies never lose each other's values and a crash mid-write leaves the previous
// file whole. A symbolic link is written through: its target is replaced, keeping its mode.
// Reads take no lock: the file they open is always a complete one. All views of the store are
// the same file, and the process never runs under WOW64 here.
//
// A file that is not understood in full, cannot be read, or is read-only is never replaced:
// reads give what it holds, writes fail, and takeProblem says why, once per process.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "platform/atomic_file.h"
#include "platform/reg_document.h"
#include "platform/registry_store.h"

class FileRegistryStore final : public RegistryStore {
  public:
    uint32_t openKey(RegRoot root, std::u16string_view path, RegView view,
                     std::unique_ptr<RegistryKey>& key) override;
    uint32_t createKey(RegRoot root, std::u16string_view path, RegView view,
                       std::unique_ptr<RegistryKey>& key) override;
    uint32_t queryWow64(bool& wow64) override;

    // The current user's file, located again at each operation (see userRegistryFilePath).
    std::string filePath() const;

    std::string takeProblem() override;

    // Test seam: see BeforeReplace.
    BeforeReplace beforeReplace;

  private:
    friend class FileRegistryKey;
    // Reads the file at `path` (the user's file, or its link's target). A file that is not
    // there gives REG_ERR_FILE_NOT_FOUND; every other failure and a document with a problem
    // are noted for takeProblem. `readOnly` tells whether the file may not be replaced.
    uint32_t read(const std::string& path, std::shared_ptr<RegDocument>& doc, bool& readOnly);
    // Under the lock: reads the file again, lets `change` edit it, and replaces the file when
    // `change` returns true.
    uint32_t update(const std::function<bool(RegDocument&)>& change);
    void noteProblem(const std::string& why);

    std::string problem_; // waiting to be told
    bool told_ = false;

    // The file last read or written, so that a file that has not changed is not read again:
    // the dialog's load asks for six values in a row. Known by its identity, size and time of
    // change; a file read within two seconds of its last change is not remembered, and one
    // that this store wrote is (writers of ours replace it, giving it a new identity).
    struct CachedFile {
        std::string path;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        struct timespec modified = {};
        std::shared_ptr<RegDocument> doc;
    };
    void remember(const std::string& path, const struct stat& st, std::shared_ptr<RegDocument> doc);
    CachedFile cache_;
};

// $XDG_CONFIG_HOME/VEVoda/registry.reg, or under ~/.config when the variable is unset, empty
// or not an absolute path; empty when no home folder can be found.
std::string userRegistryFilePath();
