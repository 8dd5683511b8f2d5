// Session-key, one-pass, key and signature slots not decoded yet: they print nothing.
#include "engine/mapper.h"

// Each returns 0 and prints nothing, so dispatching callers see success.
int CLYNPGPMap::formatSignature(PacketRecord&) { return 0; }
int CLYNPGPMap::formatPubKeyEncSessionKey(PacketRecord&) { return 0; }
int CLYNPGPMap::formatSymKeyEncSessionKey(PacketRecord&) { return 0; }
int CLYNPGPMap::formatOnePassSignature(PacketRecord&) { return 0; }
int CLYNPGPMap::formatSecretKey(PacketRecord&) { return 0; }
int CLYNPGPMap::formatPublicKey(PacketRecord&) { return 0; }
// A result of 0 makes formatSymKeyEncSessionKey go on as if the specifier were valid.
int CLYNPGPMap::formatS2K(PacketRecord&) { return 0; }
int CLYNPGPMap::formatPublicKeyPart(PacketRecord&) { return 0; }
int CLYNPGPMap::formatPublicKeyV3(PacketRecord&) { return 0; }
int CLYNPGPMap::formatPublicKeyV4(PacketRecord&) { return 0; }
int CLYNPGPMap::formatSignatureV3(PacketRecord&) { return 0; }
int CLYNPGPMap::formatSignatureV4(PacketRecord&) { return 0; }
// A result of 0 lets formatSignatureV4 continue past each subpacket area.
int CLYNPGPMap::formatSubpackets(PacketRecord&) { return 0; }
void CLYNPGPMap::formatSignatureMpis(PacketRecord&) {}
