// The user's last choices, kept from one start of the program to the next: six values under
// the current user's key "SOFTWARE\LYN\VEVoda", and two opt-in options beside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/registry_store.h"
#include "run/tag_set.h"

// The dialog's option state as it is stored.
struct DialogSettings {
    std::u16string path;       // "FilePath": at most MAX_STORED_PATH characters are loaded
    int32_t fileTypeIndex = 1; // "TypeOption" - 1: 0 Dynamic, 1 Binary Data, 2 BASE64, 3 Hex
    int32_t dumpIndex = 0;     // "DataOption" - 1: 0 first 2048, 1 first 256, 2 all
    int32_t debugMask = 3;     // "DebugOption": 1 PGP Headers, 2 Processing, 4 I/O
    int32_t hostOption = 1;    // "HostOption": 0 to 3, shown by no control, stored back
    uint32_t selectedTags = tagBoxBit(13); // "SelectedTags": the selected-tag set
    bool modern = false;                   // "ModernOption": 1 maps the newer formats (RFC 9580)
    bool inflate = false;                  // "InflateOption": 1 maps the packets in compressed data
};

constexpr size_t MAX_STORED_PATH = 259; // characters, without the terminating NUL

// Reads the six values and the two options; a missing key, a missing or mistyped value gives that
// value's default, and the defaults are those of a default-constructed DialogSettings. Never fails.
DialogSettings loadSettings();
DialogSettings loadSettings(RegistryStore& store);

// Writes the six values and the two options, each on its own; a failed write is ignored and does
// not stop the others.
void storeSettings(const DialogSettings& settings);
void storeSettings(const DialogSettings& settings, RegistryStore& store);

// Why the stored settings cannot be saved (their file is damaged or read-only, say), as a
// sentence for the user; given once per process, empty when there is nothing to tell. The
// settings that could be read are still loaded, and stores go on failing quietly.
std::string takeSettingsProblem();
std::string takeSettingsProblem(RegistryStore& store);
