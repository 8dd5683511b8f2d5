/*
 * Implements CQORRegAcc's typed reads and writes over a RegistryStore. Every typed read except
 * QueryStringLength goes through QueryValue, which checks the arguments and calls queryInView. For
 * the both-views selector it reads the 64-bit view first and the 32-bit view only if that fails.
 * queryInView opens the key, reads the value, checks its type and clears the caller's buffer when
 * the value cannot be used. String reads turn character counts into byte sizes with bytesOf and
 * halve the result back. Writes go through SetValue and writeInView, which create the key when
 * needed. Outcomes are recorded in lastError.
 */
#include "settings/reg_acc.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <string>

namespace {

// Treats a null pointer and an empty text alike, so key paths and value names of either kind are
// rejected before the store is touched.
bool missing(const char16_t* text) {
    return text == nullptr || text[0] == u'\0';
}

// Bytes of `count` UTF-16 characters; a count too large for a 32-bit size is cut down.
uint32_t bytesOf(uint32_t count) {
    // For example, a count of 260 gives 520 bytes. Above UINT32_MAX / 2, count * 2 would wrap, so
    // the result is capped at UINT32_MAX - 1, which is even and halves back to a whole count.
    return count > UINT32_MAX / 2 ? UINT32_MAX - 1 : count * 2;
}

// Any other selector, REG_VIEW_DEFAULT included, selects RegView::Default.
RegView viewFor(uint32_t selector) {
    switch (selector) {
    case REG_VIEW_64:
        return RegView::Bits64;
    case REG_VIEW_32:
        return RegView::Bits32;
    default:
        return RegView::Default;
    }
}

// Case mapping of one UTF-16 unit by the C library; surrogates, and results outside the
// basic plane, stay as they are.
template <typename Map> char16_t mapCase(char16_t u, Map map) {
    // A surrogate half has no case mapping of its own, so it passes through unchanged.
    if (u >= 0xD800 && u <= 0xDFFF)
        return u;
    wint_t mapped = map(static_cast<wint_t>(u));
    // A result beyond 0xFFFF, or one that lands on a surrogate, does not fit in one UTF-16 unit,
    // so the original unit is kept.
    if (mapped > 0xFFFF || (mapped >= 0xD800 && mapped <= 0xDFFF))
        return u;
    return static_cast<char16_t>(mapped);
}

} // namespace

CQORRegAcc::CQORRegAcc() : CQORRegAcc(userRegistryStore()) {}

// Asks about WOW64 once. If the query fails, the code stays in lastError and isWow64 stays false,
// which makes SetValue refuse the 64-bit-only view.
CQORRegAcc::CQORRegAcc(RegistryStore& store) : store_(store) {
    lastError = 0;
    bool wow64 = false;
    if (uint32_t err = store_.queryWow64(wow64))
        lastError = err;
    else
        isWow64 = wow64;
}

// capacity is passed separately because *size is overwritten here. On a read failure or a type
// mismatch, the whole buffer is zeroed and *size is set to 0.
int CQORRegAcc::queryInView(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                            uint32_t capacity, uint32_t* size, uint8_t* data, uint32_t wanted,
                            uint32_t* type, RegView view) {
    std::unique_ptr<RegistryKey> key;
    // If the key cannot be opened, only *size is cleared and data is left as it was.
    if (uint32_t err = store_.openKey(root, keyPath, view, key)) {
        *size = 0;
        lastError = err;
        return 0;
    }
    uint32_t found = REG_TYPE_NONE;
    uint32_t bytes = capacity;
    // bytes goes in as the buffer's capacity and comes back as the stored size. found is filled in
    // even when the read fails, which the mismatch test below relies on.
    if (uint32_t err = key->queryValue(valueName, &found, data, &bytes)) {
        memset(data, 0, capacity);
        *size = 0;
        // A value of another type is a type mismatch, also when it would not fit.
        if (err == REG_ERR_MORE_DATA && wanted != REG_TYPE_NONE && found != wanted)
            err = REG_ERR_BAD_FORMAT;
        lastError = err;
        return 0;
    }
    // For example, a DWORD is wanted but a string is found: the bytes already copied are wiped and
    // REG_ERR_BAD_FORMAT is reported.
    if (wanted != REG_TYPE_NONE && found != wanted) {
        memset(data, 0, capacity);
        *size = 0;
        lastError = REG_ERR_BAD_FORMAT;
        return 0;
    }
    // An empty stored value still succeeds, with *size 0 and a zeroed buffer.
    if (bytes == 0) {
        memset(data, 0, capacity);
        *size = 0;
    } else {
        *size = bytes;
    }
    if (type != nullptr)
        *type = found;
    lastError = 0;
    return 1;
}

