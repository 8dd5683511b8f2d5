// Fuzz target: arbitrary bytes read as the settings file. When the file is understood, one of
// our values is set in it; the edited file must read back understood, with that value set and
// every other key and value as it was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/reg_document.h"
#include "platform/registry_store.h"

namespace {

const char* const OUR_KEY = "HKEY_CURRENT_USER\\SOFTWARE\\LYN\\VEVoda";

bool sameKey(const RegFileKey& a, const RegFileKey& b) {
    if (a.path != b.path || a.values.size() != b.values.size())
        return false;
    for (size_t i = 0; i < a.values.size(); ++i)
        if (a.values[i].name != b.values[i].name || a.values[i].type != b.values[i].type ||
            a.values[i].data != b.values[i].data)
            return false;
    return true;
}

void check(bool ok) {
    if (!ok)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RegDocument doc(std::string(reinterpret_cast<const char*>(data), size));
    if (!doc.problem().empty())
        return 0; // such a file is never written
    const RegFileData before = doc.data();
    const RegFileValue value{"TypeOption", REG_TYPE_DWORD, {4, 0, 0, 0}};
    doc.setValue(OUR_KEY, value);

    RegDocument back(doc.bytes());
    check(back.problem().empty());
    check(back.encoding() == doc.encoding());
    const RegFileData& after = back.data();
    const RegFileKey* ours = after.findKey(OUR_KEY);
    check(ours != nullptr);
    RegFileKey oursCopy = *ours;
    const RegFileValue* stored = findValue(oursCopy, value.name);
    check(stored != nullptr && stored->type == value.type && stored->data == value.data);

    // Every other key is untouched, in its order.
    size_t j = 0;
    for (const RegFileKey& key : before.keys) {
        if (sameName(key.path, OUR_KEY))
            continue;
        while (j < after.keys.size() && sameName(after.keys[j].path, OUR_KEY))
            ++j;
        check(j < after.keys.size() && sameKey(key, after.keys[j]));
        ++j;
    }
    return 0;
}
