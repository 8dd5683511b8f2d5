// Block and line reading of the input file, and the report of a failed open.
#include <cstring>

#include "engine/mapper.h"
#include "input/stream_reads.h"

// Reads one block of up to READ_BLOCK_SIZE octets into ir.buffer. It returns 0 with *count set
// when any octet arrives; otherwise it returns -1 with ir.status saying why and leaves *count
// untouched.
int CLYNPGPMap::do_read(PacketRecord& pr, InputRecord& ir, size_t* count) {
    const bool debug = pr.options & OPT_DEBUG_IO;
    ++ir.requests;
    if (debug)
        print("%s read request %u\n", "do_read:", ir.requests);
    size_t n = readBlock(ir, ir.buffer, READ_BLOCK_SIZE);
    if (n > 0) {
        if (debug)
            print("%s read %zu bytes\n", "do_read:", n);
        *count = n;
        return 0;
    }
    // A read of zero octets is classed by the stream's flags. Error is tested before end, so a
    // stream with both flags set reports IO_ERROR.
    ir.status = readEndStatus(ir.file, "do_read:", debug);
    // Nothing was read but neither flag is set. That is still a failure, so a -1 return never
    // leaves the status OK.
    if (ir.status == OK) {
        print("%s *** unknown read error, number byte read is %zu\n", "do_read:", n);
        ir.status = IO_ERROR;
    }
    return -1;
}

// Gives IO_ERROR, IO_EOF or OK from the stream's flags. The end case prints nothing unless showEof
// is set.
int32_t CLYNPGPMap::readEndStatus(FILE* file, const char* who, bool showEof) {
    if (ferror(file)) {
        print("%s *** read error ***\n", who);
        return IO_ERROR;
    }
    if (feof(file)) {
        if (showEof)
            print("%s *** read EOF ***\n", who);
        return IO_EOF;
    }
    return OK;
}

int CLYNPGPMap::do_gets(PacketRecord& pr, InputRecord& ir, size_t* count) {
    const bool debug = pr.options & OPT_DEBUG_IO;
    char* line = reinterpret_cast<char*>(ir.buffer);
    ++ir.requests;
    if (debug)
        print("debug(%s): read request %u\n", "do_gets:", ir.requests);

    if (readLine(ir, line, static_cast<int>(READ_BLOCK_SIZE)) == nullptr) {
        *count = 0;
        ir.status = readEndStatus(ir.file, "do_gets:", debug);
        if (ir.status == OK) {
            print("%s *** unknown read error, There were no bytes read\n", "do_gets:");
            ir.status = IO_ERROR;
        }
        return -1;
    }

    size_t len = strlen(line);
    if (debug)
        print("debug(%s): strlen %zu \n", "do_gets:", len);
    // An empty line returns 0 with a count of 0. get_B64_chunk reports such a line as null and
    // asks for another.
    if (len == 0) {
        *count = 0;
        return 0;
    }

    // Drops the new-line and then one carriage return before it, so "AB\r\n" gives a count of 2.
    if (line[len - 1] == '\n') {
        line[--len] = '\0';
        if (len > 0 && line[len - 1] == '\r')
            line[--len] = '\0';
        *count = len;
    } else {
        // No new-line at the end: the line did not fit, or it is the file's last line.
        char probe[100] = {};
        // If a further read succeeds, the line was longer than the buffer and is rejected. Only a
        // true end of file accepts an unterminated last line.
        if (readLine(ir, probe, sizeof probe) != nullptr) {
            print("%s overflow - new-line not last character, more data available\n", "do_gets:");
            ir.status = IO_DATA_ERROR;
            return -1;
        }
        if (!feof(ir.file)) {
            print("%s overflow - new-line not last character, no more data but not EOF\n",
                  "do_gets:");
            ir.status = IO_DATA_ERROR;
            return -1;
        }
        *count = len;
        if (debug) {
            print("%s file did not terminate with new-line character\n", "do_gets:");
            print("%s read %zu bytes\n", "do_gets:", *count);
            print("%s\n", line);
        }
    }
    if (debug) {
        print("debug(%s): read %zu bytes\n", "do_gets:", *count);
        print("debug(%s): %s\n", "do_gets:", line);
    }
    return 0;
}

void CLYNPGPMap::report_open_error(const char* prefix, int error, uint32_t reason) {
    // An error value of 2 is reported only as a missing file, without the reason code. Other
    // values print both codes, and then the low 16 bits of reason may add a hint.
    if (error == 2) {
        print("%s file does not exist\n", prefix);
        return;
    }
    print("%s unable to open file, errno=%d errnojr=0x%08X\n", prefix, error, reason);
    switch (reason & 0xFFFF) {
    case 0x0403:
        print("make sure file is not allocated in MVS\n");
        break;
    case 0x0641:
        print("file does not exist\n");
        break;
    default:
        break;
    }
}
