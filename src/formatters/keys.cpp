// Formatters of the key packets: public keys and subkeys (tags 6, 14), secret keys and subkeys
// (tags 5, 7), and the public-key part they share. Secret MPIs are walked only for version 3
// RSA keys; the others are named, not mapped. With the newer formats on (OPT_MODERN), the
// elliptic-curve and fixed-size algorithms are walked too, every key shows its fingerprint and
// key ID, and the secret values of unprotected keys are mapped.
#include "engine/mapper.h"
#include "formatters/algorithms.h"
#include "formatters/mpi_formats.h"

namespace {

constexpr uint32_t USAGE_NOT_ENCRYPTED = 0;
constexpr uint32_t USAGE_S2K_SHA1 = 254;
constexpr uint32_t USAGE_S2K_CHECKSUM = 255;

bool modern(const PacketRecord& pr) {
    return pr.options & OPT_MODERN;
}

// Whether the key's version and algorithm have a fingerprint this map computes.
bool hasFingerprint(const PacketRecord& pr) {
    if (pr.version == 2 || pr.version == 3)
        return isRsa(pr.pubAlgorithm);
    return pr.version >= 4 && pr.version <= 6;
}

} // namespace

int CLYNPGPMap::formatPublicKey(PacketRecord& pr) {
    pr.keyCreated = 0;
    packetTitle(pr, pr.tag, pr.tag == 6 ? "Public Key Packet" : "Public Sub-key Packet");

    pr.index = 0;
    if (formatPublicKeyPart(pr) != 0)
        ErrMsgRet(1, "error formatting public key");

    // The whole body of a public key is its public part.
    if (modern(pr) && hasFingerprint(pr))
        formatKeyFingerprint(pr, 0, pr.length);
    endCheck(pr);
    return 0;
}

int CLYNPGPMap::formatPublicKeyPart(PacketRecord& pr) {
    formatVersion(pr, pr.index);
    if (pr.version == 2 || pr.version == 3)
        return formatPublicKeyV3(pr);
    if (pr.version == 4)
        return formatPublicKeyV4(pr);
    if ((pr.version == 5 || pr.version == 6) && modern(pr))
        return formatPublicKeyV6(pr);
    if (pr.version == 5 || pr.version == 6)
        noteNewerFormat(pr);
    return ErrMsgRet(1, "*** Warning: version error");
}

// Versions 2 and 3: creation time, validity in days, algorithm, and RSA's two MPIs. The
// creation time is not kept for key-expiration subpackets.
int CLYNPGPMap::formatPublicKeyV3(PacketRecord& pr) {
    pr.index += 1;
    pr.timestamp = uintAt(pr, pr.index, 4);
    formatTimestamp(pr);
    pr.index += 4;
    uint32_t days = uintAt(pr, pr.index, 2);
    if (days == 0)
        print("does not expire\n");
    else
        print("expires in %d days from creation date\n", days);
    pr.index += 2;
    pr.pubAlgorithm = octetAt(pr, pr.index);
    formatPublicAlgorithm(pr);
    pr.index += 1;

    if (!isRsa(pr.pubAlgorithm)) {
        print("Unknown algorithm, cannot compute MPIs\n");
        return -1;
    }
    mpiLine<MPI_FMT_RSA_MODULUS>(pr);
    mpiLine<MPI_FMT_RSA_EXPONENT>(pr);
    return 0;
}

// Version 4: creation time (kept in keyCreated), algorithm, and the MPIs of RSA, Elgamal or DSA.
int CLYNPGPMap::formatPublicKeyV4(PacketRecord& pr) {
    pr.index += 1;
    pr.timestamp = uintAt(pr, pr.index, 4);
    pr.keyCreated = pr.timestamp;
    formatTimestamp(pr);
    pr.index += 4;
    pr.pubAlgorithm = octetAt(pr, pr.index);
    formatPublicAlgorithm(pr);
    pr.index += 1;
    // Versions 5 and 6 (OPT_MODERN) put the four-octet length of the key material here.
    if (pr.version != 4 && !formatKeyMaterialLength(pr))
        return -1;

    if (isRsa(pr.pubAlgorithm)) {
        mpiLine<MPI_FMT_RSA_MODULUS>(pr);
        mpiLine<MPI_FMT_RSA_EXPONENT>(pr);
        return 0;
    }
    if (isElgamal(pr.pubAlgorithm) || isDsa(pr.pubAlgorithm)) {
        mpiLine<MPI_FMT_PRIME>(pr);
        if (isDsa(pr.pubAlgorithm))
            mpiLine<MPI_FMT_GROUP_ORDER, uint32_t>(pr);
        mpiLine<MPI_FMT_GROUP_GENERATOR>(pr);
        mpiLine<MPI_FMT_PUBLIC_VALUE>(pr);
        return 0;
    }
    if (modern(pr) && isNewerPublicAlgorithm(pr.pubAlgorithm))
        return formatNewerKeyMaterial(pr);
    print("Unknown algorithm, cannot compute MPIs\n");
    return -1;
}

