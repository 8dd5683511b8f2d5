// The string-to-key specifier shared by the symmetric session key and the secret keys.
#include "engine/mapper.h"

namespace {

constexpr uint8_t S2K_SIMPLE = 0;
constexpr uint8_t S2K_SALTED = 1;
constexpr uint8_t S2K_ITERATED_SALTED = 3;
constexpr uint8_t S2K_ARGON2 = 4;
constexpr uint32_t ARGON2_SALT_OCTETS = 16;
constexpr uint32_t ARGON2_LARGEST_EXPONENT = 31;

} // namespace

// Leaves `index` after the specifier, or after the type octet of an unknown type (result 1).
int CLYNPGPMap::formatS2K(PacketRecord& pr) {
    uint8_t type = octetAt(pr, pr.index);
    pr.index += 1;
    if (type == S2K_SIMPLE)
        print("Simple S2K\n");
    else if (type == S2K_SALTED)
        print("Salted S2K\n");
    else if (type == S2K_ITERATED_SALTED)
        print("Iterated and Salted S2K\n");
    else if (type == S2K_ARGON2 && (pr.options & OPT_MODERN))
        return formatArgon2(pr);
    else {
        if (type == S2K_ARGON2)
            noteNewerFormat(pr);
        print("Unknown S2K 0x%02hhX\n", type);
        return 1;
    }

    pr.hashAlgorithm = octetAt(pr, pr.index);
    formatHashAlgorithm(pr);
    pr.index += 1;
    if (type == S2K_SIMPLE)
        return 0;

    uint8_t salt[8];
    for (unsigned i = 0; i < 8; ++i)
        salt[i] = octetAt(pr, pr.index + i);
    print("Salt is '%02hhX%02hhX%02hhX%02hhX%02hhX%02hhX%02hhX%02hhX'\n", salt[0], salt[1], salt[2],
          salt[3], salt[4], salt[5], salt[6], salt[7]);
    pr.index += 8;
    if (type == S2K_SALTED)
        return 0;

    // The coded count: 16 + the low four bits, shifted left by the high four bits + 6.
    uint8_t coded = octetAt(pr, pr.index);
    int count = (16 + (coded & 0x0F)) << ((coded >> 4) + 6);
    print("Count: 0x%02X %d (byte count)\n", coded, count);
    pr.index += 1;
    return 0;
}

// Argon2 (OPT_MODERN): a 16-octet salt, the passes, the parallelism and the memory as an exponent
// of 2 KiB. An exponent beyond 31 is refused (result 1) after its line.
int CLYNPGPMap::formatArgon2(PacketRecord& pr) {
    print("Argon2 S2K\n");
    char salt[2 * ARGON2_SALT_OCTETS + 1];
    hexOctets(pr, pr.index, ARGON2_SALT_OCTETS, salt);
    print("Salt is '%s'\n", salt);
    pr.index += ARGON2_SALT_OCTETS;
    print("Passes: %u\n", unsigned{octetAt(pr, pr.index)});
    print("Parallelism: %u\n", unsigned{octetAt(pr, pr.index + 1)});
    uint32_t exponent = octetAt(pr, pr.index + 2);
    pr.index += 3;
    if (exponent > ARGON2_LARGEST_EXPONENT) {
        print("Memory: exponent %u, more than %u\n", exponent, ARGON2_LARGEST_EXPONENT);
        return 1;
    }
    print("Memory: exponent %u, %llu KiB\n", exponent, 1ULL << exponent);
    return 0;
}
