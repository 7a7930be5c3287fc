#pragma once
// Encryption of song content files (".bin"). The whole file is AES-256-CBC ciphertext (PKCS7) of
// one Standard MIDI File: no header, no stored IV, no length. Key and IV come from the content
// password and salt:
//   digest = SHA-256(UTF-8 bytes of the password)
//   stream = PBKDF2-HMAC-SHA1(digest, salt, 1000 iterations, 48 bytes)
//   key = stream[0..31], IV = stream[32..47] (one derivation, not two)
// The build's password and salt are build settings (HUEROLL_CONTENT_PASSWORD, _SALT); the calls
// without a ContentKey use them, and nothing can read them back out. Messages never carry key
// material.

#include "platform/services/Crypto.h"
#include "songs/content/ContentKey.h"

class CryptoHelper {
public:
    static constexpr int kIterations = 1000;

    // Decrypts a content file with the build's password and salt.
    [[nodiscard]] static hr::Result<hr::Bytes> DeCryptContentFile(hr::ByteView bytes);
    [[nodiscard]] static hr::Result<hr::Bytes> DeCryptContentFile(hr::ByteView bytes, const ContentKey &key);
    // passwordBytes: the SHA-256 digest of the password (any bytes work; the derivation takes
    // them as they are).
    [[nodiscard]] static hr::Result<hr::Bytes> AES_Decrypt(hr::ByteView bytesToBeDecrypted, hr::ByteView passwordBytes,
                                                           hr::ByteView salt);

    // The inverse, for the tools that make content files and for fixtures.
    [[nodiscard]] static hr::Result<hr::Bytes> EnCryptContentFile(hr::ByteView midi);
    [[nodiscard]] static hr::Result<hr::Bytes> EnCryptContentFile(hr::ByteView midi, const ContentKey &key);
    [[nodiscard]] static hr::Result<hr::Bytes> AES_Encrypt(hr::ByteView bytesToBeEncrypted, hr::ByteView passwordBytes,
                                                           hr::ByteView salt);
};
