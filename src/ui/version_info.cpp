/*
 * Builds a version block, a flat UTF-16 list of query paths and values, and reads its strings into
 * the record's fixed slots. "Loading" only points library_ at the block the record holds, and
 * release() clears that pointer again. read() runs the sequence: loadLibrary, then getInfoSize,
 * getInfo into a heap copy, and copyValue for each name, cutting every value to its slot. It then
 * rebuilds fileVersion as dot-separated tokens and joins fileVersion, specialBuild and
 * privateBuild into fullVersion. Every public call sets lastError_, to 0 on success.
 */
#include "ui/version_info.h"

#include <cstring>
#include <new>

namespace {

// makeVersionBlock writes every path with this prefix, and copyValue looks names up with it
// through queryPath, so the two always agree.
constexpr std::u16string_view STRING_TABLE = u"\\StringFileInfo\\040904b0\\";

std::u16string queryPath(std::u16string_view name) {
    std::u16string path(STRING_TABLE);
    path += name;
    return path;
}

// Appends `text` to the terminated `slot` of `size` characters, cutting it to fit.
void appendCut(char16_t* slot, size_t size, std::u16string_view text) {
    size_t used = std::char_traits<char16_t>::length(slot);
    // The slot must already be terminated within `size`. Example: size 8 holding "1.3" gives used
    // 3 and room 4, so appending "abcdef" copies "abcd" and puts the terminator in slot[7].
    size_t room = size - 1 - used;
    size_t n = text.size() < room ? text.size() : room;
    std::char_traits<char16_t>::copy(slot + used, text.data(), n);
    slot[used + n] = u'\0';
}

std::u16string fromUtf8(const char* text) {
    return QString::fromUtf8(text).toStdU16String();
}

} // namespace

VersionBlock makeVersionBlock(
    std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> values) {
    VersionBlock block;
    for (const auto& [name, value] : values) {
        block += queryPath(name);
        block += u'\0';
        block += value;
        block += u'\0';
    }
    // The extra NUL is the empty path that closes the list. An empty list gives an empty block,
    // which getInfoSize and getInfo reject with VI_NO_VERSION_BLOCK.
    if (!block.empty())
        block += u'\0';
    return block;
}

VersionBlock builtInVersionBlock() {
    // The two version strings come in as UTF-8 from the compile-time macros. The other values are
    // literals.
    std::u16string fileVersion = fromUtf8(VEVODA_FILE_VERSION);
    std::u16string productVersion = fromUtf8(VEVODA_PRODUCT_VERSION);
    return makeVersionBlock({
        {u"CompanyName", u"LYN"},
        {u"FileDescription", u"VEVoda Packet Mapper"},
        {u"FileVersion", fileVersion},
        {u"InternalName", u"VEVoda"},
        {u"LegalCopyright", u"Copyright (C) LYN. All rights reserved."},
        {u"OriginalFilename", u"vevoda"},
        {u"ProductName", u"VEVOda"},
        {u"ProductVersion", productVersion},
    });
}

CQORVersionInfo::CQORVersionInfo(VersionBlock source) : source_(std::move(source)) {
    // Construction only clears the slots. Nothing is loaded until loadLibrary or read.
    reset();
}

CQORVersionInfo::~CQORVersionInfo() {
    release();
}

void CQORVersionInfo::reset() {
    fileVersion[0] = privateBuild[0] = productName[0] = productVersion[0] = u'\0';
    specialBuild[0] = companyName[0] = legalNotice[0] = fullVersion[0] = u'\0';
    library_ = nullptr;
    loaded_ = false;
    lastError_ = 0;
}

bool CQORVersionInfo::loadLibrary() {
    if (loaded_) {
        lastError_ = VI_ALREADY_LOADED;
        return false;
    }
    // The pointer refers to source_, so it stays valid as long as the record does.
    library_ = &source_;
    loaded_ = true;
    lastError_ = 0;
    return true;
}

void CQORVersionInfo::release() {
    library_ = nullptr;
    loaded_ = false;
    lastError_ = 0;
}

uint32_t CQORVersionInfo::getInfoSize() {
    if (!loaded_ || library_ == nullptr) {
        lastError_ = VI_NOT_LOADED;
        return 0;
    }
    if (library_->empty()) {
        lastError_ = VI_NO_VERSION_BLOCK;
        return 0;
    }
    lastError_ = 0;
    // The size is in bytes and includes the list's closing NUL. A block of 100 characters gives
    // 200.
    return static_cast<uint32_t>(library_->size() * sizeof(char16_t));
}

