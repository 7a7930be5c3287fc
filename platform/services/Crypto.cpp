/*
 * Runs AES-CBC, SHA-256, PBKDF2 and Base64 through OpenSSL, turning its status codes into results
 * with a message. Both AES directions share one routine that checks sizes first, then initialises,
 * updates and finalises a context. Lengths are checked there and in the key derivation before they
 * are narrowed to the int that OpenSSL takes. OpenSSL's error queue belongs to the thread and
 * outlives a call, so those operations clear it before they start.
 */
#include "platform/services/Crypto.h"

#include <climits>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

namespace hr {
namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// The reason OpenSSL gives for the last failure, for a message; "unknown" when it gives none.
std::string OpenSslReason() {
    // Takes the oldest queued error, then empties the queue so that a later message cannot report
    // a leftover one.
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return "unknown";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

const EVP_CIPHER *AesCbcForKey(size_t keyBytes) {
    switch (keyBytes) {
    case 16:
        return EVP_aes_128_cbc();
    case 32:
        return EVP_aes_256_cbc();
    default:
        return nullptr;
    }
}

// One CBC pass in either direction; `what` names the public operation for messages.
Result<Bytes> AesCbc(bool encrypt, const char *what, ByteView key, ByteView iv, ByteView input, CipherPadding padding) {
    // The key and IV lengths must be settled before set-up, because OpenSSL receives bare pointers
    // and reads as many bytes as the cipher needs.
    const EVP_CIPHER *cipher = AesCbcForKey(key.size());
    if (!cipher)
        return MakeError("Crypto::{}: key of {} bytes; AES takes 16 or 32", what, key.size());
    if (iv.size() != Crypto::kAesBlockBytes)
        return MakeError("Crypto::{}: IV of {} bytes; AES-CBC takes 16", what, iv.size());
    // Leaves room for one block of padding, so the output length also fits in an int.
    if (input.size() > static_cast<size_t>(INT_MAX) - Crypto::kAesBlockBytes)
        return MakeError("Crypto::{}: input of {} bytes is too large", what, input.size());
    // Padded ciphertext is at least one block long: even an empty plaintext encrypts to 16 bytes.
    if (!encrypt && (input.empty() || input.size() % Crypto::kAesBlockBytes != 0))
        return MakeError("Crypto::{}: ciphertext of {} bytes is not a whole number of 16-byte blocks", what,
                         input.size());
    if (encrypt && padding == CipherPadding::None && input.size() % Crypto::kAesBlockBytes != 0)
        return MakeError("Crypto::{}: unpadded input of {} bytes is not a whole number of 16-byte blocks", what,
                         input.size());

    ERR_clear_error();
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return MakeError("Crypto::{}: cannot create a cipher context: {}", what, OpenSslReason());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return MakeError("Crypto::{}: cipher set-up failed: {}", what, OpenSslReason());
    // Padding is set after initialisation and before any data, since it decides how the last block
    // is handled.
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding == CipherPadding::Pkcs7 ? 1 : 0);

    // One spare block covers the padding. A 20-byte plaintext becomes 32 bytes of ciphertext and a
    // 16-byte one also becomes 32, because PKCS7 always adds at least one byte.
    Bytes out(input.size() + Crypto::kAesBlockBytes);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return MakeError("Crypto::{}: cipher failed: {}", what, OpenSslReason());
    int last = 0;
    // The final step appends after what the update wrote. For the 20-byte plaintext, the update
    // yields 16 bytes and this call the other 16.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        // With PKCS7, a failure at this point in decryption means the padding check failed, so it
        // gets a plain message instead of OpenSSL's. The partly filled buffer is dropped with the
        // return.
        if (!encrypt && padding == CipherPadding::Pkcs7) {
            ERR_clear_error();
            return MakeError("Crypto::{}: bad padding (wrong key or damaged data)", what);
        }
        return MakeError("Crypto::{}: cipher failed at the end: {}", what, OpenSslReason());
    }
    // Cuts the buffer to the bytes produced; decrypting those 32 bytes back leaves 20.
    out.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
    return out;
}

// Leaves out '=', which the decoder accepts only as trailing padding that it has counted
// beforehand.
bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

