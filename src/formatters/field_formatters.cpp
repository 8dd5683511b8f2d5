// Field formatters shared by the packet formatters: the error report, times and periods, key
// IDs and MPI lengths.
#include "engine/mapper.h"

namespace {

const char* const MONTH_NAMES[12] = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};
const uint32_t MONTH_DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// 1 January 1970, day 0, was a Thursday.
const char* const WEEKDAY_NAMES[7] = {"Thursday", "Friday",  "Saturday", "Sunday",
                                      "Monday",   "Tuesday", "Wednesday"};

constexpr uint32_t SECONDS_PER_DAY = 86400;
constexpr uint32_t DAYS_PER_CYCLE = 1461; // four years: 365, 365, 366, 365 days

} // namespace

void CLYNPGPMap::packetTitle(PacketRecord& pr, int tag, const char* name, const char* note) {
    print("Tag(%d): %s\n", tag, name);
    if (note != nullptr)
        print("%s", note);
    if (tagInSet(pr.tagSelection, tag))
        dumpData(pr, pr.data, pr.size);
}

void CLYNPGPMap::formatVersion(PacketRecord& pr, uint64_t at) {
    pr.version = octetAt(pr, at);
    print("Version %d Format\n", pr.version);
}

int CLYNPGPMap::ErrMsgRet(int rc, const char* text) {
    print("ErrMsgRet: called with rc=%d\n", rc);
    print("ErrMsgRet: %s\n", text);
    return rc;
}

// Unix seconds as a date in UTC. The calendar is counted in four-year cycles from 1970 whose
// third year is a leap year; there is no century rule, so 2100 has a 29 February. The count is
// unsigned, so values with the top bit set run on to 2106.
void CLYNPGPMap::formatTimestamp(PacketRecord& pr) {
    uint32_t t = pr.timestamp;
    uint32_t days = t / SECONDS_PER_DAY;
    uint32_t secondsOfDay = t % SECONDS_PER_DAY;

    uint32_t cycles = days / DAYS_PER_CYCLE;
    uint32_t year = 1970 + 4 * cycles;
    uint32_t d = days - DAYS_PER_CYCLE * cycles + 1; // day of the cycle, 1 to 1461
    bool leap = false;
    if (d > 365) {
        d -= 365;
        ++year;
        if (d > 365) {
            d -= 365;
            ++year;
            if (d <= 366) {
                leap = true;
            } else {
                d -= 366;
                ++year;
            }
        }
    }

    unsigned month = 0;
    for (;;) {
        uint32_t length = MONTH_DAYS[month] + (leap && month == 1 ? 1 : 0);
        if (length >= d || month == 11)
            break;
        d -= length;
        ++month;
    }

    print("Timestamp % 2d %s %d %s %02d:%02d:%02d\n", static_cast<int>(d), MONTH_NAMES[month],
          static_cast<int>(year), WEEKDAY_NAMES[days % 7], static_cast<int>(secondsOfDay / 3600),
          static_cast<int>(secondsOfDay % 3600 / 60), static_cast<int>(secondsOfDay % 60));
}

// The period, then the moment it ends counted from the base the caller left in `timestamp`;
// the sum wraps in 32 bits. `timestamp` keeps the end moment.
void CLYNPGPMap::formatExpiration(PacketRecord& pr) {
    uint32_t p = pr.period;
    if (p == 0) {
        print("Expiration time is 0, does not expire\n");
        return;
    }
    print("Expiration period %u days %02d:%02d:%02d\n", p / SECONDS_PER_DAY,
          static_cast<int>(p % SECONDS_PER_DAY / 3600), static_cast<int>(p % 3600 / 60),
          static_cast<int>(p % 60));
    pr.timestamp += p;
    formatTimestamp(pr);
}

// The 8 octets in packet order, then the low-order half again as the short ID.
void CLYNPGPMap::formatKeyId(PacketRecord& pr) {
    char hex[17];
    hexDigits(pr.keyId, 8, hex);
    hex[16] = '\0';
    print("Key-ID: 0x%s (0x%s)\n", hex, hex + 8);
}

void CLYNPGPMap::endCheck(const PacketRecord& pr) {
    if (pr.index == pr.size)
        print("end-of-packet\n");
    else
        print("overflow/underflow: packet length %zu, current index %zu\n", size_t{pr.size},
              size_t{pr.index});
}

// The bit count of the MPI at `index`; `index` stays where it is.
void CLYNPGPMap::readMpiLength(PacketRecord& pr) {
    pr.mpiBits = uintAt(pr, pr.index, 2);
    pr.mpiBytes = (pr.mpiBits + 7) / 8;
    pr.mpiTotal = pr.mpiBytes + 2;
}

// The highest set bit of the first value octet must be the one the bit count names.
void CLYNPGPMap::checkMpiLeftmostByte(uint32_t bits, uint8_t leftmost) {
    if (bits == 0)
        return;
    unsigned shift = (bits - 1) % 8;
    if ((leftmost >> shift) != 1)
        print("Warning: MPI not formed correctly, leftmost byte 0x%02hhX\n", leftmost);
}
