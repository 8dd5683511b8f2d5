// The version-information record: reads the program's version block and keeps its strings in
// fixed slots. The caption of the main dialog and the about box show them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <QString>

// A version block: query paths ("\StringFileInfo\040904b0\FileVersion") and their values, each
// terminated by NUL, the list closed by an empty path.
using VersionBlock = std::u16string;

VersionBlock
makeVersionBlock(std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> values);
// The block of this build: its strings are compiled in from the project's version.
VersionBlock builtInVersionBlock();

// Error codes the record sets itself; the others are those of the version source.
constexpr uint32_t VI_NOT_ENOUGH_MEMORY = 8;
constexpr uint32_t VI_NOT_LOADED = 1114;
constexpr uint32_t VI_ALREADY_LOADED = 1247;
constexpr uint32_t VI_NO_VERSION_BLOCK = 1813;
constexpr uint32_t VI_VALUE_NOT_FOUND = 1813;

class CQORVersionInfo {
  public:
    // The record reads `source` where a program of the original platform reads its own file.
    explicit CQORVersionInfo(VersionBlock source = builtInVersionBlock());
    ~CQORVersionInfo();
    CQORVersionInfo(const CQORVersionInfo&) = delete;
    CQORVersionInfo& operator=(const CQORVersionInfo&) = delete;

    void reset();
    bool loadLibrary();
    bool read();
    void release();

    // Thin wrappers over the version source; on failure they return 0 or false and set
    // lastError (VI_NOT_LOADED without the source).
    uint32_t getInfoSize();
    bool getInfo(char16_t* block, uint32_t bytes);
    bool queryValue(const char16_t* block, std::u16string_view subBlock, const char16_t** value,
                    uint32_t* length);

    bool loaded() const { return loaded_; }
    uint32_t lastError() const { return lastError_; }

    static QString text(const char16_t* slot) { return QString::fromUtf16(slot); }

    char16_t fileVersion[128];
    char16_t privateBuild[128];
    char16_t productName[128];
    char16_t productVersion[128];
    char16_t specialBuild[128];
    char16_t companyName[128];
    char16_t legalNotice[256];
    char16_t fullVersion[512];

  private:
    void copyValue(const char16_t* block, std::u16string_view name, char16_t* slot, size_t size);

    VersionBlock source_;
    const VersionBlock* library_ = nullptr;
    bool loaded_ = false;
    uint32_t lastError_ = 0;
};
