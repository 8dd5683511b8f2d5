/*
 * Turns one RunRequest into a map. It allocates the records, sets the option bits and the tag
 * selection, checks the path, and picks or detects the input type with its open mode and reader.
 * It then opens the file unless a stream was given, and calls mapMsg until the input or a message
 * ends. Every refusal before the loop returns NotStarted. storeSettings runs only after the open,
 * and newerFormatsSeen only after the close.
 */
#include "run/mapping_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "run/dump_data.h"
#include "run/run_records.h"

const char* const PATH_TOO_LONG_MESSAGE =
    "Path stored in Filename FIles is too Long It must be less than or equal to 260 characters";

const char* const NEWER_FORMATS_NOTICE =
    "the input holds newer OpenPGP formats (RFC 9580 or LibrePGP) that this map does not show; "
    "--modern maps them";

namespace {

// Characters of a UTF-8 path as the dialog's edit box counts them: UTF-16 units, so a
// character beyond U+FFFF counts as two.
size_t pathCharacters(const std::string& path) {
    // Counts every byte that is not a UTF-8 continuation byte, plus one more for a four-byte lead:
    // "é" (C3 A9) counts 1, and a character beyond U+FFFF (F0 and three continuations) counts 2.
    size_t n = 0;
    for (unsigned char c : path) {
        if ((c & 0xC0) != 0x80)
            ++n;
        if (c >= 0xF0)
            ++n;
    }
    return n;
}

struct FileTypeChoice {
    int32_t fileType;
    const char* mode;
    Reader reader;
};

FileTypeChoice choiceFor(int32_t fileType) {
    switch (fileType) {
    case B64:
        return {B64, "r", &CLYNPGPMap::get_B64};
    case C2X:
        return {C2X, "r", &CLYNPGPMap::get_C2X_record};
    default:
        return {BIN, "rb", &CLYNPGPMap::get_BIN};
    }
}

} // namespace

RunEnd runMapping(const RunRequest& request, OutputSink& resultsView, const RunHooks& hooks) {
    RunRecords records;
    if (!records.allocated()) {
        if (hooks.showMessage)
            hooks.showMessage("Not enough memory to map the file");
        return RunEnd::NotStarted;
    }
    PacketRecord& pr = records.packet;
    InputRecord& ir = records.input;

    if (hooks.applyColourScheme)
        hooks.applyColourScheme();
    CQORDumpData mapper(resultsView);

    if (request.debugIo)
        pr.options |= OPT_DEBUG_IO;
    if (request.debugHeaders)
        pr.options |= OPT_DEBUG_HEADERS;
    if (request.debugProcessing)
        pr.options |= OPT_DEBUG_PROCESSING;

    // Bit 24 of the request's set is the "multiple" mark; it is dropped here and reused as
    // TAG_ALL_SELECTED, which is set only when bits 0 to 16 are all on: a set of 0x1FFFF becomes
    // 0x101FFFF.
    pr.tagSelection = request.tagSet & TAG_SET_COPY_MASK;
    if ((request.tagSet & TAG_BITS_1_TO_19) == TAG_BITS_1_TO_19)
        pr.tagSelection |= TAG_ALL_SELECTED;

    // The byte check keeps memcpy's copy, terminator included, inside fileName's 1024 bytes.
    if (pathCharacters(request.path) > MAX_PATH_CHARS || request.path.size() >= FILE_NAME_SIZE) {
        if (hooks.showMessage)
            hooks.showMessage(PATH_TOO_LONG_MESSAGE);
        return RunEnd::NotStarted;
    }
    memcpy(ir.fileName, request.path.c_str(), request.path.size() + 1);
    ir.file = request.input;

    bool multiMessage = false;
    FileTypeChoice choice;
    // Only an explicit BASE64 choice lets the loop go on to further armored messages; a type found
    // by detection maps one message. Detection must both succeed and name one of the three known
    // types, or the run does not start.
    switch (request.fileTypeIndex) {
    case 1:
        choice = choiceFor(BIN);
        break;
    case 2:
        choice = choiceFor(B64);
        multiMessage = true;
        break;
    case 3:
        choice = choiceFor(C2X);
        break;
    default:
        if (mapper.dyn_filetype(pr, ir) != 0 ||
            (ir.fileType != BIN && ir.fileType != B64 && ir.fileType != C2X))
            return RunEnd::NotStarted;
        choice = choiceFor(ir.fileType);
        break;
    }
    ir.fileType = choice.fileType;
    ir.mode = choice.mode;
    ir.reader = choice.reader;

    if (request.dumpIndex == 1)
        pr.options |= OPT_DUMP_256;
    else if (request.dumpIndex == 2)
        pr.options |= OPT_DUMP_ALL;
    if (request.modern)
        pr.options |= OPT_MODERN;
    if (request.inflate)
        pr.options |= OPT_INFLATE;
    pr.hostFlags &= ~HOST_BIG_ENDIAN;

    mapper.print("Attempting to Open File %s\r\n", ir.fileName);
    if (pr.options & OPT_DEBUG_IO)
        mapper.print("Debug I/O mode: %s\n", ir.mode);

    // Type detection leaves open a stream that cannot be opened again from its start.
    if (ir.file == nullptr) {
        errno = 0;
        ir.file = fopen(ir.fileName, ir.mode);
        if (ir.file == nullptr) {
            int error = errno;
            mapper.report_open_error("vevoda:", error, static_cast<uint32_t>(error));
            return RunEnd::NotStarted;
        }
    }

    if (hooks.storeSettings)
        hooks.storeSettings();

    RunEnd end = RunEnd::Clean;
    // Each message starts from a cleared packet buffer, a fresh CRC-24 value and no frame flags.
    for (;;) {
        memset(pr.data, 0, PACKET_BUFFER_SIZE);
        ir.crc24 = CRC24_INIT;
        pr.frameFlags = 0;

        int rc = mapper.mapMsg(pr, ir);
        // An end of input or of message with rc 0 is a clean end. rc -1 at an end of message is
        // one too, once its status is reset to OK so that the next message's reads start from OK.
        if (rc == 0 && ir.status == IO_EOF)
            break;
        if (rc == 0 && ir.status == END_OF_MESSAGE) {
            if (multiMessage)
                continue;
            break;
        }
        if (rc == -1 && ir.status == END_OF_MESSAGE) {
            ir.status = OK;
            if (multiMessage)
                continue;
            break;
        }
        // Any other outcome is a MapError: rc -1 with IO_EOF prints only the rc line, rc 0 with
        // another status only the status line, and a nonzero rc with another status prints both.
        if (rc != 0)
            mapper.print("mapMsg returned rc=%d\n", rc);
        if (ir.status != IO_EOF || rc == 0)
            mapper.print("unexpected read termination: status is %s, not EOF\n",
                         statusName(ir.status));
        end = RunEnd::MapError;
        break;
    }

    mapper.print("closing file\n");
    // A stream handed in by the request is left open, as RunRequest promises; one opened here or
    // left by detection is closed.
    int closeRc = ir.file == request.input ? 0 : fclose(ir.file);
    ir.file = nullptr;
    if (closeRc != 0)
        mapper.print("close_rc %d\n", closeRc);
    memset(ir.buffer, 0, INPUT_BUFFER_SIZE);
    memset(ir.decoded, 0, DECODE_BUFFER_SIZE);
    memset(ir.p_b64_buf, 0, DECODE_BUFFER_SIZE);
    if ((pr.notices & NOTICE_NEWER_FORMATS) && hooks.newerFormatsSeen)
        hooks.newerFormatsSeen();
    return end;
}
