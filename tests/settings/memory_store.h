// A registry store in memory with one table per view, a log of the views written, and views
// that can be made to fail: for the accessor's view rules.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/registry_store.h"

// Three nested tables: a view maps a key path to a Key, and a Key maps a value name to its type
// and bytes.
class MemoryStore final : public RegistryStore {
  public:
    struct Value {
        uint32_t type;
        std::vector<uint8_t> data;
    };
    using Key = std::map<std::u16string, Value>;
    using View = std::map<std::u16string, Key>;

    // Opens only an existing key, and read-only, so setValue through it returns
    // REG_ERR_ACCESS_DENIED.
    uint32_t openKey(RegRoot root, std::u16string_view path, RegView view,
                     std::unique_ptr<RegistryKey>& key) override {
        if (root == RegRoot::None)
            return REG_ERR_INVALID_HANDLE;
        auto found = views[view].find(std::u16string(path));
        if (found == views[view].end())
            return REG_ERR_FILE_NOT_FOUND;
        key = std::make_unique<OpenKey>(found->second, false);
        return 0;
    }
    uint32_t createKey(RegRoot root, std::u16string_view path, RegView view,
                       std::unique_ptr<RegistryKey>& key) override {
        if (root == RegRoot::None)
            return REG_ERR_INVALID_HANDLE;
        // The view is logged before the failure check, so `written` also records refused attempts.
        // operator[] creates the key if it does not exist.
        written.push_back(view);
        if (failingViews.count(view))
            return REG_ERR_ACCESS_DENIED;
        key = std::make_unique<OpenKey>(views[view][std::u16string(path)], true);
        return 0;
    }
    uint32_t queryWow64(bool& w) override {
        // `w` is set even when an error is returned, which lets a test check that the accessor
        // ignores it.
        w = wow64;
        return wow64Error;
    }

    bool wow64 = false;
    uint32_t wow64Error = 0;
    std::set<RegView> failingViews;
    std::vector<RegView> written; // the view of every createKey, in order
    std::map<RegView, View> views;

  private:
    class OpenKey final : public RegistryKey {
      public:
        OpenKey(Key& key, bool writable) : key_(key), writable_(writable) {}
        // A null data pointer asks only for the size. Otherwise `*size` is the capacity in and the
        // value's size out. For example, a 5-byte value with capacity 4 sets size to 5, copies
        // nothing and returns REG_ERR_MORE_DATA.
        uint32_t queryValue(std::u16string_view name, uint32_t* type, uint8_t* data,
                            uint32_t* size) override {
            auto found = key_.find(std::u16string(name));
            if (found == key_.end())
                return REG_ERR_FILE_NOT_FOUND;
            const Value& v = found->second;
            if (type)
                *type = v.type;
            uint32_t bytes = static_cast<uint32_t>(v.data.size());
            if (data == nullptr) {
                if (size)
                    *size = bytes;
                return 0;
            }
            uint32_t capacity = *size;
            *size = bytes;
            if (bytes > capacity)
                return REG_ERR_MORE_DATA;
            std::copy(v.data.begin(), v.data.end(), data);
            return 0;
        }
        uint32_t setValue(std::u16string_view name, uint32_t type, const uint8_t* data,
                          uint32_t size) override {
            if (!writable_)
                return REG_ERR_ACCESS_DENIED;
            // Replaces any existing value with this type and a copy of the bytes.
            key_[std::u16string(name)] = Value{type, std::vector<uint8_t>(data, data + size)};
            return 0;
        }

      private:
        // Refers into the store's map. std::map keeps element references valid across other
        // insertions, so the open key stays usable while its entry exists.
        Key& key_;
        bool writable_;
    };
};
