// Public-key encrypted session keys of the newer formats (OPT_MODERN): ECDH (algorithm 18) and
// X25519 and X448 (25 and 26). The wrapped key is located, not unwrapped.
#include "engine/mapper.h"
#include "formatters/mpi_formats.h"

namespace {

constexpr uint32_t X25519_EPHEMERAL_OCTETS = 32;
constexpr uint32_t X448_EPHEMERAL_OCTETS = 56;

} // namespace

// False when the algorithm has no session-key layout of the newer formats.
bool CLYNPGPMap::formatNewerSessionKey(PacketRecord& pr) {
    switch (pr.pubAlgorithm) {
    case 18: {
        // The ephemeral point, then a length octet and the wrapped key.
        formatEcPoint(pr, true);
        uint32_t length = octetAt(pr, pr.index);
        print("Wrapped key length %u at +%zu\n", length, size_t{pr.index});
        pr.index += 1;
        print("Wrapped key %u octets  at +%zu\n", length, size_t{pr.index});
        pr.index += length;
        return true;
    }
    case 25:
    case 26: {
        // The ephemeral key, then a length octet counting what follows: in a version 3 packet
        // the cipher's id in the clear, then the wrapped key.
        formatFixedField(pr, "ephemeral key",
                         pr.pubAlgorithm == 25 ? X25519_EPHEMERAL_OCTETS : X448_EPHEMERAL_OCTETS);
        uint32_t length = octetAt(pr, pr.index);
        print("Wrapped key length %u at +%zu\n", length, size_t{pr.index});
        pr.index += 1;
        if (pr.version == 3 && length > 0) {
            pr.symAlgorithm = octetAt(pr, pr.index);
            formatSymmetricAlgorithm(pr);
            pr.index += 1;
            length -= 1;
        }
        print("Wrapped key %u octets  at +%zu\n", length, size_t{pr.index});
        pr.index += length;
        return true;
    }
    default:
        return false;
    }
}
