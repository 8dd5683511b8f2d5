// Tag 0 and the tags without a formatter: one line, and a dump only when every tag is selected.
#include "engine/mapper.h"

int CLYNPGPMap::formatReservedTag0(PacketRecord& pr) {
    print("Tag(%d): Reserved Tag Number 0\n", pr.tag);
    if (pr.tagSelection & TAG_ALL_SELECTED)
        dumpData(pr, pr.data, pr.size);
    return 0;
}

// Tags 20 (LibrePGP's OCB encrypted data) and 21 (padding) are what the newer formats map.
int CLYNPGPMap::formatNoFormatter(PacketRecord& pr) {
    if (pr.tag == 20 && (pr.options & OPT_MODERN))
        return formatOcbEncryptedData(pr);
    if (pr.tag == 21 && (pr.options & OPT_MODERN))
        return formatPadding(pr);
    print("Tag(%d): No assigned formatter\n", pr.tag);
    if (pr.tag == 20 || pr.tag == 21)
        noteNewerFormat(pr);
    if (pr.tagSelection & TAG_ALL_SELECTED)
        dumpData(pr, pr.data, pr.size);
    return 0;
}
