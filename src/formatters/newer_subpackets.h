// Signature subpackets of the newer formats (OPT_MODERN), field by field.
#pragma once

#include <cstdint>

#include "engine/mapper.h"

// Subpackets 33 to 39: the n data octets at `at` of the subpacket whose type is in
// `subpacketType`. False when the type is not one of them or its data does not fit its layout,
// so that the caller shows it as any other subpacket.
bool interpretNewerSubpacket(CLYNPGPMap& m, PacketRecord& pr, uint64_t at, uint32_t n);

// The key flags of the second octet and the feature bits that the newer formats name.
void printNewerKeyFlags(CLYNPGPMap& m, const PacketRecord& pr, uint64_t at, uint32_t n);
void printNewerFeatures(CLYNPGPMap& m, uint8_t features);
