/*
 * Parses a registry-style text file into RegFileData while keeping its original bytes, so that
 * edits rewrite only the lines they concern. splitLines detects the encoding from a byte-order
 * mark and records each line's byte offsets. parse walks those lines, builds the keys and their
 * values, and remembers for each key where every value's lines sit and where a new value would go,
 * in spots_. setValue and addKey call refresh, then splice new text into bytes_ through
 * replaceLines, which marks the parse stale_.
 */
#include "platform/reg_document.h"

#include <algorithm>
#include <map>

#include "platform/utf16.h"

namespace {

bool isHeader(std::string_view line) {
    // Both header spellings are accepted, compared through sameName.
    return sameName(line, REG_FILE_HEADER) || sameName(line, "REGEDIT4");
}

std::string notUnderstood(size_t index) {
    return "line " + std::to_string(index + 1) + " is not understood";
}

// Only ASCII letters are lowered; other bytes, UTF-8 sequences included, are kept as they are.
void assignLower(std::string& out, std::string_view name) {
    out.assign(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
}

// The lines of formatted text, without their "\n".
std::vector<std::string> splitFormatted(std::string_view text) {
    // "a\nb\n" gives "a" and "b" with no empty last line, while "a\n\nb" gives "a", "" and "b".
    std::vector<std::string> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

RegDocument::RegDocument(std::string bytes) : bytes_(std::move(bytes)) {
    parse();
}

void RegDocument::setProblem(std::string why) {
    // The first problem found is the one kept.
    if (problem_.empty())
        problem_ = std::move(why);
}

void RegDocument::splitLines() {
    const std::string& b = bytes_;
    auto startsWith = [&](std::string_view mark) { return b.compare(0, mark.size(), mark) == 0; };
    // With no mark the text is taken as UTF-8 and starts at offset 0.
    if (startsWith("\xEF\xBB\xBF")) {
        encoding_ = RegEncoding::Utf8Bom;
        textStart_ = 3;
    } else if (startsWith("\xFF\xFE")) {
        encoding_ = RegEncoding::Utf16Le;
        textStart_ = 2;
    } else if (startsWith("\xFE\xFF")) {
        encoding_ = RegEncoding::Utf16Be;
        textStart_ = 2;
    } else {
        encoding_ = RegEncoding::Utf8;
        textStart_ = 0;
    }
    const bool wide = encoding_ == RegEncoding::Utf16Le || encoding_ == RegEncoding::Utf16Be;
    const size_t unit = wide ? 2 : 1;
    size_t size = b.size();
    // A trailing odd byte in UTF-16 is noted and left out of the scan; a 2-byte mark followed by 7
    // bytes scans 6.
    if (wide && (size - textStart_) % 2 != 0) {
        setProblem("it ends inside a character");
        --size;
    }
    // Gives one code unit at pos in the file's byte order, or one byte for UTF-8.
    auto unitAt = [&](size_t pos) -> unsigned {
        auto octet = [&](size_t i) { return static_cast<unsigned>(static_cast<uint8_t>(b[i])); };
        if (!wide)
            return octet(pos);
        return encoding_ == RegEncoding::Utf16Le ? octet(pos) | octet(pos + 1) << 8
                                                 : octet(pos) << 8 | octet(pos + 1);
    };

    lines_.clear();
    bool endSeen = false;
    size_t begin = textStart_;
    for (size_t pos = textStart_; pos < size; pos += unit) {
        unsigned c = unitAt(pos);
        if (c != '\n' && c != '\r')
            continue;
        size_t next = pos + unit;
        // "\r\n" counts as one line end, and a lone "\r" or "\n" ends a line too; "a\r\nb" gives
        // lines {0,1,3} and {3,4,4}.
        if (c == '\r' && next < size && unitAt(next) == '\n')
            next += unit;
        lines_.push_back({begin, pos, next});
        if (!endSeen) {
            // The first line end found, in its encoded bytes, is reused for every line written
            // later, so edits keep the file's style.
            lineEnd_ = b.substr(pos, next - pos);
            endSeen = true;
        }
        begin = next;
        // Set one unit back so the loop's increment lands on next.
        pos = next - unit;
    }
    // A last line with no line end gets end equal to next, which replaceLines reads as "no line
    // end".
    if (begin < size)
        lines_.push_back({begin, size, size});
    if (!endSeen)
        lineEnd_ = encode("\n");
}

std::string_view RegDocument::lineText(size_t index, std::string& buffer) const {
    const Line& line = lines_[index];
    if (encoding_ == RegEncoding::Utf8 || encoding_ == RegEncoding::Utf8Bom)
        return std::string_view(bytes_).substr(line.begin, line.end - line.begin);
    std::u16string units;
    units.reserve((line.end - line.begin) / 2);
    for (size_t pos = line.begin; pos + 1 < line.end; pos += 2) {
        auto lo = static_cast<uint8_t>(bytes_[pos]);
        auto hi = static_cast<uint8_t>(bytes_[pos + 1]);
        // Swapping makes lo and hi correct for big-endian.
        if (encoding_ == RegEncoding::Utf16Be)
            std::swap(lo, hi);
        units += static_cast<char16_t>(lo | hi << 8);
    }
    buffer = utf16ToUtf8(units);
    // The view points into buffer, so it is valid only until buffer is written again.
    return buffer;
}

bool RegDocument::blankLine(size_t index) const {
    std::string buffer;
    return trimBlanks(lineText(index, buffer)).empty();
}

std::string RegDocument::encode(std::string_view utf8) const {
    if (encoding_ == RegEncoding::Utf8 || encoding_ == RegEncoding::Utf8Bom)
        return std::string(utf8);
    std::string out;
    // Each UTF-16 unit becomes two bytes in the document's order; 'A' becomes 41 00 in
    // little-endian.
    for (char16_t u : utf8ToUtf16(utf8)) {
        char lo = static_cast<char>(u & 0xFF);
        char hi = static_cast<char>(u >> 8);
        if (encoding_ == RegEncoding::Utf16Le) {
            out += lo;
            out += hi;
        } else {
            out += hi;
            out += lo;
        }
    }
    return out;
}

void RegDocument::parse() {
    // Every derived field is reset, so parse can run again over changed bytes.
    stale_ = false;
    problem_.clear();
    hasHeader_ = false;
    data_ = RegFileData{};
    spots_.clear();
    splitLines();

    struct KeyEntry {
        size_t order = 0;
        RegFileKey key;
        std::vector<bool> alive; // per value: false once a later line deleted it
        KeySpot spot;
    };
    // Ordered by lower-case path, so that a key's subkeys are one range to delete.
    std::map<std::string, KeyEntry> keys;
    size_t order = 0;
    KeyEntry* current = nullptr; // null before any section and after a deleting one
    bool underDeletion = false;  // the values of a deleted key are ignored
    bool contentSeen = false;
    std::string buffer, joined, name, lower;
    RegFileValue value; // its buffers serve every line

    // Erases the key and every key below it: for "a\b" the range starts at "a\b\", so "a\bc"
    // survives.
    auto eraseTree = [&](std::string_view path) {
        std::string prefix = lowerName(path);
        keys.erase(prefix);
        prefix += '\\';
        auto it = keys.lower_bound(prefix);
        while (it != keys.end() && it->first.compare(0, prefix.size(), prefix) == 0)
            it = keys.erase(it);
    };

    for (size_t i = 0; i < lines_.size(); ++i) {
        std::string_view line = trimBlanks(lineText(i, buffer));
        if (line.empty() || line.front() == ';')
            continue;
        if (isHeader(line)) {
            // A header counts only before any other content; a later header line is skipped
            // without effect.
            hasHeader_ = hasHeader_ || !contentSeen;
            contentSeen = true;
            continue;
        }
        // The first content line that is not a header raises the problem, once.
        if (!contentSeen) {
            setProblem(std::string("it does not begin with \"") + REG_FILE_HEADER + "\"");
            contentSeen = true;
        }

        if (line.front() == '[') {
            current = nullptr;
            underDeletion = false;
            // After a malformed section line, values have no key; each is reported as not
            // understood, though only the first problem is kept.
            if (line.size() < 3 || line.back() != ']') {
                setProblem(notUnderstood(i)); // what follows belongs to no key
                continue;
            }
            std::string_view path = line.substr(1, line.size() - 2);
            // "[-path]" removes the key and its subtree as parsed so far; a later "[path]" creates
            // it anew, with a new order.
            if (path.front() == '-') {
                eraseTree(path.substr(1));
                underDeletion = true;
                continue;
            }
            assignLower(lower, path);
            // Sections with the same path in any case merge; the key keeps its first order and its
            // first spelling.
            auto [it, added] = keys.try_emplace(lower);
            if (added) {
                it->second.order = order++;
                it->second.key.path = path;
            }
            current = &it->second;
            // New values go after the last line seen for the key, moved on by its section lines
            // and by each of its value lines.
            current->spot.insertAt = i + 1;
            continue;
        }

        const size_t first = i;
        std::string_view rest;
        if (!parseValueHead(line, name, rest)) {
            setProblem(notUnderstood(first));
            continue;
        }
        // The trailing backslash is dropped, and each following line is appended trimmed, minus
        // its own backslash, until one does not end in one or is empty; "hex:01,\" then "  02"
        // gives "hex:01,02".
        if (continuesOnNextLine(rest)) {
            joined.assign(trimBlanks(rest));
            joined.pop_back();
            bool ended = false;
            while (!ended && i + 1 < lines_.size()) {
                std::string_view part = trimBlanks(lineText(++i, buffer));
                ended = part.empty() || part.back() != '\\';
                joined.append(ended ? part : part.substr(0, part.size() - 1));
            }
            // Running out of lines inside a continued value stops the parse; the keys read so far
            // are kept.
            if (!ended) {
                setProblem("it ends inside the value of line " + std::to_string(first + 1));
                break;
            }
            rest = joined;
        }
        // Values under a deleted key are skipped silently, and values before any section are a
        // problem.
        if (current == nullptr) {
            if (!underDeletion)
                setProblem(notUnderstood(first));
            continue;
        }
        // i is the value's last line, so an insertion lands after its continuation lines.
        current->spot.insertAt = i + 1;
        assignLower(lower, name);
        auto& values = current->spot.values;
        auto found = values.find(lower);
        // A deleted value stays in key.values and is marked dead, which keeps the indexes of the
        // other spots valid; deleting an unknown name does nothing.
        if (rest == "-") {
            if (found != values.end()) {
                current->alive[found->second.index] = false;
                values.erase(found);
            }
            continue;
        }
        if (!parseValueData(rest, value)) {
            setProblem(notUnderstood(first));
            continue;
        }
        if (found == values.end()) {
            // The spot keeps the value's lines [first, i + 1) and its index in key.values.
            values.emplace(lower, ValueSpot{{first, i + 1}, current->key.values.size()});
            RegFileValue& added = current->key.values.emplace_back();
            added.name = name;
            added.type = value.type;
            added.data = value.data;
            current->alive.push_back(true);
        } else {
            // A repeated name takes the later type, data and line range, while the earlier lines
            // stay in the file.
            RegFileValue& old = current->key.values[found->second.index];
            old.type = value.type; // the name keeps the case it was first written with
            old.data = value.data;
            found->second.lines = LineRange{first, i + 1};
        }
    }

    // The keys in the order they first appeared, each with its values that were not deleted.
    std::vector<KeyEntry*> byOrder;
    byOrder.reserve(keys.size());
    for (auto& [lower, entry] : keys)
        byOrder.push_back(&entry);
    // The map is ordered by lower-case path; sorting by order restores first appearance.
    std::sort(byOrder.begin(), byOrder.end(),
              [](const KeyEntry* a, const KeyEntry* b) { return a->order < b->order; });
    data_.keys.reserve(byOrder.size());
    for (KeyEntry* entry : byOrder) {
        RegFileKey& key = data_.keys.emplace_back();
        key.path = std::move(entry->key.path);
        for (size_t v = 0; v < entry->key.values.size(); ++v)
            if (entry->alive[v])
                key.values.push_back(std::move(entry->key.values[v]));
    }
    // Spots are keyed by lower-case path; the keys' own paths were moved out above.
    for (auto& [lower, entry] : keys)
        spots_.emplace(lower, std::move(entry.spot));
}

void RegDocument::replaceLines(size_t first, size_t end,
                               const std::vector<std::string>& utf8Lines) {
    auto lineBegin = [&](size_t index) {
        // An index past the last line maps to the end of the bytes, so first equal to
        // lines_.size() appends.
        return index < lines_.size() ? lines_[index].begin : bytes_.size();
    };
    std::string out = bytes_.substr(0, lineBegin(first));
    // When appending after a last line with no line end, one is added first, so the new text does
    // not join that line.
    if (first == lines_.size() && !lines_.empty() && lines_.back().end == lines_.back().next)
        out += lineEnd_; // the last line had no line end
    for (const std::string& line : utf8Lines) {
        out += encode(line);
        out += lineEnd_;
    }
    out.append(bytes_, lineBegin(end));
    bytes_ = std::move(out);
    // lines_ and spots_ still describe the old bytes until the parse is redone.
    stale_ = true;
}

bool RegDocument::setValue(std::string_view keyPath, const RegFileValue& value) {
    // Refreshing first keeps the offsets in step with bytes_ after an earlier edit.
    refresh();
    auto spot = spots_.find(lowerName(keyPath));
    if (spot == spots_.end()) {
        // An unknown key gets a new section, the value and a blank line, all appended at the end.
        std::vector<std::string> lines = newSection(keyPath);
        for (std::string& line : splitFormatted(formatRegValue(value)))
            lines.push_back(std::move(line));
        lines.emplace_back();
        replaceLines(lines_.size(), lines_.size(), lines);
        return true;
    }
    auto found = spot->second.values.find(lowerName(value.name));
    if (found == spot->second.values.end()) {
        size_t at = spot->second.insertAt;
        // A new value is inserted after the key's last line.
        replaceLines(at, at, splitFormatted(formatRegValue(value)));
        return true;
    }
    RegFileKey* key = data_.findKey(keyPath);
    const RegFileValue* old = key != nullptr ? findValue(*key, value.name) : nullptr;
    RegFileValue written = value;
    if (old != nullptr) {
        // An unchanged value writes nothing and returns false, so the store skips replacing the
        // file.
        if (old->type == value.type && old->data == value.data)
            return false;
        written.name = old->name; // the name keeps the case it was first written with
    }
    const LineRange lines = found->second.lines;
    // Only the lines of the name's last assignment are rewritten.
    replaceLines(lines.first, lines.end, splitFormatted(formatRegValue(written)));
    return true;
}

bool RegDocument::addKey(std::string_view keyPath) {
    refresh();
    // An existing key gives false and nothing is written.
    if (data_.hasKey(keyPath))
        return false;
    std::vector<std::string> lines = newSection(keyPath);
    lines.emplace_back();
    replaceLines(lines_.size(), lines_.size(), lines);
    return true;
}

std::vector<std::string> RegDocument::newSection(std::string_view keyPath) const {
    std::vector<std::string> lines;
    // With no header seen, the new lines begin with the header and a blank line; otherwise a blank
    // line is added only when the last line is not blank.
    if (!hasHeader_) {
        lines.emplace_back(REG_FILE_HEADER);
        lines.emplace_back();
    } else if (!lines_.empty() && !blankLine(lines_.size() - 1)) {
        lines.emplace_back();
    }
    std::string& section = lines.emplace_back("[");
    section += keyPath;
    section += ']';
    return lines;
}

RegFileData parseRegFile(std::string_view text) {
    // Parses a copy and returns its data; any problem found is not reported.
    return RegDocument(std::string(text)).data();
}