int CQORRegAcc::QueryValue(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                           uint32_t* size, void* data, uint32_t* type, uint32_t view) {
    if (root == RegRoot::None || missing(keyPath) || missing(valueName) || size == nullptr ||
        data == nullptr) {
        lastError = REG_ERR_INVALID_PARAMETER;
        return 0;
    }
    // Saved before the first attempt: a failed 64-bit read sets *size to 0, and the 32-bit read
    // still needs the caller's full capacity and wanted type.
    const uint32_t capacity = *size;
    const uint32_t wanted = type != nullptr ? *type : REG_TYPE_NONE;
    uint8_t* bytes = static_cast<uint8_t*>(data);
    // The 32-bit view is tried after any 64-bit failure, including a type mismatch, so lastError
    // then describes the 32-bit attempt.
    if (view == REG_VIEW_BOTH) {
        if (queryInView(root, keyPath, valueName, capacity, size, bytes, wanted, type,
                        RegView::Bits64))
            return 1;
        return queryInView(root, keyPath, valueName, capacity, size, bytes, wanted, type,
                           RegView::Bits32);
    }
    return queryInView(root, keyPath, valueName, capacity, size, bytes, wanted, type,
                       viewFor(view));
}

int CQORRegAcc::QueryDword(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                           uint32_t* number, uint32_t view) {
    // The type asks QueryValue for a DWORD, so a value of another type fails with
    // REG_ERR_BAD_FORMAT.
    uint32_t size = sizeof(uint32_t);
    uint32_t type = REG_TYPE_DWORD;
    return QueryValue(root, keyPath, valueName, &size, number, &type, view);
}

int CQORRegAcc::QueryDwordDefault(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                                  uint32_t* number, uint32_t defaultNumber, uint32_t view) {
    // Checked here because the default is written through number; without this check, a null
    // number would be dereferenced after QueryDword rejects it.
    if (number == nullptr) {
        lastError = REG_ERR_INVALID_PARAMETER;
        return 0;
    }
    if (QueryDword(root, keyPath, valueName, number, view))
        return 1;
    *number = defaultNumber;
    // Returns 0 even though the default was written, and lastError keeps the failed read's code.
    return 0;
}

int CQORRegAcc::queryStringOfType(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                                  uint32_t* count, char16_t* text, uint32_t wantedType,
                                  uint32_t view) {
    if (count == nullptr) {
        lastError = REG_ERR_INVALID_PARAMETER;
        return 0;
    }
    // The first character is cleared only where the buffer has one.
    auto clear = [&] {
        if (text != nullptr && *count != 0)
            text[0] = u'\0';
        *count = 0;
    };
    // For example, a count of 10 gives 20 bytes. The size that comes back is halved to characters,
    // so an odd trailing byte is not counted.
    uint32_t size = bytesOf(*count);
    // REG_TYPE_NONE lets QueryValue accept any type; wantedType is checked only after a successful
    // read.
    uint32_t type = REG_TYPE_NONE;
    if (!QueryValue(root, keyPath, valueName, &size, text, &type, view)) {
        // clear reads *count as the capacity before zeroing it, so its two steps must stay in this
        // order.
        clear();
        return 0;
    }
    if (type != wantedType) {
        clear();
        lastError = REG_ERR_BAD_FORMAT;
        return 0;
    }
    *count = size / 2;
    return 1;
}

