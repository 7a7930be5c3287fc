#include "songs/content/CryptoHelper.h"

#include "ContentBuildSettings.h"

namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kIvBytes = 16;

// Wipes derived key material when it goes out of scope.
struct DerivedKey {
    hr::Bytes stream;
    ~DerivedKey() { hr::Crypto::Cleanse(stream); }
    hr::ByteView Key() const { return hr::ByteView(stream).first(kKeyBytes); }
    hr::ByteView Iv() const { return hr::ByteView(stream).subspan(kKeyBytes, kIvBytes); }
};

hr::Result<hr::Bytes> Derive(hr::ByteView passwordBytes, hr::ByteView salt) {
    return hr::Crypto::Pbkdf2HmacSha1(passwordBytes, salt, CryptoHelper::kIterations, kKeyBytes + kIvBytes);
}

hr::Result<hr::Bytes> Run(bool encrypt, const char *what, hr::ByteView input, hr::ByteView passwordBytes,
                          hr::ByteView salt) {
    hr::Result<hr::Bytes> stream = Derive(passwordBytes, salt);
    if (!stream)
        return hr::MakeError("CryptoHelper::{}: {}", what, stream.ErrorMessage());
    DerivedKey derived{std::move(stream).Value()};
    hr::Result<hr::Bytes> out = encrypt ? hr::Crypto::AesCbcEncrypt(derived.Key(), derived.Iv(), input)
                                        : hr::Crypto::AesCbcDecrypt(derived.Key(), derived.Iv(), input);
    if (!out)
        return hr::MakeError("CryptoHelper::{}: {}", what, out.ErrorMessage());
    return out;
}

struct PasswordDigest {
    std::array<uint8_t, hr::Crypto::kSha256Bytes> bytes;
    ~PasswordDigest() { hr::Crypto::Cleanse(bytes); }
};

PasswordDigest DigestOf(hr::ByteView password) { return PasswordDigest{hr::Crypto::Sha256(password)}; }

hr::ByteView BuildPassword() { return hr::ByteView(content_build_settings::kPassword); }
hr::ByteView BuildSalt() { return hr::ByteView(content_build_settings::kSalt); }

} // namespace

hr::Result<hr::Bytes> CryptoHelper::DeCryptContentFile(hr::ByteView bytes) {
    PasswordDigest digest = DigestOf(BuildPassword());
    return AES_Decrypt(bytes, digest.bytes, BuildSalt());
}

hr::Result<hr::Bytes> CryptoHelper::DeCryptContentFile(hr::ByteView bytes, const ContentKey &key) {
    PasswordDigest digest = DigestOf(hr::Crypto::AsBytes(key.password));
    return AES_Decrypt(bytes, digest.bytes, key.salt);
}

hr::Result<hr::Bytes> CryptoHelper::AES_Decrypt(hr::ByteView bytesToBeDecrypted, hr::ByteView passwordBytes,
                                                hr::ByteView salt) {
    return Run(false, "AES_Decrypt", bytesToBeDecrypted, passwordBytes, salt);
}

hr::Result<hr::Bytes> CryptoHelper::EnCryptContentFile(hr::ByteView midi) {
    PasswordDigest digest = DigestOf(BuildPassword());
    return AES_Encrypt(midi, digest.bytes, BuildSalt());
}

hr::Result<hr::Bytes> CryptoHelper::EnCryptContentFile(hr::ByteView midi, const ContentKey &key) {
    PasswordDigest digest = DigestOf(hr::Crypto::AsBytes(key.password));
    return AES_Encrypt(midi, digest.bytes, key.salt);
}

hr::Result<hr::Bytes> CryptoHelper::AES_Encrypt(hr::ByteView bytesToBeEncrypted, hr::ByteView passwordBytes,
                                                hr::ByteView salt) {
    return Run(true, "AES_Encrypt", bytesToBeEncrypted, passwordBytes, salt);
}
