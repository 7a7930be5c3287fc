/*
 * Encrypts and decrypts content with AES-CBC, under a key and IV that PBKDF2 derives from a
 * password and a salt. The content calls first hash their password with SHA-256, and PBKDF2 takes
 * that digest as its password. Both directions then meet in Run, which gets one 48-byte stream
 * through a process-wide cache, splits it into key and IV, and calls the cipher. The IV is
 * derived, not read from the input, so decrypting needs exactly the password and salt used to
 * encrypt.
 */
#include "songs/content/CryptoHelper.h"

#include "ContentBuildSettings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kIvBytes = 16;

// Wipes derived key material when it goes out of scope.
struct DerivedKey {
    // Bytes 0 to 31 are the key and 32 to 47 the IV. Changing this split would make existing
    // content undecryptable. Key() and Iv() are views into this buffer and must not outlive it.
    hr::Bytes stream;
    ~DerivedKey() { hr::Crypto::Cleanse(stream); }
    hr::ByteView Key() const { return hr::ByteView(stream).first(kKeyBytes); }
    hr::ByteView Iv() const { return hr::ByteView(stream).subspan(kKeyBytes, kIvBytes); }
};

// The derivation costs about a millisecond and a song loads its content three times, so the
// derived key and IV are kept per key material. The cache is keyed by a hash of the material
// (never the password or its digest themselves), holds a few entries, and wipes each one it drops.
class DerivedKeyCache {
public:
    static constexpr size_t kStreamBytes = kKeyBytes + kIvBytes;
    static constexpr size_t kEntries = 4;

    ~DerivedKeyCache() {
        for (Entry &e : entries_)
            Wipe(e);
    }

    // The lock is released while PBKDF2 runs, so a slow derivation does not hold up hits on other
    // threads. Two threads that miss on the same material both derive it and may fill two entries
    // with equal bytes.
    hr::Result<hr::Bytes> Derive(hr::ByteView passwordBytes, hr::ByteView salt) {
        const Tag tag = TagOf(passwordBytes, salt);
        {
            std::lock_guard lock(mutex_);
            for (Entry &e : entries_)
                if (e.used && e.tag == tag) {
                    e.lastUse = ++clock_;
                    // Returns a copy, so evicting the entry later cannot change the caller's
                    // bytes.
                    return hr::Bytes(e.stream.begin(), e.stream.end());
                }
        }
        hr::Result<hr::Bytes> stream =
            hr::Crypto::Pbkdf2HmacSha1(passwordBytes, salt, CryptoHelper::kIterations, kStreamBytes);
        if (!stream || stream->size() != kStreamBytes)
            return stream;
        std::lock_guard lock(mutex_);
        // Takes the first free entry, else the least recently used: with lastUse values 5, 3, 9
        // and 4, the second entry is replaced.
        Entry *slot = &entries_[0];
        for (Entry &e : entries_) {
            if (!e.used) {
                slot = &e;
                break;
            }
            if (e.lastUse < slot->lastUse)
                slot = &e;
        }
        Wipe(*slot);
        slot->used = true;
        slot->tag = tag;
        slot->lastUse = ++clock_;
        std::copy(stream->begin(), stream->end(), slot->stream.begin());
        return stream;
    }

private:
    using Tag = std::array<uint8_t, hr::Crypto::kSha256Bytes>;
    struct Entry {
        bool used = false;
        Tag tag{};
        // A value of clock_, which counts hits and stores, not time.
        uint64_t lastUse = 0;
        std::array<uint8_t, kStreamBytes> stream{};
    };

    // SHA-256 over the lengths and bytes of both parts, so that no two materials share a tag by
    // where the password ends and the salt starts.
    static Tag TagOf(hr::ByteView passwordBytes, hr::ByteView salt) {
        hr::Bytes material;
        // Room for two 8-byte lengths and both parts, so the vector never reallocates and leaves
        // an unwiped copy of the material behind.
        material.reserve(16 + passwordBytes.size() + salt.size());
        auto putLength = [&](uint64_t n) {
            for (int i = 0; i < 8; ++i)
                material.push_back(static_cast<uint8_t>(n >> (8 * i)));
        };
        putLength(passwordBytes.size());
        material.insert(material.end(), passwordBytes.begin(), passwordBytes.end());
        putLength(salt.size());
        material.insert(material.end(), salt.begin(), salt.end());
        Tag tag = hr::Crypto::Sha256(material);
        hr::Crypto::Cleanse(material);
        return tag;
    }

    // The old tag may stay, because lookups skip entries whose used is false.
    static void Wipe(Entry &e) {
        hr::Crypto::Cleanse(e.stream);
        e.used = false;
    }

    // Guards entries_ and clock_.
    std::mutex mutex_;
    std::array<Entry, kEntries> entries_{};
    uint64_t clock_ = 0;
};

hr::Result<hr::Bytes> Derive(hr::ByteView passwordBytes, hr::ByteView salt) {
    static DerivedKeyCache cache;
    return cache.Derive(passwordBytes, salt);
}

hr::Result<hr::Bytes> Run(bool encrypt, const char *what, hr::ByteView input, hr::ByteView passwordBytes,
                          hr::ByteView salt) {
    hr::Result<hr::Bytes> stream = Derive(passwordBytes, salt);
    if (!stream)
        return hr::MakeError("CryptoHelper::{}: {}", what, stream.ErrorMessage());
    // From here on, every return wipes this key and IV, a cipher failure included.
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
    // The digest needs a named local, since AES_Decrypt receives only a view of it.
    PasswordDigest digest = DigestOf(BuildPassword());
    return AES_Decrypt(bytes, digest.bytes, BuildSalt());
}

hr::Result<hr::Bytes> CryptoHelper::DeCryptContentFile(hr::ByteView bytes, const ContentKey &key) {
    PasswordDigest digest = DigestOf(hr::Crypto::AsBytes(key.password));
    return AES_Decrypt(bytes, digest.bytes, key.salt);
}

// Uses passwordBytes as given, without the SHA-256 step: passing the password text here derives a
// different key than DeCryptContentFile does.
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
