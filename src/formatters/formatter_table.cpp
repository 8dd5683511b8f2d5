// The one place where tags meet formatters. Each entry names a virtual slot, so a class that
// overrides a formatter is dispatched to its own version.
#include "engine/mapper.h"

const Formatter formatterTable[20] = {
    &CLYNPGPMap::formatReservedTag0,        // 0
    &CLYNPGPMap::formatPubKeyEncSessionKey, // 1
    &CLYNPGPMap::formatSignature,           // 2
    &CLYNPGPMap::formatSymKeyEncSessionKey, // 3
    &CLYNPGPMap::formatOnePassSignature,    // 4
    &CLYNPGPMap::formatSecretKey,           // 5
    &CLYNPGPMap::formatPublicKey,           // 6
    &CLYNPGPMap::formatSecretKey,           // 7
    &CLYNPGPMap::formatCompressedData,      // 8
    &CLYNPGPMap::formatSymEncryptedData,    // 9
    &CLYNPGPMap::formatMarker,              // 10
    &CLYNPGPMap::formatLiteralData,         // 11
    &CLYNPGPMap::formatTrust,               // 12
    &CLYNPGPMap::formatUserId,              // 13
    &CLYNPGPMap::formatPublicKey,           // 14
    &CLYNPGPMap::formatNoFormatter,         // 15
    &CLYNPGPMap::formatNoFormatter,         // 16
    &CLYNPGPMap::formatUserAttribute,       // 17
    &CLYNPGPMap::formatSymEncIntegrityData, // 18
    &CLYNPGPMap::formatModDetectionCode,    // 19
};
