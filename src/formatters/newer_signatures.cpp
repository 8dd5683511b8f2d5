// Signature values of the newer formats (OPT_MODERN): r and s of ECDSA and EdDSALegacy as MPI
// lines, and the fixed-size signatures of Ed25519 and Ed448.
#include "engine/mapper.h"
#include "formatters/mpi_formats.h"

namespace {

constexpr uint32_t ED25519_SIGNATURE_OCTETS = 64;
constexpr uint32_t ED448_SIGNATURE_OCTETS = 114;

} // namespace

// False when the algorithm has no signature layout of the newer formats.
bool CLYNPGPMap::formatNewerSignature(PacketRecord& pr) {
    switch (pr.pubAlgorithm) {
    case 19:
    case 22:
        // The same lines and leftmost-octet check as DSA's r and s.
        mpiLine<MPI_FMT_DSA_R>(pr, true);
        mpiLine<MPI_FMT_DSA_S>(pr, true);
        return true;
    case 27:
        formatFixedField(pr, "signature", ED25519_SIGNATURE_OCTETS);
        return true;
    case 28:
        formatFixedField(pr, "signature", ED448_SIGNATURE_OCTETS);
        return true;
    default:
        return false;
    }
}
