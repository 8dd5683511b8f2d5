// A store of typed values under key paths, with the operations the registry accessor needs:
// open a key for reading, query a value, create a key for writing, set a value, close.
// Keys close when their object is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Value types, with the registry's codes.
constexpr uint32_t REG_TYPE_NONE = 0;
constexpr uint32_t REG_TYPE_SZ = 1;
constexpr uint32_t REG_TYPE_EXPAND_SZ = 2;
constexpr uint32_t REG_TYPE_BINARY = 3;
constexpr uint32_t REG_TYPE_DWORD = 4;

// Result codes, with the registry's numbers; 0 is success.
constexpr uint32_t REG_ERR_FILE_NOT_FOUND = 2; // no such key or value
constexpr uint32_t REG_ERR_ACCESS_DENIED = 5;
constexpr uint32_t REG_ERR_INVALID_HANDLE = 6;
constexpr uint32_t REG_ERR_BAD_FORMAT = 11;
constexpr uint32_t REG_ERR_INVALID_PARAMETER = 87;
constexpr uint32_t REG_ERR_MORE_DATA = 234; // the value does not fit the buffer
constexpr uint32_t REG_ERR_CANTREAD = 1012;
constexpr uint32_t REG_ERR_CANTWRITE = 1013;

// The root a key path starts from.
enum class RegRoot : uint8_t {
    None, // no root given
    CurrentUser,
};

// The view of the store an operation is aimed at.
enum class RegView : uint8_t {
    Default,
    Bits64,
    Bits32,
};

class RegistryKey {
  public:
    virtual ~RegistryKey() = default;

    // Reads a value. `type` (when given) receives its type. With `data` null, `size` (when
    // given) receives the value's size in bytes. Otherwise `size` holds the capacity of `data`
    // and receives the size; a value larger than the capacity gives REG_ERR_MORE_DATA with
    // the size needed, and the buffer's contents are then unspecified.
    virtual uint32_t queryValue(std::u16string_view name, uint32_t* type, uint8_t* data,
                                uint32_t* size) = 0;

    // Writes a value: its type and exactly `size` bytes. Only keys opened by createKey.
    virtual uint32_t setValue(std::u16string_view name, uint32_t type, const uint8_t* data,
                              uint32_t size) = 0;
};

class RegistryStore {
  public:
    // Opens an existing key for reading.
    virtual uint32_t openKey(RegRoot root, std::u16string_view path, RegView view,
                             std::unique_ptr<RegistryKey>& key) = 0;
    // Opens a key for writing, creating it when it does not exist.
    virtual uint32_t createKey(RegRoot root, std::u16string_view path, RegView view,
                               std::unique_ptr<RegistryKey>& key) = 0;
    // Whether this process runs as a 32-bit process on a 64-bit system.
    virtual uint32_t queryWow64(bool& wow64) = 0;
    // What keeps the store from saving settings, as a sentence for the user (its file is
    // damaged or read-only, say). Given once per process; empty when there is nothing (more)
    // to tell.
    virtual std::string takeProblem() { return {}; }

  protected:
    ~RegistryStore() = default;
};

// The current user's store: on this platform the per-user file of file_registry_store.h.
RegistryStore& userRegistryStore();
