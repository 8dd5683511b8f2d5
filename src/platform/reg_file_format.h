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
    const RegFileKey* findKey(std::string_view path) const;
    // True when the key or a key below it exists.
    bool hasKey(std::string_view path) const;
    RegFileKey& addKey(std::string_view path);
};

RegFileValue* findValue(RegFileKey& key, std::string_view name);
bool sameName(std::string_view a, std::string_view b);
bool startsWithName(std::string_view s, std::string_view prefix); // without regard to case
std::string lowerName(std::string_view name);                     // ASCII letters only
std::string_view trimBlanks(std::string_view s);                  // spaces and tabs

// The first line of the file.
inline constexpr const char* REG_FILE_HEADER = "Windows Registry Editor Version 5.00";

// A value line: its name ("@" gives the empty name) and the text after the `=`.
bool parseValueHead(std::string_view line, std::string& name, std::string_view& rest);
// True when a hexadecimal value goes on over the next line (its line ends with a backslash).
bool continuesOnNextLine(std::string_view rest);
// The type and bytes from the text after the `=`, its continuation lines joined (the
// backslashes removed). False when it does not parse.
bool parseValueData(std::string_view rest, RegFileValue& value);

// One value as its lines, each ending with "\n".
std::string formatRegValue(const RegFileValue& value);
// A whole file of the keys and values, in the file's first form (UTF-8, LF).
std::string formatRegFile(const RegFileData& data);
