#pragma once
// Cryptographic primitives of the program, all through OpenSSL 3's EVP interface: nothing here
// is written by hand. Every call is stateless and thread-safe.
//
// Rules:
// - AES works in CBC mode; the key length picks the cipher: 16 bytes is AES-128, 32 bytes is
//   AES-256. Any other key length, or an IV that is not 16 bytes, is refused.
// - PKCS7 padding is the default. A padding error on decryption (wrong key, damaged data) is an
//   ordinary error result; it never throws and never returns partial plaintext.
// - Key material never reaches a message: errors name the operation and the sizes only.

#include "platform/engine/Result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

enum class CipherPadding : uint8_t {
    Pkcs7 = 0, // the plaintext is padded to whole blocks; decryption checks and strips it
    None = 1,  // the data must already be whole 16-byte blocks (published test vectors)
};

class Crypto {
public:
    static constexpr size_t kAesBlockBytes = 16;
    static constexpr size_t kSha256Bytes = 32;

    [[nodiscard]] static Result<Bytes> AesCbcEncrypt(ByteView key, ByteView iv, ByteView plaintext,
                                                     CipherPadding padding = CipherPadding::Pkcs7);
    // Fails on an empty input, an input that is not whole blocks, or (with PKCS7) bad padding.
    [[nodiscard]] static Result<Bytes> AesCbcDecrypt(ByteView key, ByteView iv, ByteView ciphertext,
                                                     CipherPadding padding = CipherPadding::Pkcs7);

    static std::array<uint8_t, kSha256Bytes> Sha256(ByteView data);

    // PBKDF2 with HMAC-SHA1: `length` bytes of one derivation (a longer output continues the same
    // stream, it is not a second derivation). iterations >= 1, length >= 1.
    [[nodiscard]] static Result<Bytes> Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, size_t length);

    // Standard Base64 alphabet with '=' padding (RFC 4648, section 4), no line breaks.
    static std::string Base64Encode(ByteView data);
    // Accepts only the padded standard form: length a multiple of 4, no other characters.
    [[nodiscard]] static Result<Bytes> Base64Decode(std::string_view text);

    // Overwrites key material with zeros in a way the compiler cannot drop.
    static void Cleanse(std::span<uint8_t> bytes);

    // The bytes of a text, for the calls above.
    static ByteView AsBytes(std::string_view text) {
        return {reinterpret_cast<const uint8_t *>(text.data()), text.size()};
    }
};

} // namespace hr
