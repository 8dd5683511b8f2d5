// The length lines of MPIs. Each line shows the bit count and the value length in octets, both
// in hexadecimal and in decimal, and the offset of the MPI's two-octet length prefix; the
// arguments are always bits, bits, bytes, bytes, index. The formats differ in their labels and
// in the conversions of the decimal fields and the offset, and each is used exactly as written
// (the group-order line really ends its offset with a letter U). The compiler checks the
// arguments against these arrays as it does against literals: offsets printed with %zu take a
// size_t.
#pragma once

// Public-key encrypted session keys.
inline constexpr char MPI_FMT_RSA_ENCRYPTED[] =
    "(MPI) encrypted length  0x%04hX %5d (bits)  0x%04hX %5d (bytes)  at +%d\n";
inline constexpr char MPI_FMT_ELGAMAL_GK[] =
    "(MPI) g**k mod p     length  0x%04hX %5u (bits)  0x%04hX %5u (bytes)  at +%u\n";
inline constexpr char MPI_FMT_ELGAMAL_MYK[] =
    "(MPI) m * y**k mod p length  0x%04hX %5u (bits)  0x%04hX %5u (bytes)  at +%u\n";

// Public keys.
inline constexpr char MPI_FMT_RSA_MODULUS[] =
    "(MPI) modulus  length  0x%04hX %5d (bits)  0x%04hX %5d (bytes)  at +%zu\n";
inline constexpr char MPI_FMT_RSA_EXPONENT[] =
    "(MPI) exponent length  0x%04hX %5d (bits)  0x%04hX %5d (bytes)  at +%zu\n";
inline constexpr char MPI_FMT_PRIME[] =
    "(MPI) prime            length  0x%04hX %5d (bits)  0x%04hX %5d (bytes)  at +%zu\n";
inline constexpr char MPI_FMT_GROUP_ORDER[] =
    "(MPI) group order      length  0x%04hX %5d (bits)  0x%04hX %5d (bytes)  at +%iU\n";
inline constexpr char MPI_FMT_GROUP_GENERATOR[] =
    "(MPI) group generator  length  0x%04hX %5d (bits)  0x%04hX %5d (bytes)  at +%zu\n";
inline constexpr char MPI_FMT_PUBLIC_VALUE[] =
    "(MPI) public key value length  0x%04hX %5d (bits)  0x%04hX %5d (bytes)  at +%zu\n";

// Version 3 RSA secret keys.
inline constexpr char MPI_FMT_SECRET_D[] =
    "(MPI) secret exponent d    length  0x%04hX %5u (bits)  0x%04hX %5u (bytes)  at +%zu\n";
inline constexpr char MPI_FMT_SECRET_P[] =
    "(MPI) secret prime value p length  0x%04hX %5u (bits)  0x%04hX %5u (bytes)  at +%zu\n";
inline constexpr char MPI_FMT_SECRET_Q[] =
    "(MPI) secret prime value q length  0x%04hX %5u (bits)  0x%04hX %5u (bytes)  at +%zu\n";
inline constexpr char MPI_FMT_SECRET_U[] =
    "(MPI) mult. inverse u      length  0x%04hX %5u (bits)  0x%04hX %5u (bytes)  at +%zu\n";

// Signatures.
inline constexpr char MPI_FMT_RSA_SIGNATURE[] =
    "(MPI) signature length  0x%04hX %5d (bits)  0x%04hX %5d (bytes)  at +%d\n";
inline constexpr char MPI_FMT_DSA_R[] =
    "(MPI) r length  0x%04hX %5u (bits)  0x%04hX %5u (bytes)  at +%zu\n";
inline constexpr char MPI_FMT_DSA_S[] =
    "(MPI) s length  0x%04hX %5u (bits)  0x%04hX %5u (bytes)  at +%zu\n";

// The newer formats: elliptic-curve points and secret values, the secret exponent of DSA and
// Elgamal keys, and the ephemeral point of an ECDH session key.
inline constexpr char MPI_FMT_EC_POINT[] =
    "(MPI) public point     length  0x%04hX %5u (bits)  0x%04hX %5u (bytes)  at +%zu\n";
inline constexpr char MPI_FMT_EC_SECRET[] =
    "(MPI) secret scalar        length  0x%04hX %5u (bits)  0x%04hX %5u (bytes)  at +%zu\n";
inline constexpr char MPI_FMT_SECRET_X[] =
    "(MPI) secret exponent x    length  0x%04hX %5u (bits)  0x%04hX %5u (bytes)  at +%zu\n";
inline constexpr char MPI_FMT_EPHEMERAL_POINT[] =
    "(MPI) ephemeral point length  0x%04hX %5u (bits)  0x%04hX %5u (bytes)  at +%zu\n";