Result<Bytes> Crypto::AesCbcEncrypt(ByteView key, ByteView iv, ByteView plaintext, CipherPadding padding) {
    return AesCbc(true, "AesCbcEncrypt", key, iv, plaintext, padding);
}

Result<Bytes> Crypto::AesCbcDecrypt(ByteView key, ByteView iv, ByteView ciphertext, CipherPadding padding) {
    return AesCbc(false, "AesCbcDecrypt", key, iv, ciphertext, padding);
}

std::array<uint8_t, Crypto::kSha256Bytes> Crypto::Sha256(ByteView data) {
    std::array<uint8_t, kSha256Bytes> digest{};
    unsigned int size = 0;
    // EVP_Digest fails only when the process is out of memory; the digest stays zero then.
    EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_sha256(), nullptr);
    return digest;
}

Result<Bytes> Crypto::Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, size_t length) {
    if (iterations < 1)
        return MakeError("Crypto::Pbkdf2HmacSha1: {} iterations; at least 1 is needed", iterations);
    if (length < 1 || length > static_cast<size_t>(INT_MAX))
        return MakeError("Crypto::Pbkdf2HmacSha1: output length {} is out of range", length);
    // Both lengths are passed as int below, so larger ones are refused instead of wrapping.
    if (password.size() > static_cast<size_t>(INT_MAX) || salt.size() > static_cast<size_t>(INT_MAX))
        return MakeError("Crypto::Pbkdf2HmacSha1: password or salt is too large");
    Bytes out(length);
    ERR_clear_error();
    // An empty password is legal; OpenSSL wants a non-null pointer for it all the same.
    static const char kEmpty = 0; // immutable
    const char *pass = password.empty() ? &kEmpty : reinterpret_cast<const char *>(password.data());
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                          iterations, EVP_sha1(), static_cast<int>(length), out.data()) != 1)
        return MakeError("Crypto::Pbkdf2HmacSha1: derivation failed: {}", OpenSslReason());
    return out;
}

void Crypto::Cleanse(std::span<uint8_t> bytes) {
    if (!bytes.empty())
        OPENSSL_cleanse(bytes.data(), bytes.size());
}

std::string Crypto::Base64Encode(ByteView data) {
    if (data.empty())
        return {};
    // Every started group of 3 bytes gives 4 letters, plus one byte for the terminator
    // EVP_EncodeBlock writes. Five bytes need 4 * 2 + 1 = 9, and the resize below then leaves 8.
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char *>(out.data()), data.data(), static_cast<int>(data.size()));
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

Result<Bytes> Crypto::Base64Decode(std::string_view text) {
    if (text.empty())
        return Bytes{};
    if (text.size() % 4 != 0)
        return MakeError("Crypto::Base64Decode: length {} is not a multiple of 4", text.size());
    if (text.size() > static_cast<size_t>(INT_MAX))
        return MakeError("Crypto::Base64Decode: text of {} bytes is too large", text.size());
    size_t pad = 0;
    // The length is at least 4 here, so looking one character further back stays in range. "QQ=="
    // gives 2 and "QUI=" gives 1.
    if (text.back() == '=')
        pad = text[text.size() - 2] == '=' ? 2 : 1;
    // EVP_DecodeBlock tolerates surrounding white space, so the strict alphabet is enforced here.
    // The message gives the position of the character, not the character itself.
    for (size_t i = 0; i < text.size() - pad; ++i)
        if (!IsBase64Letter(text[i]))
            return MakeError("Crypto::Base64Decode: character {} is not in the Base64 alphabet", i);
    Bytes out(text.size() / 4 * 3);
    int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char *>(text.data()),
                                  static_cast<int>(text.size()));
    // The second test keeps the subtraction below from wrapping round. For "QUI=", 3 bytes are
    // written and 1 is taken off, leaving 2.
    if (written < 0 || static_cast<size_t>(written) < pad)
        return MakeError("Crypto::Base64Decode: not valid Base64");
    // EVP_DecodeBlock counts the padding characters as zero bytes.
    out.resize(static_cast<size_t>(written) - pad);
    return out;
}

} // namespace hr
