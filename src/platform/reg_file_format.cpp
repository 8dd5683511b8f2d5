/*
 * Reads and writes the registry export text one value line at a time, and writes whole files.
 * Writing goes through formatRegValue or formatRegFile to appendValue, which picks the quoted or
 * dword: form only when parseValueData would give back the same type and bytes. Every other value
 * goes to appendHex, which writes hex(type): lines wrapped with trailing backslashes. Reading a
 * value takes parseValueHead for its name and the text after the '=', continuesOnNextLine to tell
 * whether the next lines belong to it, then parseValueData on the joined text. Key and value
 * lookups are linear scans using sameName, so only ASCII letters compare without regard to case.
 */
#include "platform/reg_file_format.h"

#include <cstdio>

#include "platform/registry_store.h"
#include "platform/utf16.h"

namespace {

// Wrapping limit for hex lines, counting the trailing backslash; see appendHex.
constexpr size_t LINE_WIDTH = 80;

char asciiLower(char c) {
    // Only A to Z fold, so non-ASCII letters in names compare byte for byte and differ by case.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = asciiLower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Parses 1 to 8 hexadecimal digits, the whole of `s`.
bool parseHexNumber(std::string_view s, uint32_t& out) {
    // More than 8 digits would not fit 32 bits, and an empty string is not a number. Example: "1F"
    // gives 31.
    if (s.empty() || s.size() > 8)
        return false;
    out = 0;
    for (char c : s) {
        int d = hexDigit(c);
        if (d < 0)
            return false;
        out = (out << 4) | static_cast<uint32_t>(d);
    }
    return true;
}

// Reads a quoted text at the start of `s`, undoing the `\` escapes; `s` then starts after the
// closing quote.
bool parseQuoted(std::string_view& s, std::string& out) {
    if (s.empty() || s.front() != '"')
        return false;
    out.clear();
    for (size_t i = 1;;) {
        size_t stop = s.find_first_of("\"\\", i);
        if (stop == std::string_view::npos)
            return false;
        out.append(s.substr(i, stop - i));
        if (s[stop] == '"') {
            s.remove_prefix(stop + 1);
            return true;
        }
        if (stop + 1 == s.size())
            return false;
        out += s[stop + 1];
        i = stop + 2;
    }
}

// Comma-separated octets; a trailing comma is allowed.
bool parseHexList(std::string_view s, std::vector<uint8_t>& out) {
    out.clear();
    // Blanks around each octet are allowed. An empty item, as in "01,,02", fails, but a comma at
    // the very end leaves s empty and ends the loop. Items take at most two digits, so "100"
    // fails.
    s = trimBlanks(s);
    while (!s.empty()) {
        size_t comma = s.find(',');
        std::string_view item = trimBlanks(s.substr(0, comma));
        uint32_t octet;
        if (item.size() > 2 || !parseHexNumber(item, octet))
            return false;
        out.push_back(static_cast<uint8_t>(octet));
        if (comma == std::string_view::npos)
            break;
        s = trimBlanks(s.substr(comma + 1));
    }
    return true;
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        // Only backslash and quote are escaped, which is all parseQuoted needs to give the text
        // back.
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
}

// The UTF-8 text of a string value when the quoted form gives back exactly its bytes.
bool plainString(const std::vector<uint8_t>& data, std::string& text) {
    // The size must be even and hold at least one unit. The loop stops before the last unit, which
    // must be the terminating NUL. Units below 0x20 would not read back, since a NUL ends the text
    // and LF breaks the line. Example: 61 00 62 00 00 00 gives "ab".
    if (data.size() < 2 || data.size() % 2 != 0)
        return false;
    std::u16string units;
    for (size_t i = 0; i + 2 < data.size(); i += 2) {
        char16_t u = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (u < 0x20)
            return false; // a NUL inside, or a character that would break the line
        units += u;
    }
    if (data[data.size() - 2] != 0 || data[data.size() - 1] != 0)
        return false;
    bool exact;
    // A lone surrogate turns into U+FFFD and clears exact, so such data falls back to hex.
    text = utf16ToUtf8(units, &exact);
    return exact;
}

void appendHex(std::string& out, std::string line, const std::vector<uint8_t>& data) {
    char octet[4];
    for (size_t i = 0; i < data.size(); ++i) {
        bool last = i + 1 == data.size();
        // Every octet but the last carries its comma, so a continuation backslash always follows a
        // comma.
        snprintf(octet, sizeof octet, last ? "%02x" : "%02x,", data[i]);
        // The line breaks before an octet when the octet plus the backslash would pass LINE_WIDTH.
        // Example: a 77-character line ending in a comma gives 77+3+1 = 81, so it wraps. The comma
        // test keeps a break from falling right after the prefix, so the first octet always stays
        // on the name's line. A continuation line starts with two spaces.
        if (line.size() + 3 + 1 > LINE_WIDTH && line.back() == ',') {
            out += line;
            out += "\\\n";
            line = "  ";
        }
        line += octet;
    }
    out += line;
    out += '\n';
}

void appendValue(std::string& out, const RegFileValue& v) {
    std::string line;
    if (v.name.empty())
        line = "@";
    else
        appendQuoted(line, v.name);
    line += '=';

    std::string text;
    // The quoted form is used only when plainString proves it reads back to the same bytes.
    // REG_TYPE_EXPAND_SZ and every type other than SZ and DWORD always take hex.
    if (v.type == REG_TYPE_SZ && plainString(v.data, text)) {
        appendQuoted(line, text);
        out += line;
        out += '\n';
    } else if (v.type == REG_TYPE_DWORD && v.data.size() == 4) {
        char number[16];
        // The 4 bytes are little-endian: 02 00 00 00 prints as dword:00000002.
        snprintf(number, sizeof number, "dword:%08x",
                 static_cast<unsigned>(v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) |
                                       (static_cast<uint32_t>(v.data[3]) << 24)));
        out += line + number + '\n';
    } else {
        char prefix[24];
        if (v.type == REG_TYPE_BINARY)
            snprintf(prefix, sizeof prefix, "hex:");
        else
            snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(v.type));
        appendHex(out, line + prefix, v.data);
    }
}

} // namespace

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool startsWithName(std::string_view s, std::string_view prefix) {
    // Compares only the first prefix.size() characters, with ASCII case folded.
    return s.size() >= prefix.size() && sameName(s.substr(0, prefix.size()), prefix);
}

