/*
 * Turns a Base64 text into plain text and back through AES-CBC, with one 16-byte array made from
 * the key text serving as both key and IV. Both directions build that array with the same helper,
 * so a text reads back only with a key that gives the same bytes. A failing step is logged and
 * gives empty text.
 */
#include "songs/PelContentToolEncryption.h"

#include "platform/engine/Log.h"
#include "platform/services/Crypto.h"

#include <algorithm>
#include <array>

namespace {

using KeyBytes = std::array<uint8_t, hr::Crypto::kAesBlockBytes>;

// A 3-byte key fills bytes 0 to 2 and leaves 13 zeros; of a 20-byte key the last 4 bytes have no
// effect.
KeyBytes CipherKey(std::string_view key) {
    KeyBytes bytes{};
    std::copy_n(key.begin(), std::min(key.size(), bytes.size()), bytes.begin());
    return bytes;
}

} // namespace

std::string PelContentToolEncryption::Decrypt(std::string_view encryptedText, std::string_view key,
                                              const std::function<void(bool)> &result) {
    auto tell = [&result](bool ok) {
        if (result)
            result(ok);
    };
    hr::Result<hr::Bytes> cipher = hr::Crypto::Base64Decode(encryptedText);
    if (!cipher) {
        hr::Log::Warning("Decode Exception: {}", cipher.ErrorMessage());
        tell(false);
        return {};
    }
    tell(true);
    KeyBytes keyBytes = CipherKey(key);
    hr::Result<hr::Bytes> plain = hr::Crypto::AesCbcDecrypt(keyBytes, keyBytes, *cipher);
    // Wiped ahead of the check, so the failure return passes this step too.
    hr::Crypto::Cleanse(keyBytes);
    if (!plain) {
        hr::Log::Warning("Decode Exception: {}", plain.ErrorMessage());
        tell(false);
        return {};
    }
    return std::string(plain->begin(), plain->end());
}

std::string PelContentToolEncryption::Encrypt(std::string_view plainText, std::string_view key) {
    KeyBytes keyBytes = CipherKey(key);
    hr::Result<hr::Bytes> cipher = hr::Crypto::AesCbcEncrypt(keyBytes, keyBytes, hr::Crypto::AsBytes(plainText));
    hr::Crypto::Cleanse(keyBytes);
    if (!cipher) {
        hr::Log::Warning("PelContentToolEncryption::Encrypt: {}", cipher.ErrorMessage());
        return {};
    }
    return hr::Crypto::Base64Encode(*cipher);
}
