// Key material of the newer formats (OPT_MODERN): elliptic-curve keys (algorithms 18, 19, 22)
// with their curve OID, point and KDF parameters; the fixed-size keys of algorithms 25 to 28;
// the secret values of unprotected keys; and the fingerprint and key ID of every key packet.
#include "engine/mapper.h"
#include "formatters/algorithms.h"
#include "formatters/curve_oids.h"
#include "formatters/fingerprint.h"
#include "formatters/mpi_formats.h"

namespace {

constexpr uint32_t OID_LENGTH_RESERVED_LOW = 0;
constexpr uint32_t OID_LENGTH_RESERVED_HIGH = 255;

// The octets of the fixed-size public keys and secret keys of algorithms 25 to 28.
uint32_t fixedKeyOctets(uint32_t algorithm) {
    switch (algorithm) {
    case 25: // X25519
    case 27: // Ed25519
        return 32;
    case 26: // X448
        return 56;
    case 28: // Ed448
        return 57;
    default:
        return 0;
    }
}

const char* pointPrefixName(uint8_t prefix) {
    switch (prefix) {
    case 0x04:
        return "uncompressed";
    case 0x40:
        return "native";
    default:
        return "Unknown";
    }
}

} // namespace

// The curve OID: its length octet, its octets, then its dotted form and the curve's name. The
// lengths 0 and 255 are reserved: nothing after them can be walked.
bool CLYNPGPMap::formatCurveOid(PacketRecord& pr) {
    uint32_t length = octetAt(pr, pr.index);
    if (length == OID_LENGTH_RESERVED_LOW || length == OID_LENGTH_RESERVED_HIGH) {
        print("Curve OID length %u at +%zu: reserved\n", length, size_t{pr.index});
        pr.index += 1;
        return false;
    }
    char hex[2 * 254 + 1];
    size_t held = hexOctets(pr, pr.index + 1, length, hex);
    print("Curve OID length %u at +%zu: %s\n", length, size_t{pr.index}, hex);
    // Only a whole OID is named; one cut short by the packet's end shows its held octets.
    if (held == length) {
        const uint8_t* oid = pr.data + pr.index + 1;
        const CurveOid* curve = findCurve(oid, length);
        if (curve != nullptr) {
            print("Curve(%s): %s\n", curve->dotted, curve->name);
        } else {
            char dotted[DOTTED_OID_SIZE];
            print("Curve(%s): Unknown\n", dottedOid(oid, length, dotted, sizeof dotted));
        }
    }
    pr.index += 1 + length;
    return true;
}

// The point as an MPI line (a key's public point, or the ephemeral point of a session key), then
// its first value octet (the point's format) when it is held.
void CLYNPGPMap::formatEcPoint(PacketRecord& pr, bool ephemeral) {
    const uint64_t valueAt = uint64_t{pr.index} + 2;
    if (ephemeral)
        mpiLine<MPI_FMT_EPHEMERAL_POINT>(pr);
    else
        mpiLine<MPI_FMT_EC_POINT>(pr);
    if (pr.mpiBytes > 0 && heldFrom(pr, valueAt, 1) == 1) {
        uint8_t prefix = octetAt(pr, valueAt);
        print("Point prefix(0x%02X): %s\n", prefix, pointPrefixName(prefix));
    }
}

// ECDH's KDF parameters: a length octet, a reserved octet (1), the KDF's hash and the key-wrap
// cipher. The walk moves on by the length the packet gives.
void CLYNPGPMap::formatKdfParameters(PacketRecord& pr) {
    uint32_t length = octetAt(pr, pr.index);
    print("KDF parameters length %u at +%zu\n", length, size_t{pr.index});
    if (length >= 1)
        print("KDF reserved octet 0x%02X\n", octetAt(pr, pr.index + 1));
    if (length >= 2) {
        pr.hashAlgorithm = octetAt(pr, pr.index + 2);
        print("KDF ");
        formatHashAlgorithm(pr);
    }
    if (length >= 3) {
        pr.symAlgorithm = octetAt(pr, pr.index + 3);
        print("KDF key-wrap ");
        formatSymmetricAlgorithm(pr);
    }
    pr.index += 1 + length;
}

void CLYNPGPMap::formatFixedField(PacketRecord& pr, const char* label, uint32_t n) {
    print("(fixed) %s %u octets  at +%zu\n", label, n, size_t{pr.index});
    pr.index += n;
}

// Public key material of algorithms 18, 19, 22 and 25 to 28; -1 for any other algorithm.
int CLYNPGPMap::formatNewerKeyMaterial(PacketRecord& pr) {
    switch (pr.pubAlgorithm) {
    case 18:
    case 19:
    case 22:
        if (!formatCurveOid(pr)) {
            print("Unknown curve OID length, cannot compute MPIs\n");
            return -1;
        }
        formatEcPoint(pr, false);
        if (pr.pubAlgorithm == 18)
            formatKdfParameters(pr);
        return 0;
    case 25:
    case 26:
    case 27:
    case 28:
        formatFixedField(pr, "public key", fixedKeyOctets(pr.pubAlgorithm));
        return 0;
    default:
        return -1;
    }
}

