// Readers not built yet: they refuse to deliver.
#include "engine/mapper.h"

// Sets IO_DATA_ERROR before failing, so a caller that checks ir.status sees a data error and not a
// plain end of input.
int CLYNPGPMap::get_B64(PacketRecord&, InputRecord& ir, uint8_t*, size_t, size_t*) {
    ir.status = IO_DATA_ERROR;
    return -1;
}
int CLYNPGPMap::get_B64_chunk(PacketRecord&, InputRecord& ir) {
    ir.status = IO_DATA_ERROR;
    return -1;
}
// The count is zeroed, so a caller sees no decoded octets.
int CLYNPGPMap::get_B64_decode(const char*, size_t, uint8_t*, uint32_t* count) {
    *count = 0;
    return -1;
}
// Leaves the record untouched.
void CLYNPGPMap::update_crc24(InputRecord&) {}
int CLYNPGPMap::get_C2X_record(PacketRecord&, InputRecord& ir, uint8_t*, size_t, size_t*) {
    ir.status = IO_DATA_ERROR;
    return -1;
}
// Every character counts as invalid.
int CLYNPGPMap::do_C2X_x2c(char) { return -1; }
// Every input is taken as binary packets, and the file is never opened or read.
int CLYNPGPMap::dyn_filetype(PacketRecord&, InputRecord& ir) {
    ir.fileType = BIN;
    return 0;
}