bool CQORVersionInfo::getInfo(char16_t* block, uint32_t bytes) {
    if (!loaded_ || library_ == nullptr) {
        lastError_ = VI_NOT_LOADED;
        return false;
    }
    // A buffer too small for the whole block fails with the same code as an empty block.
    if (library_->empty() || bytes < library_->size() * sizeof(char16_t)) {
        lastError_ = VI_NO_VERSION_BLOCK;
        return false;
    }
    memcpy(block, library_->data(), library_->size() * sizeof(char16_t));
    lastError_ = 0;
    return true;
}

bool CQORVersionInfo::queryValue(const char16_t* block, std::u16string_view subBlock,
                                 const char16_t** value, uint32_t* length) {
    if (!loaded_ || library_ == nullptr) {
        lastError_ = VI_NOT_LOADED;
        return false;
    }
    const char16_t* p = block;
    // Walks the pairs (name, NUL, value, NUL) until it meets the empty name that ends the list.
    // For "P\0v1\0\0", a query for "P" returns v1 with length 3, which counts the terminator.
    while (*p != u'\0') {
        std::u16string_view name(p);
        const char16_t* v = p + name.size() + 1;
        std::u16string_view text(v);
        if (name == subBlock) {
            *value = v;
            *length = static_cast<uint32_t>(text.size() + 1);
            lastError_ = 0;
            return true;
        }
        p = v + text.size() + 1;
    }
    lastError_ = VI_VALUE_NOT_FOUND;
    return false;
}

void CQORVersionInfo::copyValue(const char16_t* block, std::u16string_view name, char16_t* slot,
                                size_t size) {
    const char16_t* value = nullptr;
    uint32_t length = 0;
    // A name the block lacks leaves the slot as it was. After reset() that is empty; after an
    // earlier read it is the old value.
    if (!queryValue(block, queryPath(name), &value, &length))
        return;
    slot[0] = u'\0';
    appendCut(slot, size, value);
}

bool CQORVersionInfo::read() {
    // A second read finds the source already loaded. It treats VI_ALREADY_LOADED as success and
    // reads again.
    if (!loadLibrary() && lastError_ != VI_ALREADY_LOADED)
        return false;

    uint32_t bytes = getInfoSize();
    if (bytes == 0)
        return false;
    size_t count = bytes / sizeof(char16_t);
    // With nothrow, a failed allocation sets VI_NOT_ENOUGH_MEMORY instead of throwing.
    char16_t* block = new (std::nothrow) char16_t[count];
    if (block == nullptr) {
        lastError_ = VI_NOT_ENOUGH_MEMORY;
        return false;
    }
    if (!getInfo(block, bytes)) {
        delete[] block;
        return false;
    }

    // "1, 3, 3, 0" becomes "1.3.3.0": every token between commas and blanks, joined by dots.
    char16_t scratch[512] = {};
    // Trace for "1, 3, 3, 0": the tokens "1", "3", "3" and "0" are each appended with a dot,
    // giving "1.3.3.0.". The check below then drops the last dot.
    copyValue(block, u"FileVersion", scratch, 512);
    fileVersion[0] = u'\0';
    std::u16string_view rest(scratch);
    size_t written = 0;
    // `written` counts each token plus its dot and stops the loop at 128. appendCut still cuts
    // anything past 127 characters.
    while (!rest.empty() && written < 128) {
        size_t start = rest.find_first_not_of(u", ");
        if (start == std::u16string_view::npos)
            break;
        rest.remove_prefix(start);
        size_t end = rest.find_first_of(u", ");
        std::u16string_view token = rest.substr(0, end);
        appendCut(fileVersion, 128, token);
        appendCut(fileVersion, 128, u".");
        written += token.size() + 1;
        rest.remove_prefix(token.size());
    }
    size_t used = std::char_traits<char16_t>::length(fileVersion);
    if (used > 0 && fileVersion[used - 1] == u'.')
        fileVersion[used - 1] = u'\0';

    copyValue(block, u"SpecialBuild", specialBuild, 128);
    copyValue(block, u"PrivateBuild", privateBuild, 128);
    copyValue(block, u"ProductVersion", productVersion, 128);
    copyValue(block, u"ProductName", productName, 128);
    copyValue(block, u"LegalCopyright", legalNotice, 256);
    copyValue(block, u"CompanyName", companyName, 128);

    fullVersion[0] = u'\0';
    // fullVersion is the three strings joined with no separator. Empty special and private builds
    // leave it equal to fileVersion.
    appendCut(fullVersion, 512, fileVersion);
    appendCut(fullVersion, 512, specialBuild);
    appendCut(fullVersion, 512, privateBuild);

    // The record stays loaded after read, so release() or the destructor is what clears it.
    loaded_ = true;
    lastError_ = 0;
    delete[] block;
    return true;
}
