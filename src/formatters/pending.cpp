// Formatter slots whose packets are not decoded yet: they exist and print nothing.
#include "engine/mapper.h"

// Each packet formatter here ignores its record and returns 0, so callers treat the packet as
// formatted without error.
int CLYNPGPMap::formatCompressedData(PacketRecord&) { return 0; }
int CLYNPGPMap::formatSymEncryptedData(PacketRecord&) { return 0; }
int CLYNPGPMap::formatMarker(PacketRecord&) { return 0; }
int CLYNPGPMap::formatLiteralData(PacketRecord&) { return 0; }
int CLYNPGPMap::formatTrust(PacketRecord&) { return 0; }
int CLYNPGPMap::formatUserId(PacketRecord&) { return 0; }
int CLYNPGPMap::formatUserAttribute(PacketRecord&) { return 0; }
int CLYNPGPMap::formatSymEncIntegrityData(PacketRecord&) { return 0; }
int CLYNPGPMap::formatModDetectionCode(PacketRecord&) { return 0; }

// Returns rc unchanged and shows nothing, so a return of ErrMsgRet(1, ...) still yields 1 to the
// caller.
int CLYNPGPMap::ErrMsgRet(int rc, const char*) { return rc; }
// The field formatters and MPI helpers print nothing and leave the record as it is.
void CLYNPGPMap::formatTimestamp(PacketRecord&) {}
void CLYNPGPMap::formatExpiration(PacketRecord&) {}
void CLYNPGPMap::formatKeyId(PacketRecord&) {}
void CLYNPGPMap::formatPublicAlgorithm(PacketRecord&) {}
void CLYNPGPMap::formatSymmetricAlgorithm(PacketRecord&) {}
void CLYNPGPMap::formatHashAlgorithm(PacketRecord&) {}
void CLYNPGPMap::formatCompressAlgorithm(PacketRecord&) {}
void CLYNPGPMap::formatSignatureType(PacketRecord&) {}
void CLYNPGPMap::formatSubpacketType(PacketRecord&) {}
void CLYNPGPMap::readMpiLength(PacketRecord&) {}
// No check is made of the leftmost octet against the bit count.
void CLYNPGPMap::checkMpiLeftmostByte(uint32_t, uint8_t) {}