// The secret values of an unprotected key by algorithm, then the two-octet checksum (version 4;
// a version 6 key has none). -1 when the algorithm's secret values are not known.
int CLYNPGPMap::formatPlainSecretMaterial(PacketRecord& pr) {
    switch (pr.pubAlgorithm) {
    case PK_RSA:
    case PK_RSA_ENCRYPT_ONLY:
    case PK_RSA_SIGN_ONLY:
        mpiLine<MPI_FMT_SECRET_D>(pr);
        mpiLine<MPI_FMT_SECRET_P>(pr);
        mpiLine<MPI_FMT_SECRET_Q>(pr);
        mpiLine<MPI_FMT_SECRET_U>(pr);
        break;
    case PK_ELGAMAL_ENCRYPT_ONLY:
    case PK_DSA:
    case PK_ELGAMAL:
        mpiLine<MPI_FMT_SECRET_X>(pr);
        break;
    case 18:
    case 19:
    case 22:
        mpiLine<MPI_FMT_EC_SECRET>(pr);
        break;
    case 25:
    case 26:
    case 27:
    case 28:
        formatFixedField(pr, "secret key", fixedKeyOctets(pr.pubAlgorithm));
        break;
    default:
        print("Unknown algorithm, cannot compute MPIs\n");
        return -1;
    }
    if (pr.version != 6) {
        print("checksum %02hhX%02hhX\n", octetAt(pr, pr.index), octetAt(pr, pr.index + 1));
        pr.index += 2;
    }
    return 0;
}

// The fingerprint of the public part from `publicAt` to `publicEnd` and the key ID it gives;
// version 3 RSA keys take theirs from the modulus at publicAt + 8. A public part that the packet
// does not hold whole gives no fingerprint, and a line says why.
void CLYNPGPMap::formatKeyFingerprint(PacketRecord& pr, uint64_t publicAt, uint64_t publicEnd) {
    uint8_t fingerprint[MAX_FINGERPRINT_OCTETS];
    size_t n = 0;
    FingerprintKind kind = FingerprintKind::V4Sha1;
    const bool v3 = pr.version == 2 || pr.version == 3;
    if (publicEnd > pr.size || publicEnd < publicAt) {
        if (pr.length > pr.size)
            print("Fingerprint not computed: the packet holds %zu of its %zu octets\n",
                  size_t{pr.size}, size_t{pr.length});
        else
            print("Fingerprint not computed: the public key part runs past the packet\n");
        return;
    }
    const uint64_t modulusAt = publicAt + 8;
    if (v3) {
        kind = FingerprintKind::V3Md5;
        const uint64_t exponentAt = modulusAt + 2 + (uintAt(pr, modulusAt, 2) + 7) / 8;
        n = v3Fingerprint(pr, modulusAt, exponentAt, fingerprint);
    } else {
        if (pr.version == 5)
            kind = FingerprintKind::V5Sha256;
        else if (pr.version == 6)
            kind = FingerprintKind::V6Sha256;
        n = publicPartFingerprint(pr, kind, publicAt, publicEnd - publicAt, fingerprint);
    }
    if (n == 0) {
        print("Fingerprint not computed: the public key part runs past the packet\n");
        return;
    }
    char hex[2 * MAX_FINGERPRINT_OCTETS + 1];
    hexDigits(fingerprint, n, hex);
    hex[2 * n] = '\0';
    if (v3)
        print("Fingerprint: 0x%s (%s over modulus and exponent)\n", hex, fingerprintHashName(kind));
    else
        print("Fingerprint: 0x%s (%s over 0x%02X, length %zu)\n", hex, fingerprintHashName(kind),
              fingerprintPrefix(kind), size_t(publicEnd - publicAt));

    // Version 3: the low 64 bits of the modulus; version 4: of the fingerprint; 5 and 6: its
    // first 64 bits.
    if (v3) {
        const uint64_t modulusBytes = (uintAt(pr, modulusAt, 2) + 7) / 8;
        if (modulusBytes < 8) {
            print("Key-ID not computed: the modulus is shorter than 8 octets\n");
            return;
        }
        readKeyId(pr, modulusAt + 2 + modulusBytes - 8);
    } else {
        const uint8_t* id = kind == FingerprintKind::V4Sha1 ? fingerprint + n - 8 : fingerprint;
        for (unsigned i = 0; i < 8; ++i)
            pr.keyId[i] = id[i];
    }
    formatKeyId(pr);
}
