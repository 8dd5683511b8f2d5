// The text form of the per-user store: the familiar registry export syntax.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\SOFTWARE\LYN\VEVoda]
//   "FilePath"="/home/ann/keys/pub.asc"
//   "TypeOption"=dword:00000002
//   "Blob"=hex:01,02,03
//   "Template"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00
//
// A string value is written quoted (with `\` and `"` escaped) only when its bytes are exactly
// what that form reads back: UTF-16LE text with one terminating NUL and no control
// characters. A number is written as dword: only when it has exactly 4 bytes. Every other
// value is written as hex(type): so that its type and bytes always survive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RegFileValue {
    std::string name; // UTF-8; empty for the key's default value ("@")
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

struct RegFileKey {
    std::string path; // UTF-8, with the root's name first: "HKEY_CURRENT_USER\SOFTWARE\..."
    std::vector<RegFileValue> values;
};

struct RegFileData {
    std::vector<RegFileKey> keys;

    // Key paths and value names compare without regard to ASCII case.
    RegFileKey* findKey(std::string_view path);
    // True when the key or a key below it exists.
    bool hasKey(std::string_view path) const;
    RegFileKey& addKey(std::string_view path);
};

RegFileValue* findValue(RegFileKey& key, std::string_view name);
bool sameName(std::string_view a, std::string_view b);

// Reads as much as parses: a value line that does not parse is skipped, and so are the values
// under a section line that does not parse. Never fails.
RegFileData parseRegFile(std::string_view text);

std::string formatRegFile(const RegFileData& data);