int CQORRegAcc::QueryString(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                            uint32_t* count, char16_t* text, uint32_t view) {
    return queryStringOfType(root, keyPath, valueName, count, text, REG_TYPE_SZ, view);
}

int CQORRegAcc::QueryStringDefault(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                                   uint32_t* count, char16_t* text, uint32_t defaultCount,
                                   const char16_t* defaultText, uint32_t view) {
    if (count == nullptr) {
        lastError = REG_ERR_INVALID_PARAMETER;
        return 0;
    }
    const uint32_t capacity = bytesOf(*count);
    // For example, a 5-character buffer (10 bytes) and a defaultCount of 8 (16 bytes) copy 10
    // bytes and report a count of 5.
    const uint32_t defaultSize = std::min(capacity, bytesOf(defaultCount));
    auto useDefault = [&] {
        // *count reports defaultSize / 2 even when nothing is copied because text or defaultText
        // is null.
        if (text != nullptr && defaultText != nullptr && defaultSize != 0)
            memcpy(text, defaultText, defaultSize);
        *count = defaultSize / 2;
    };
    uint32_t size = capacity;
    uint32_t type = REG_TYPE_NONE;
    if (!QueryValue(root, keyPath, valueName, &size, text, &type, view)) {
        useDefault();
        return 0;
    }
    if (type != REG_TYPE_SZ) {
        useDefault();
        // A mistyped value reports REG_ERR_NTE_BAD_TYPE here, where queryStringOfType reports
        // REG_ERR_BAD_FORMAT. A failed read keeps QueryValue's code.
        lastError = REG_ERR_NTE_BAD_TYPE;
        return 0;
    }
    *count = size / 2;
    return 1;
}

int CQORRegAcc::QueryStringLength(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                                  uint32_t* count, uint32_t view) {
    if (root == RegRoot::None || missing(keyPath) || missing(valueName) || count == nullptr ||
        *count == 0) {
        lastError = REG_ERR_INVALID_PARAMETER;
        return 0;
    }
    auto inView = [&](RegView v) {
        std::unique_ptr<RegistryKey> key;
        uint32_t type = REG_TYPE_NONE;
        uint32_t bytes = 0;
        uint32_t err = store_.openKey(root, keyPath, v, key);
        if (err == 0)
            err = key->queryValue(valueName, &type, nullptr, &bytes);
        if (err == 0 && type != REG_TYPE_SZ)
            err = REG_ERR_BAD_FORMAT;
        lastError = err;
        *count = err == 0 ? bytes / 2 : 0;
        return err == 0 ? 1 : 0;
    };
    if (view == REG_VIEW_BOTH)
        return inView(RegView::Bits64) || inView(RegView::Bits32) ? 1 : 0;
    return inView(viewFor(view));
}

int CQORRegAcc::QueryStringLower(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                                 uint32_t* count, char16_t* text, uint32_t view) {
    return queryStringInCase(root, keyPath, valueName, count, text, view, false);
}

int CQORRegAcc::QueryStringUpper(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                                 uint32_t* count, char16_t* text, uint32_t view) {
    return queryStringInCase(root, keyPath, valueName, count, text, view, true);
}

int CQORRegAcc::queryStringInCase(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                                  uint32_t* count, char16_t* text, uint32_t view, bool upper) {
    if (!QueryString(root, keyPath, valueName, count, text, view)) {
        if (count != nullptr)
            *count = 0;
        return 0;
    }
    // Stops at the count or at the first NUL, whichever comes first. towupper and towlower follow
    // the C library's current locale.
    for (uint32_t i = 0; i < *count && text[i] != u'\0'; ++i)
        text[i] = upper ? mapCase(text[i], [](wint_t c) { return std::towupper(c); })
                        : mapCase(text[i], [](wint_t c) { return std::towlower(c); });
    lastError = 0;
    return 1;
}

