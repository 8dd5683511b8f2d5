// Helpers the settings-file tests share: the product's key, a file's bytes, and one DWORD value
// written and read through the file store.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/file_registry_store.h"

inline const std::u16string KEY = u"SOFTWARE\\LYN\\VEVoda";

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline uint32_t setDword(FileRegistryStore& store, std::u16string_view name, uint32_t n,
                         std::u16string_view key = KEY) {
    std::unique_ptr<RegistryKey> k;
    if (uint32_t err = store.createKey(RegRoot::CurrentUser, key, RegView::Default, k))
        return err;
    return k->setValue(name, REG_TYPE_DWORD, reinterpret_cast<const uint8_t*>(&n), 4);
}

// The number stored under `name`, or ~0u.
inline uint32_t getDword(FileRegistryStore& store, std::u16string_view name) {
    std::unique_ptr<RegistryKey> k;
    uint32_t n = 0, size = 4, type = 0;
    if (store.openKey(RegRoot::CurrentUser, KEY, RegView::Default, k) != 0 ||
        k->queryValue(name, &type, reinterpret_cast<uint8_t*>(&n), &size) != 0 ||
        type != REG_TYPE_DWORD)
        return ~0u;
    return n;
}
