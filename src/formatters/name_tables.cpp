// Names of algorithms, signature types and signature subpacket types. Each table lists
// inclusive ranges of ids; an id in no range is "Unknown". Leading blanks of a name are part of
// the printed line. With the newer formats on, the ids that RFC 9580 (and GnuPG's LibrePGP forms)
// added are looked up first in their own tables; every other id keeps its name.
#include <cstddef>

#include "engine/mapper.h"
#include "formatters/algorithms.h"

namespace {

// Each row names every id from first to last, inclusive; a row for a single id has first == last.
struct NameRange {
    uint32_t first;
    uint32_t last;
    const char* name;
    // formatSymmetricAlgorithm copies this into pr.blockSize. It is 0 in every other table, and
    // also for the plain-text, reserved and experimental symmetric rows.
    uint32_t blockSize; // symmetric algorithms only
};

// With OPT_MODERN off, ids 18 and 19 read as Reserved here and 22 reads as Unknown; with it on,
// MODERN_PUBLIC_ALGORITHMS answers for them first.
const NameRange PUBLIC_ALGORITHMS[] = {
    {PK_RSA, PK_RSA, "  RSA (Encrypt or Sign)", 0},
    {PK_RSA_ENCRYPT_ONLY, PK_RSA_ENCRYPT_ONLY, "  RSA (Encrypt-Only) (RFC2440 only)", 0},
    {PK_RSA_SIGN_ONLY, PK_RSA_SIGN_ONLY, "  RSA (Sign-Only) (RFC2440 only)", 0},
    {PK_ELGAMAL_ENCRYPT_ONLY, PK_ELGAMAL_ENCRYPT_ONLY, " Elgamal (Encrypt-Only)", 0},
    {PK_DSA, PK_DSA, " DSA", 0},
    {18, 19, "Reserved", 0},
    {PK_ELGAMAL, PK_ELGAMAL, " Elgamal (Encrypt or Sign)", 0},
    {21, 21, "Reserved", 0},
    {100, 110, "Private/Experimental", 0},
};

const NameRange SYMMETRIC_ALGORITHMS[] = {
    {0, 0, "  Plain text or unencrypted data", 0},
    {1, 1, "  IDEA", 8},
    {2, 2, "  TripleDES", 8},
    {3, 3, "  CAST5", 8},
    {4, 4, "  Blowfish", 8},
    {5, 5, "  SAFER-SK128 (RFC2440 only)", 8},
    {6, 6, "Reserved", 0},
    {7, 7, "  AES 128-bit (RFC4880)", 16},
    {8, 8, "  AES 192-bit (RFC4880)", 16},
    {9, 9, "  AES 256-bit (RFC4880)", 16},
    {10, 10, " Two fish 256-bit (RFC4880)", 16},
    {100, 110, "Private/Experimental", 0},
};

const NameRange HASH_ALGORITHMS[] = {
    {1, 1, "  MD5", 0},
    {2, 2, "  SHA1 (SHA-1)", 0},
    {3, 3, "  RIPEMD160 (RIPE-MD/160)", 0},
    {4, 4, "Reserved", 0},
    {5, 5, "  MD2 (RFC2440 only)", 0},
    {6, 7, "Reserved", 0},
    {8, 8, "  SHA256 (RFC4880)", 0},
    {9, 9, "  SHA384 (RFC4880)", 0},
    {10, 10, " SHA512 (RFC4880)", 0},
    {11, 11, " SHA224 (RFC4880)", 0},
    {100, 110, "Private/Experimental", 0},
};

const NameRange COMPRESS_ALGORITHMS[] = {
    {0, 0, "  Uncompressed", 0},
    {1, 1, "  ZIP", 0},
    {2, 2, "  ZLIB", 0},
    {3, 3, "  BZip2 (RFC4880)", 0},
    {100, 110, "Private/Experimental", 0},
};

const NameRange SIGNATURE_TYPES[] = {
    {0x00, 0x00, "Signature of a binary document", 0},
    {0x01, 0x01, "Signature of a canonical text document", 0},
    {0x02, 0x02, "Standalone signature", 0},
    {0x10, 0x10, "Generic certification of a User ID and Public-Key", 0},
    {0x11, 0x11, "Persona certification of a User ID and Public-Key", 0},
    {0x12, 0x12, "Casual certification of a User ID and Public-Key", 0},
    {0x13, 0x13, "Positive certification of a User ID and Public-Key", 0},
    {0x18, 0x18, "Sub-key Binding Signature", 0},
    {0x19, 0x19, "Primary Key Binding Signature", 0},
    {0x1F, 0x1F, "Signature directly on a key", 0},
    {0x20, 0x20, "Key revocation signature", 0},
    {0x28, 0x28, "Sub-key revocation signature", 0},
    {0x30, 0x30, "Certification revocation signature", 0},
    {0x40, 0x40, "Timestamp signature", 0},
    {0x50, 0x50, "Third-Party Confirmation signature", 0},
};

const NameRange SUBPACKET_TYPES[] = {
    {2, 2, "  signature creation time", 0},
    {3, 3, "  signature expiration time", 0},
    {4, 4, "  exportable certification", 0},
    {5, 5, "  trust signature", 0},
    {6, 6, "  regular expression", 0},
    {7, 7, "  revocable", 0},
    {9, 9, "  key expiration time", 0},
    {10, 10, " placeholder for backward compatibility", 0},
    {11, 11, " preferred symmetric algorithms", 0},
    {12, 12, " revocation key", 0},
    {16, 16, " issuer key ID", 0},
    {20, 20, " notation data", 0},
    {21, 21, " preferred hash algorithms", 0},
    {22, 22, " preferred compression algorithms", 0},
    {23, 23, " key server preferences", 0},
    {24, 24, " preferred key server", 0},
    {25, 25, " primary user id", 0},
    {26, 26, " policy URL", 0},
    {27, 27, " key flags", 0},
    {28, 28, " signers user id", 0},
    {29, 29, " reason for revocation", 0},
    {30, 30, " features (RFC4880)", 0},
    {31, 31, " signature target (RFC4880)", 0},
    {32, 32, " embedded signature (RFC4880)", 0},
    {100, 110, "internal or user-defined", 0},
};

// The newer formats' additions.
const NameRange MODERN_PUBLIC_ALGORITHMS[] = {
    {18, 18, " ECDH", 0},    {19, 19, " ECDSA", 0},  {22, 22, " EdDSALegacy", 0},
    {23, 24, "Reserved", 0}, {25, 25, " X25519", 0}, {26, 26, " X448", 0},
    {27, 27, " Ed25519", 0}, {28, 28, " Ed448", 0},
};

const NameRange MODERN_SYMMETRIC_ALGORITHMS[] = {
    {11, 11, " Camellia 128-bit", 16},
    {12, 12, " Camellia 192-bit", 16},
    {13, 13, " Camellia 256-bit", 16},
    {253, 255, "Reserved", 0},
};

const NameRange MODERN_HASH_ALGORITHMS[] = {
    {12, 12, " SHA3-256", 0},
    {13, 13, "Reserved", 0},
    {14, 14, " SHA3-512", 0},
};

const NameRange AEAD_ALGORITHMS[] = {
    {1, 1, "  EAX", 0},
    {2, 2, "  OCB", 0},
    {3, 3, "  GCM", 0},
    {100, 110, "Private/Experimental", 0},
};

const NameRange MODERN_SUBPACKET_TYPES[] = {
    {33, 33, " issuer fingerprint", 0},
    {34, 34, " preferred AEAD algorithms (LibrePGP)", 0},
    {35, 35, " intended recipient fingerprint", 0},
    {37, 37, " attested certifications", 0},
    {38, 38, " key block", 0},
    {39, 39, " preferred AEAD ciphersuites", 0},
};

// Every miss returns this one object, so callers test a miss by address (&row != &UNKNOWN) rather
// than by comparing names.
const NameRange UNKNOWN = {0, 0, "Unknown", 0};

// This is a linear scan in which the first row whose range holds id wins. For example, id 105 in
// HASH_ALGORITHMS falls in {100, 110} and gives Private/Experimental.
template <size_t N> const NameRange& lookUp(const NameRange (&table)[N], uint32_t id) {
    for (const NameRange& row : table)
        if (id >= row.first && id <= row.last)
            return row;
    return UNKNOWN;
}

// The newer table's row when the option is on and it names the id, else the table of today.
template <size_t M, size_t N>
const NameRange& lookUp(const PacketRecord& pr, const NameRange (&modern)[M],
                        const NameRange (&table)[N], uint32_t id) {
    // The newer table only adds ids: when it misses, the older table still answers. So with
    // OPT_MODERN on, id 18 gives ECDH while id 1 still gives RSA.
    if (pr.options & OPT_MODERN) {
        const NameRange& row = lookUp(modern, id);
        if (&row != &UNKNOWN)
            return row;
    }
    return lookUp(table, id);
}

} // namespace

