#include "songs/content/CryptoHelper.h"

#include "tests/songs/content/SmfBytes.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <openssl/evp.h>

namespace {

using smf::Bytes;

// Test-only key material; the build's own values never appear in tests.
const ContentKey kTestKey{"TestContentPassword-22", {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE}};

// The content scheme spelled out with OpenSSL calls directly, so the fixture does not share a
// code path with CryptoHelper: SHA-256 of the password, PBKDF2-HMAC-SHA1 over that digest and
// the salt (1000 iterations, 48 bytes: key then IV), AES-256-CBC with PKCS7.
Bytes EncryptWithOpenSsl(const Bytes &plain, const ContentKey &key) {
    unsigned char digest[32];
    unsigned int digestSize = 0;
    EXPECT_EQ(EVP_Digest(key.password.data(), key.password.size(), digest, &digestSize, EVP_sha256(), nullptr), 1);
    unsigned char stream[48];
    EXPECT_EQ(
        PKCS5_PBKDF2_HMAC(reinterpret_cast<const char *>(digest), 32, key.salt.data(), 8, 1000, EVP_sha1(), 48, stream),
        1);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    EXPECT_EQ(EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, stream, stream + 32), 1);
    Bytes out(plain.size() + 16);
    int n = 0, last = 0;
    EXPECT_EQ(EVP_EncryptUpdate(ctx.get(), out.data(), &n, plain.data(), static_cast<int>(plain.size())), 1);
    EXPECT_EQ(EVP_EncryptFinal_ex(ctx.get(), out.data() + n, &last), 1);
    out.resize(static_cast<size_t>(n + last));
    return out;
}

Bytes SampleMidi() {
    return smf::File({smf::Cat({{0x00, 0x90, 0x48, 0x64, 0x83, 0x60, 0x80, 0x48, 0x40}, smf::kEndOfTrack})});
}

} // namespace

TEST(CryptoHelper, DecryptsAFileEncryptedWithOpenSslDirectly) {
    const Bytes midi = SampleMidi();
    const Bytes bin = EncryptWithOpenSsl(midi, kTestKey);
    ASSERT_EQ(bin.size() % 16, 0u);
    hr::Result<hr::Bytes> plain = CryptoHelper::DeCryptContentFile(bin, kTestKey);
    ASSERT_TRUE(plain) << plain.ErrorMessage();
    EXPECT_EQ(*plain, midi);
    // And the tools' encryption makes the very same bytes (the key and IV are fixed per key).
    EXPECT_EQ(CryptoHelper::EnCryptContentFile(midi, kTestKey).Value(), bin);
}

TEST(CryptoHelper, AesDecryptTakesThePasswordDigestAndSalt) {
    const Bytes midi = SampleMidi();
    const auto digest = hr::Crypto::Sha256(hr::Crypto::AsBytes(kTestKey.password));
    hr::Result<hr::Bytes> plain = CryptoHelper::AES_Decrypt(EncryptWithOpenSsl(midi, kTestKey), digest, kTestKey.salt);
    ASSERT_TRUE(plain) << plain.ErrorMessage();
    EXPECT_EQ(*plain, midi);
}

TEST(CryptoHelper, RefusesWrongKeysAndDamagedFiles) {
    const Bytes bin = EncryptWithOpenSsl(SampleMidi(), kTestKey);
    ContentKey otherPassword = kTestKey;
    otherPassword.password[0] = 'X';
    ContentKey otherSalt = kTestKey;
    otherSalt.salt[7] ^= 1;
    struct Case {
        const char *name;
        Bytes bytes;
        ContentKey key;
        const char *fragment;
    } cases[] = {
        {"another password", bin, otherPassword, "bad padding"},
        {"another salt", bin, otherSalt, "bad padding"},
        {"empty file", {}, kTestKey, "not a whole number"},
        {"cut file", Bytes(bin.begin(), bin.end() - 3), kTestKey, "not a whole number"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hr::Result<hr::Bytes> plain = CryptoHelper::DeCryptContentFile(c.bytes, c.key);
        ASSERT_FALSE(plain);
        EXPECT_NE(plain.ErrorMessage().find("CryptoHelper::AES_Decrypt"), std::string::npos) << plain.ErrorMessage();
        EXPECT_NE(plain.ErrorMessage().find(c.fragment), std::string::npos) << plain.ErrorMessage();
        // No key material in the message.
        EXPECT_EQ(plain.ErrorMessage().find(c.key.password), std::string::npos);
    }
}

TEST(CryptoHelper, BuildKeyRoundTripsAndDiffersFromTheTestKey) {
    const Bytes midi = SampleMidi();
    hr::Result<hr::Bytes> bin = CryptoHelper::EnCryptContentFile(midi);
    ASSERT_TRUE(bin) << bin.ErrorMessage();
    EXPECT_EQ(CryptoHelper::DeCryptContentFile(*bin).Value(), midi);
    EXPECT_NE(*bin, EncryptWithOpenSsl(midi, kTestKey));
}

// The derived keys are kept per key material: more materials than the keeping holds, each used
// again after the others, still open only their own files (a password ending where another's
// salt starts included).
TEST(CryptoHelper, KeptKeysBelongToTheirOwnMaterial) {
    const Bytes midi = smf::File({Bytes{0x00, 0xFF, 0x2F, 0x00}});
    std::vector<ContentKey> keys;
    for (int i = 0; i < 7; ++i)
        keys.push_back(ContentKey{"Kept" + std::to_string(i), {uint8_t(i), 1, 2, 3, 4, 5, 6, 7}});
    keys.push_back(ContentKey{"Kept0", {1, 1, 2, 3, 4, 5, 6, 7}}); // the same password, another salt
    std::vector<Bytes> files;
    for (const ContentKey &key : keys)
        files.push_back(EncryptWithOpenSsl(midi, key));
    for (int round = 0; round < 2; ++round)
        for (size_t k = 0; k < keys.size(); ++k)
            for (size_t f = 0; f < files.size(); ++f) {
                hr::Result<hr::Bytes> plain = CryptoHelper::DeCryptContentFile(files[f], keys[k]);
                if (k == f) {
                    ASSERT_TRUE(plain) << plain.ErrorMessage();
                    EXPECT_EQ(*plain, midi);
                } else {
                    EXPECT_TRUE(!plain || *plain != midi) << "key " << k << " opened file " << f;
                }
            }
}