std::string lowerName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

// Returns the first key whose path matches without regard to ASCII case.
RegFileKey* RegFileData::findKey(std::string_view path) {
    for (RegFileKey& k : keys)
        if (sameName(k.path, path))
            return &k;
    return nullptr;
}

const RegFileKey* RegFileData::findKey(std::string_view path) const {
    for (const RegFileKey& k : keys)
        if (sameName(k.path, path))
            return &k;
    return nullptr;
}

bool RegFileData::hasKey(std::string_view path) const {
    for (const RegFileKey& k : keys) {
        std::string_view p = k.path;
        // A key below counts only at a backslash boundary: "A\B" matches "a\b\c" but not "A\BC".
        if (sameName(p, path) || (p.size() > path.size() && p[path.size()] == '\\' &&
                                  sameName(p.substr(0, path.size()), path)))
            return true;
    }
    return false;
}

RegFileKey& RegFileData::addKey(std::string_view path) {
    // Appends even when a key with the same path exists. The returned reference is invalidated by
    // the next push_back into keys.
    keys.push_back(RegFileKey{std::string(path), {}});
    return keys.back();
}

RegFileValue* findValue(RegFileKey& key, std::string_view name) {
    // The empty name finds the key's default value.
    for (RegFileValue& v : key.values)
        if (sameName(v.name, name))
            return &v;
    return nullptr;
}

bool parseValueHead(std::string_view line, std::string& name, std::string_view& rest) {
    name.clear();
    // The name is "@" or a quoted text, and blanks may stand on both sides of the '='. Example:
    // "Blob" = hex:01 gives the name Blob and the rest "hex:01".
    if (!line.empty() && line.front() == '@') {
        line.remove_prefix(1);
    } else if (!parseQuoted(line, name)) {
        return false;
    }
    line = trimBlanks(line);
    if (line.empty() || line.front() != '=')
        return false;
    rest = trimBlanks(line.substr(1));
    return true;
}

bool continuesOnNextLine(std::string_view rest) {
    rest = trimBlanks(rest);
    // Only hex forms continue: the rest must start with hex, in any case, and end with a
    // backslash.
    return startsWithName(rest, "hex") && !rest.empty() && rest.back() == '\\';
}

bool parseValueData(std::string_view rest, RegFileValue& v) {
    v.data.clear();
    // A quoted string becomes UTF-16LE with a terminating NUL: "ab" gives 61 00 62 00 00 00.
    // Anything but blanks after the closing quote fails.
    if (!rest.empty() && rest.front() == '"') {
        std::string text;
        if (!parseQuoted(rest, text) || !trimBlanks(rest).empty())
            return false;
        std::u16string units = utf8ToUtf16(text);
        units += u'\0';
        v.data.reserve(units.size() * 2);
        for (char16_t u : units) {
            v.data.push_back(static_cast<uint8_t>(u & 0xFF));
            v.data.push_back(static_cast<uint8_t>(u >> 8));
        }
        v.type = REG_TYPE_SZ;
        return true;
    }
    // The prefix matches in any case. One to eight hex digits are stored little-endian, so dword:2
    // gives 02 00 00 00.
    if (startsWithName(rest, "dword:")) {
        uint32_t n;
        if (!parseHexNumber(rest.substr(6), n))
            return false;
        v.data = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                  static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)};
        v.type = REG_TYPE_DWORD;
        return true;
    }
    if (!startsWithName(rest, "hex"))
        return false;
    rest.remove_prefix(3);
    v.type = REG_TYPE_BINARY;
    // Without parentheses the type stays REG_TYPE_BINARY. "hex(2):" sets type 2, and "hex():"
    // fails.
    if (!rest.empty() && rest.front() == '(') {
        size_t close = rest.find(')');
        if (close == std::string_view::npos || !parseHexNumber(rest.substr(1, close - 1), v.type))
            return false;
        rest.remove_prefix(close + 1);
    }
    if (rest.empty() || rest.front() != ':')
        return false;
    // An empty list after ':' gives a value of zero bytes.
    return parseHexList(rest.substr(1), v.data);
}

std::string formatRegValue(const RegFileValue& value) {
    std::string out;
    appendValue(out, value);
    return out;
}

std::string formatRegFile(const RegFileData& data) {
    // Writes the header and a blank line, then each key's section followed by a blank line, in the
    // order of data.
    std::string out = REG_FILE_HEADER;
    out += "\n\n";
    for (const RegFileKey& key : data.keys) {
        out += '[';
        out += key.path;
        out += "]\n";
        for (const RegFileValue& v : key.values)
            appendValue(out, v);
        out += '\n';
    }
    return out;
}