void CLYNPGPMap::formatPublicAlgorithm(PacketRecord& pr) {
    print("Public Algorithm(%d): %s\n", static_cast<int>(pr.pubAlgorithm),
          lookUp(pr, MODERN_PUBLIC_ALGORITHMS, PUBLIC_ALGORITHMS, pr.pubAlgorithm).name);
    // The note is made from the id alone, whether or not OPT_MODERN is on.
    if (isNewerPublicAlgorithm(pr.pubAlgorithm))
        noteNewerFormat(pr);
}

void CLYNPGPMap::formatSymmetricAlgorithm(PacketRecord& pr) {
    const NameRange& row =
        lookUp(pr, MODERN_SYMMETRIC_ALGORITHMS, SYMMETRIC_ALGORITHMS, pr.symAlgorithm);
    // The secret-key formatter later reads pr.blockSize to show and skip the IV. An id found in no
    // table leaves it 0, so no IV octets are shown.
    pr.blockSize = row.blockSize;
    print("Symmetric Algorithm(%d): %s\n", static_cast<int>(pr.symAlgorithm), row.name);
}

void CLYNPGPMap::formatHashAlgorithm(PacketRecord& pr) {
    print("Hash Algorithm(%d): %s\n", static_cast<int>(pr.hashAlgorithm),
          lookUp(pr, MODERN_HASH_ALGORITHMS, HASH_ALGORITHMS, pr.hashAlgorithm).name);
}

