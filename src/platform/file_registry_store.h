// The registry store as one text file per user: $XDG_CONFIG_HOME/VEVoda/registry.reg
// (~/.config when the variable is unset), in the syntax of reg_file_format.h.
//
// Every change takes the lock file "registry.reg.lock", reads the file again, applies the
// change and replaces the file atomically, so two running copies never lose each other's
// values and a crash mid-write leaves the previous file whole. Reads take no lock: the file
// they open is always a complete one. All views of the store are the same file, and the
// process never runs under WOW64 here.
#pragma once

#include <functional>
#include <string>

#include "platform/atomic_file.h"
#include "platform/reg_file_format.h"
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

    // Test seam: see BeforeReplace.
    BeforeReplace beforeReplace;

  private:
    friend class FileRegistryKey;
    uint32_t read(RegFileData& data) const;
    // Under the lock: reads the file again, lets `change` edit it, and replaces the file when
    // `change` returns true.
    uint32_t update(const std::function<bool(RegFileData&)>& change);
};

// $XDG_CONFIG_HOME/VEVoda/registry.reg, or under ~/.config when the variable is unset, empty
// or not an absolute path; empty when no home folder can be found.
std::string userRegistryFilePath();
