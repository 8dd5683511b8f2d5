// Sizes that the AEAD algorithms fix: the nonce of each and the authentication tag of all.
#pragma once

#include <cstdint>

constexpr uint32_t AEAD_TAG_OCTETS = 16;

// The nonce (starting IV) of EAX, OCB and GCM; 0 for an id without one.
inline uint32_t aeadNonceOctets(uint32_t aead) {
    switch (aead) {
    case 1: // EAX
        return 16;
    case 2: // OCB
        return 15;
    case 3: // GCM
        return 12;
    default:
        return 0;
    }
}
