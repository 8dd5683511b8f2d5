// A settings file as it is on disk, kept whole: the values it holds, and edits of single values
// that leave every other byte as it was (comments, blank lines, other keys and values, bytes
// that are not valid text, the order, the encoding and the line ends).
//
// Read: UTF-8 with or without a byte order mark, UTF-16LE or UTF-16BE with one; lines end with
// LF, CRLF or CR. An edit writes its lines in the file's encoding, ending them as the file's
// first line ends (LF for a file without line ends). Reading and editing take time linear in
// the size of the file.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/reg_file_format.h"

enum class RegEncoding : uint8_t { Utf8, Utf8Bom, Utf16Le, Utf16Be };

class RegDocument {
  public:
    // A new file: written as UTF-8 with LF line ends.
    RegDocument() = default;
    // Never fails: reads as much as parses, and problem() says what did not.
    explicit RegDocument(std::string bytes);

    // The file's values (read again after an edit, when first asked for).
    const RegFileData& data() {
        refresh();
        return data_;
    }
    // Empty when every line was understood; otherwise the first reason, such as "line 7 is not
    // understood". A document with a problem is still editable, but is not to be stored.
    const std::string& problem() {
        refresh();
        return problem_;
    }
    RegEncoding encoding() const { return encoding_; }
    const std::string& bytes() const { return bytes_; }

    // Sets a value of the key: its lines are replaced where the value now comes from, or new
    // lines go at the end of the key's last section, or a new section at the end of the file.
    // False when the value is already stored with that type and bytes (nothing changes).
    bool setValue(std::string_view keyPath, const RegFileValue& value);
    // Adds a section for the key at the end of the file unless the key or a key below it
    // exists. False when nothing changes.
    bool addKey(std::string_view keyPath);

  private:
    struct Line {
        size_t begin; // the line's first byte
        size_t end;   // the first byte of its line end
        size_t next;  // the first byte after its line end
    };
    struct LineRange {
        size_t first;
        size_t end; // one past the last line
    };
    struct ValueSpot {
        LineRange lines; // the lines the value's bytes come from
        size_t index;    // its place among the key's values while the file is read
    };
    // Where each live key and value of the key's last sections comes from.
    struct KeySpot {
        size_t insertAt = 0;                               // the line a new value goes before
        std::unordered_map<std::string, ValueSpot> values; // by lower-case name
    };

    void parse();
    void refresh() {
        if (stale_)
            parse();
    }
    void splitLines();
    // The line's text as UTF-8 (decoded into `buffer` when the file is UTF-16).
    std::string_view lineText(size_t index, std::string& buffer) const;
    bool blankLine(size_t index) const;
    std::string encode(std::string_view utf8) const;
    // Replaces lines [first, end) by `utf8Lines`, each given without its line end.
    void replaceLines(size_t first, size_t end, const std::vector<std::string>& utf8Lines);
    void setProblem(std::string why);
    // The lines that start a new section at the end of the file: the header first in a file
    // that has none, a blank line after a last line that is not blank.
    std::vector<std::string> newSection(std::string_view keyPath) const;

    std::string bytes_;
    RegEncoding encoding_ = RegEncoding::Utf8;
    size_t textStart_ = 0;       // after the byte order mark
    std::string lineEnd_ = "\n"; // encoded
    std::vector<Line> lines_;
    bool hasHeader_ = false;
    RegFileData data_;
    std::unordered_map<std::string, KeySpot> spots_; // by lower-case key path
    std::string problem_;
    bool stale_ = false; // edited since the lines were last read
};

// The keys and values of a file's text, read as far as it parses.
RegFileData parseRegFile(std::string_view text);
