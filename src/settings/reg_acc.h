// Typed access to the registry store: reads with and without defaults, writes that create the
// key, each aimed at a view of the store, with the reason of the last failure kept.
#pragma once

#include <cstdint>

#include "platform/registry_store.h"

// View selectors.
constexpr uint32_t REG_VIEW_DEFAULT = 0;
constexpr uint32_t REG_VIEW_64 = 0x100;
constexpr uint32_t REG_VIEW_32 = 0x200;
constexpr uint32_t REG_VIEW_BOTH = 0x300; // reads: 64-bit, then 32-bit; writes: both

// Codes the accessor sets itself, besides the store's own.
constexpr uint32_t REG_ERR_NOT_WOW64 = 540; // a write to the 64-bit view only, not under WOW64
constexpr uint32_t REG_ERR_NTE_BAD_TYPE = 0x8009000A; // a string default replaced a mistyped value

// Every operation returns 1 for success and 0 for failure, with the reason in lastError.
// Sizes are in bytes; the counts of the string operations are in UTF-16 characters. Each
// operation opens the key it needs and closes it before returning.
class CQORRegAcc {
  public:
    // Works on the current user's store.
    CQORRegAcc();
    explicit CQORRegAcc(RegistryStore& store);

    // size: in capacity, out bytes read. type: in the type wanted (0 any), out the type found.
    virtual int QueryValue(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                           uint32_t* size, void* data, uint32_t* type, uint32_t view);
    virtual int QueryDword(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                           uint32_t* number, uint32_t view);
    virtual int QueryDwordDefault(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                                  uint32_t* number, uint32_t defaultNumber, uint32_t view);
    // count: in capacity, out characters read (the stored NUL included when there is one).
    virtual int QueryString(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                            uint32_t* count, char16_t* text, uint32_t view);
    virtual int QueryStringDefault(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                                   uint32_t* count, char16_t* text, uint32_t defaultCount,
                                   const char16_t* defaultText, uint32_t view);
    // count: in a capacity (not 0), out the stored length in characters, as QueryString counts.
    virtual int QueryStringLength(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                                  uint32_t* count, uint32_t view);
    virtual int QueryStringLower(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                                 uint32_t* count, char16_t* text, uint32_t view);
    virtual int QueryStringUpper(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                                 uint32_t* count, char16_t* text, uint32_t view);
    virtual int QueryExpandString(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                                  uint32_t* count, char16_t* text, uint32_t view);
    virtual int QueryBinary(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                            uint32_t* size, void* data, uint32_t view);
    virtual int SetValue(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                         const void* data, uint32_t size, uint32_t type, uint32_t view);
    virtual int SetDword(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                         uint32_t number, uint32_t view);
    virtual int SetString(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                          const char16_t* text, uint32_t view);
    virtual int SetExpandString(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                                const char16_t* text, uint32_t view);
    virtual int SetBinary(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                          uint32_t size, const void* data, uint32_t view);

    bool isWow64 = false;
    uint32_t lastError = 0;

  private:
    // QueryString, then every character before the terminator in lower or upper case.
    int queryStringInCase(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                          uint32_t* count, char16_t* text, uint32_t view, bool upper);
    int queryStringOfType(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                          uint32_t* count, char16_t* text, uint32_t wantedType, uint32_t view);
    // Reads in one view: QueryValue's steps 3 to 6.
    int queryInView(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                    uint32_t capacity, uint32_t* size, uint8_t* data, uint32_t wanted,
                    uint32_t* type, RegView view);
    void writeInView(RegRoot root, const char16_t* keyPath, const char16_t* valueName,
                     const void* data, uint32_t size, uint32_t type, RegView view, bool& ok);

    RegistryStore& store_;
};