int CLYNPGPMap::formatSecretKey(PacketRecord& pr) {
    pr.keyCreated = 0;
    packetTitle(pr, pr.tag, pr.tag == 5 ? "Secret Key Packet" : "Secret Sub-key Packet");

    pr.index = 0;
    print("Part 1: Public Key\n");
    const bool walked = formatPublicKeyPart(pr) == 0;
    if (!walked)
        ErrMsgRet(1, "error formatting public key portion");
    if (modern(pr) && pr.version >= 2 && pr.version <= 6) {
        if (walked && hasFingerprint(pr))
            formatKeyFingerprint(pr, 0, pr.index);
        else
            print("Fingerprint not computed: the public key part could not be walked\n");
    }

    // Part 2 starts wherever the public part stopped, even after a failure.
    print("Part 2: Secret Key - start at +%zu\n", size_t{pr.index});
    uint32_t usage = octetAt(pr, pr.index);
    print("Secret Key string-to-key usage: %u\n", usage);
    pr.index += 1;

    if (modern(pr) && (pr.version == 5 || pr.version == 6)) {
        formatSecretPartV6(pr, usage, walked);
        return 0;
    }
    if (usage == USAGE_NOT_ENCRYPTED && modern(pr)) {
        print("Secret Key not encrypted\n");
        if (walked)
            formatPlainSecretMaterial(pr);
        else
            print("Unknown algorithm, cannot compute MPIs\n");
        endCheck(pr);
        return 0;
    }
    if (usage == USAGE_NOT_ENCRYPTED) {
        print("Secret Key not encrypted\n");
        print("Unencrypted MPIs follow (not mapped)\n");
        print("Unencrypted 2-byte checksum (not mapped)\n");
        print("end-of-packet\n");
        return 0;
    }

    if (usage == USAGE_S2K_SHA1 || usage == USAGE_S2K_CHECKSUM) {
        print("S2K specifier present");
        if (usage == USAGE_S2K_SHA1)
            print(" (RFC4880)");
        print("\n");
        pr.symAlgorithm = octetAt(pr, pr.index);
        formatSymmetricAlgorithm(pr);
        pr.index += 1;
        if (formatS2K(pr) != 0)
            ErrMsgRet(1, "S2k error");
    } else {
        formatUsageAsCipher(pr, usage);
    }

    print("The IV follows, length equal to cipher's block size %zu\n", size_t{pr.blockSize});
    if (pr.blockSize > 0) {
        for (uint32_t i = 0; i < pr.blockSize; ++i)
            print("%02hhX", octetAt(pr, pr.index + i));
        print("\n");
        pr.index += pr.blockSize;
    }

    if (pr.version == 3) {
        // Version 3 keys encrypt only the MPI values, so their lengths can be walked.
        print("MPIs - scalar lengths not encrypted, data portion is encrypted\n");
        if (isRsa(pr.pubAlgorithm)) {
            mpiLine<MPI_FMT_SECRET_D>(pr);
            mpiLine<MPI_FMT_SECRET_P>(pr);
            mpiLine<MPI_FMT_SECRET_Q>(pr);
            mpiLine<MPI_FMT_SECRET_U>(pr);
            print("checksum %02hhX%02hhX\n", octetAt(pr, pr.index), octetAt(pr, pr.index + 1));
            pr.index += 2;
        } else {
            print("expecting RSA algorithm\n");
        }
    } else {
        print("MPIs are encrypted (not mapped)\n");
        if (usage == USAGE_S2K_SHA1)
            print("20-byte SHA-1 hash is encrypted (not mapped)\n");
        else
            print("2-byte checksum is encrypted (not mapped)\n");
    }

    // No comparison with the held size: the encrypted part cannot be walked.
    print("end-of-packet\n");
    return 0;
}

// Any other S2K usage octet is itself the symmetric algorithm, with a simple MD5 S2K implied.
void CLYNPGPMap::formatUsageAsCipher(PacketRecord& pr, uint32_t usage) {
    print("Secret Key symmetrically encrypted\n");
    print("(use Simple S2K algorithm using MD5 hash)\n");
    print("(should not be generated, deprecated)\n");
    pr.symAlgorithm = usage;
    formatSymmetricAlgorithm(pr);
}
