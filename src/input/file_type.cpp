// dyn_filetype: tells ASCII armor from binary packets by the first 256 bytes of the file.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/mapper.h"
#include "input/stream_reads.h"

namespace {

const char* const DETECT = "dyn_filetype:";
const char BEGIN_TEXT[] = "-----BEGIN PGP";
constexpr size_t SAMPLE_SIZE = DETECT_SAMPLE_SIZE;

// Whether the begin text lies wholly within the first n bytes, before any NUL byte.
bool holdsBeginText(const char* sample, size_t n) {
    const char* end = std::find(sample, sample + n, '\0');
    const char* textEnd = BEGIN_TEXT + sizeof BEGIN_TEXT - 1;
    return std::search(sample, end, BEGIN_TEXT, textEnd) != end;
}

} // namespace

int CLYNPGPMap::dyn_filetype(PacketRecord& pr, InputRecord& ir) {
    const bool debug = pr.options & OPT_DEBUG_IO;
    if (debug) {
        print("debug(%s):  attempting to dynamically determine file type\n", DETECT);
        print("debug(%s): opening: %s\n", DETECT, ir.fileName);
    }
    // A stream the front end opened (standard input) is read where it stands and never closed.
    const bool given = ir.file != nullptr;
    FILE* file = ir.file;
    if (!given) {
        errno = 0;
        file = fopen(ir.fileName, "rb");
        if (file == nullptr) {
            report_open_error(DETECT, errno, 0);
            return 4;
        }
    }

    char sample[SAMPLE_SIZE] = {};
    size_t n = fread(sample, 1, SAMPLE_SIZE, file);
    int result;
    if (n > 0) {
        if (debug)
            print("debug(%s) read %zu bytes\n", DETECT, n);
        if (holdsBeginText(sample, n)) {
            if (debug)
                print("debug(%s) setting B64\n", DETECT);
            ir.fileType = B64;
        } else {
            if (debug)
                print("debug(%s) setting BIN\n", DETECT);
            ir.fileType = BIN;
        }
        result = 0;
    } else {
        if (readEndStatus(file, DETECT, true) == OK)
            print("%s *** unknown read error, number byte read is %zu\n", DETECT, n);
        result = -1;
    }

    // A stream that cannot go back to its start (a pipe, a FIFO) stays open for the run, and
    // the sample is held so that the readers deliver it first.
    if (result == 0 && (given || fseek(file, 0, SEEK_SET) != 0)) {
        holdOctets(ir, sample, n);
        ir.file = file;
        return 0;
    }
    if (given)
        return result;
    int closeRc = fclose(file);
    if (closeRc != 0)
        print("close (dynamic file type) rc %d\n", closeRc);
    return result;
}