int CQORRegAcc::QueryExpandString(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                                  uint32_t* count, char16_t* text, uint32_t view) {
    return queryStringOfType(root, keyPath, valueName, count, text, REG_TYPE_EXPAND_SZ, view);
}

int CQORRegAcc::QueryBinary(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                            uint32_t* size, void* data, uint32_t view) {
    if (size == nullptr || *size == 0 || data == nullptr) {
        lastError = REG_ERR_INVALID_PARAMETER;
        return 0;
    }
    uint32_t type = REG_TYPE_BINARY;
    if (!QueryValue(root, keyPath, valueName, size, data, &type, view))
        return 0;
    lastError = 0;
    return 1;
}

// createKey opens the key or creates it. ok and lastError are overwritten on every call.
void CQORRegAcc::writeInView(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                             const void* data, uint32_t size, uint32_t type, RegView view,
                             bool& ok) {
    std::unique_ptr<RegistryKey> key;
    uint32_t err = store_.createKey(root, keyPath, view, key);
    if (err == 0)
        err = key->setValue(valueName, type, static_cast<const uint8_t*>(data), size);
    lastError = err;
    ok = err == 0;
}

int CQORRegAcc::SetValue(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                         const void* data, uint32_t size, uint32_t type, uint32_t view) {
    // A size of 0 is accepted; only a null data pointer is rejected.
    if (root == RegRoot::None || missing(keyPath) || missing(valueName) || data == nullptr) {
        lastError = REG_ERR_INVALID_PARAMETER;
        return 0;
    }
    bool ok = false;
    // Without WOW64 there is only one view: the 32-bit and both selectors write the default view,
    // but a request for the 64-bit view alone fails.
    if (!isWow64) {
        if (view == REG_VIEW_64) {
            lastError = REG_ERR_NOT_WOW64;
            return 0;
        }
        writeInView(root, keyPath, valueName, data, size, type, RegView::Default, ok);
    } else if (view == REG_VIEW_BOTH) {
        writeInView(root, keyPath, valueName, data, size, type, RegView::Bits64, ok);
        // The second write overwrites ok and lastError, so the result reports the 32-bit write
        // alone.
        writeInView(root, keyPath, valueName, data, size, type, RegView::Bits32, ok);
    } else {
        writeInView(root, keyPath, valueName, data, size, type, viewFor(view), ok);
    }
    return ok ? 1 : 0;
}

int CQORRegAcc::SetDword(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                         uint32_t number, uint32_t view) {
    return SetValue(root, keyPath, valueName, &number, sizeof number, REG_TYPE_DWORD, view);
}

int CQORRegAcc::SetString(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                          const char16_t* text, uint32_t view) {
    // For example, u"abc" gives (3 + 1) * 2 = 8 bytes, the NUL included. A null text gives 0, and
    // SetValue then rejects the null data.
    uint32_t size =
        text ? static_cast<uint32_t>((std::char_traits<char16_t>::length(text) + 1) * 2) : 0;
    return SetValue(root, keyPath, valueName, text, size, REG_TYPE_SZ, view);
}

int CQORRegAcc::SetExpandString(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                                const char16_t* text, uint32_t view) {
    uint32_t size =
        text ? static_cast<uint32_t>((std::char_traits<char16_t>::length(text) + 1) * 2) : 0;
    return SetValue(root, keyPath, valueName, text, size, REG_TYPE_EXPAND_SZ, view);
}

int CQORRegAcc::SetBinary(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                          uint32_t size, const void* data, uint32_t view) {
    return SetValue(root, keyPath, valueName, data, size, REG_TYPE_BINARY, view);
}
