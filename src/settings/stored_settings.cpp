#include "settings/stored_settings.h"

#include "settings/reg_acc.h"

namespace {

const char16_t* const KEY_PATH = u"SOFTWARE\\LYN\\VEVoda";

// The defaults: those of a default-constructed DialogSettings, stored as it stores them.
const DialogSettings DEFAULTS;

uint32_t loadDword(CQORRegAcc& reg, const char16_t* name, uint32_t defaultNumber) {
    uint32_t number = 0;
    reg.QueryDwordDefault(RegRoot::CurrentUser, KEY_PATH, name, &number, defaultNumber,
                          REG_VIEW_DEFAULT);
    return number;
}

// A radio index from its stored value: one less, and 0 for 0 or a negative value.
int32_t radioIndex(uint32_t stored) {
    int32_t value = static_cast<int32_t>(stored);
    return value <= 0 ? 0 : value - 1;
}

// An opt-in option: 1 is on; 0, and like "HostOption" any value outside its range, is off.
bool onOffOption(uint32_t stored) {
    return stored == 1;
}

} // namespace

DialogSettings loadSettings() {
    return loadSettings(userRegistryStore());
}

DialogSettings loadSettings(RegistryStore& store) {
    CQORRegAcc reg(store);
    DialogSettings s;

    // The buffer takes the path with its NUL; a longer stored text does not fit and fails.
    char16_t path[MAX_STORED_PATH + 1] = {};
    uint32_t count = MAX_STORED_PATH + 1;
    if (reg.QueryString(RegRoot::CurrentUser, KEY_PATH, u"FilePath", &count, path,
                        REG_VIEW_DEFAULT)) {
        std::u16string_view text(path, count);
        size_t end = text.find(u'\0');
        if (end != std::u16string_view::npos)
            s.path = text.substr(0, end);
        else if (count <= MAX_STORED_PATH)
            s.path = text; // stored without its NUL
        // else 260 characters and no NUL: longer than a path may be, so the path stays empty
    }

    uint32_t host = loadDword(reg, u"HostOption", static_cast<uint32_t>(DEFAULTS.hostOption));
    s.hostOption = host <= 3 ? static_cast<int32_t>(host) : 1;
    s.fileTypeIndex = radioIndex(
        loadDword(reg, u"TypeOption", static_cast<uint32_t>(DEFAULTS.fileTypeIndex) + 1));
    s.dumpIndex =
        radioIndex(loadDword(reg, u"DataOption", static_cast<uint32_t>(DEFAULTS.dumpIndex) + 1));
    s.debugMask = static_cast<int32_t>(
        loadDword(reg, u"DebugOption", static_cast<uint32_t>(DEFAULTS.debugMask)));
    s.selectedTags = loadDword(reg, u"SelectedTags", DEFAULTS.selectedTags);
    s.modern = onOffOption(loadDword(reg, u"ModernOption", DEFAULTS.modern ? 1 : 0));
    s.inflate = onOffOption(loadDword(reg, u"InflateOption", DEFAULTS.inflate ? 1 : 0));
    return s;
}

void storeSettings(const DialogSettings& settings) {
    storeSettings(settings, userRegistryStore());
}

void storeSettings(const DialogSettings& settings, RegistryStore& store) {
    CQORRegAcc reg(store);
    auto dword = [&](const char16_t* name, uint32_t number) {
        reg.SetDword(RegRoot::CurrentUser, KEY_PATH, name, number, REG_VIEW_DEFAULT);
    };
    reg.SetString(RegRoot::CurrentUser, KEY_PATH, u"FilePath", settings.path.c_str(),
                  REG_VIEW_DEFAULT);
    dword(u"HostOption", static_cast<uint32_t>(settings.hostOption));
    dword(u"TypeOption", static_cast<uint32_t>(settings.fileTypeIndex) + 1);
    dword(u"DataOption", static_cast<uint32_t>(settings.dumpIndex) + 1);
    dword(u"DebugOption", static_cast<uint32_t>(settings.debugMask));
    dword(u"SelectedTags", settings.selectedTags);
    dword(u"ModernOption", settings.modern ? 1 : 0);
    dword(u"InflateOption", settings.inflate ? 1 : 0);
}

std::string takeSettingsProblem() {
    return takeSettingsProblem(userRegistryStore());
}

std::string takeSettingsProblem(RegistryStore& store) {
    return store.takeProblem();
}