void CLYNPGPMap::formatCompressAlgorithm(PacketRecord& pr) {
    // Compression ids have no newer table and are looked up the same way under either option.
    print("Compress Algorithm(%d): %s\n", static_cast<int>(pr.compressAlgorithm),
          lookUp(COMPRESS_ALGORITHMS, pr.compressAlgorithm).name);
}

void CLYNPGPMap::formatSignatureType(PacketRecord& pr) {
    // Signature types have no newer table and are printed in hexadecimal.
    print("Signature Type(0x%02X): %s\n", pr.sigType, lookUp(SIGNATURE_TYPES, pr.sigType).name);
}

void CLYNPGPMap::formatSubpacketType(PacketRecord& pr) {
    print("Sub-packet Type(%d): %s\n", static_cast<int>(pr.subpacketType),
          lookUp(pr, MODERN_SUBPACKET_TYPES, SUBPACKET_TYPES, pr.subpacketType).name);
    // Only the value 1 counts as critical; any other value prints a plain line end.
    if (pr.critical == 1)
        print(" - (critical)\n");
    else
        print("\n");
    // This checks the newer table directly, so ids 33 to 39 that it lists are noted even with
    // OPT_MODERN off, when the printed name comes out as Unknown.
    if (&lookUp(MODERN_SUBPACKET_TYPES, pr.subpacketType) != &UNKNOWN)
        noteNewerFormat(pr);
}

void CLYNPGPMap::formatAeadAlgorithm(uint32_t id) {
    // AEAD ids have a single table, which is used whatever the options are.
    print("AEAD Algorithm(%d): %s\n", static_cast<int>(id), lookUp(AEAD_ALGORITHMS, id).name);
}

bool isNewerPublicAlgorithm(uint32_t id) {
    // These are exactly the ids that MODERN_PUBLIC_ALGORITHMS names as algorithms; its Reserved
    // row for 23 and 24 is left out.
    return id == 18 || id == 19 || id == 22 || (id >= 25 && id <= 28);
}
