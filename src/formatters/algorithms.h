// Public-key algorithm ids and the families whose MPIs the formatters walk.
#pragma once

#include <cstdint>

// Ids of the public-key algorithms whose MPIs the formatters walk, and predicates that group them
// into the RSA, Elgamal and DSA families.
constexpr uint32_t PK_RSA = 1;
constexpr uint32_t PK_RSA_ENCRYPT_ONLY = 2;
constexpr uint32_t PK_RSA_SIGN_ONLY = 3;
constexpr uint32_t PK_ELGAMAL_ENCRYPT_ONLY = 16;
constexpr uint32_t PK_DSA = 17;
constexpr uint32_t PK_ELGAMAL = 20;

// Ids 1 to 3 inclusive count as RSA.
constexpr bool isRsa(uint32_t algorithm) {
    return algorithm >= PK_RSA && algorithm <= PK_RSA_SIGN_ONLY;
}
constexpr bool isElgamal(uint32_t algorithm) {
    return algorithm == PK_ELGAMAL_ENCRYPT_ONLY || algorithm == PK_ELGAMAL;
}
constexpr bool isDsa(uint32_t algorithm) {
    return algorithm == PK_DSA;
}
