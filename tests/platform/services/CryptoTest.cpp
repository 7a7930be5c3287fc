/*
 * Checks key derivation, AES-CBC, SHA-256 and Base64 against published vectors, then against input
 * they must refuse. Small helpers convert between hex text and bytes, so expected values can be
 * compared as strings and a mismatch prints readably. Operations that can fail return a Result,
 * and the cases check it before using the bytes. Encryption and decryption are each compared with
 * the published values as well as run back to back, because a round trip alone would not notice an
 * error made the same way in both directions.
 */
#include "platform/services/Crypto.h"

#include <gtest/gtest.h>
#include <string>

namespace hr {
namespace {

// Reads two digits at a time, so "2b7e" gives 0x2b, 0x7e. An odd last digit is ignored, and a pair
// that does not start with a hex digit makes stoi throw.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Writes the high four bits first, in lowercase. The expected strings below must be lowercase too,
// as they are compared as plain text.
std::string ToHex(ByteView bytes) {
    static const char kDigits[] = "0123456789abcdef"; // immutable
    std::string out;
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// Copies the bytes, so the result does not depend on the text staying alive as the view does.
Bytes BytesOf(std::string_view text) {
    ByteView v = Crypto::AsBytes(text);
    return Bytes(v.begin(), v.end());
}

} // namespace

// RFC 6070 (the 16,777,216-iteration case is left out: it takes seconds and adds no coverage).
TEST(Crypto, Pbkdf2HmacSha1MatchesRfc6070) {
    // Password and salt are strings with a length because the last row has a NUL inside each; a
    // plain C string would end there. The lengths of 25 and 16 matter as well: SHA-1 yields 20
    // bytes, so one needs a second block cut short and the other a cut first block.
    struct Case {
        std::string password, salt;
        int iterations;
        size_t length;
        const char *expected;
    } cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        Result<Bytes> key =
            Crypto::Pbkdf2HmacSha1(Crypto::AsBytes(c.password), Crypto::AsBytes(c.salt), c.iterations, c.length);
        ASSERT_TRUE(key) << key.ErrorMessage();
        EXPECT_EQ(ToHex(*key), c.expected);
    }
}

// PBKDF2 computes its output in independent 20-byte blocks, so 48 bytes are two whole blocks and 8
// bytes of a third. The first block must not change with the length requested.
TEST(Crypto, Pbkdf2LongerOutputContinuesTheSameStream) {
    Result<Bytes> short20 = Crypto::Pbkdf2HmacSha1(Crypto::AsBytes("password"), Crypto::AsBytes("salt"), 2, 20);
    Result<Bytes> long48 = Crypto::Pbkdf2HmacSha1(Crypto::AsBytes("password"), Crypto::AsBytes("salt"), 2, 48);
    ASSERT_TRUE(short20);
    ASSERT_TRUE(long48);
    ASSERT_EQ(long48->size(), 48u);
    EXPECT_TRUE(std::equal(short20->begin(), short20->end(), long48->begin()));
}

TEST(Crypto, Pbkdf2RefusesBadArguments) {
    // Zero iterations and a zero-length key are each refused with an error, not answered with an
    // empty or unworked key.
    EXPECT_FALSE(Crypto::Pbkdf2HmacSha1(Crypto::AsBytes("p"), Crypto::AsBytes("s"), 0, 20));
    EXPECT_FALSE(Crypto::Pbkdf2HmacSha1(Crypto::AsBytes("p"), Crypto::AsBytes("s"), 1, 0));
}

// NIST SP 800-38A, F.2.1 to F.2.6: the four-block CBC examples, through the unpadded path.
TEST(Crypto, AesCbcMatchesSp80038a) {
    const std::string iv = "000102030405060708090a0b0c0d0e0f";
    const std::string plain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                              "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
    struct Case {
        const char *name;
        const char *key;
        const char *cipher;
    } cases[] = {
        {"CBC-AES128 (F.2.1, F.2.2)", "2b7e151628aed2a6abf7158809cf4f3c",
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
         "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
        {"CBC-AES256 (F.2.5, F.2.6)", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
         "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Padding is turned off because the published ciphertext is exactly as long as the
        // plaintext, 64 bytes. PKCS7 would add a fifth block and the comparison would fail.
        Result<Bytes> enc = Crypto::AesCbcEncrypt(FromHex(c.key), FromHex(iv), FromHex(plain), CipherPadding::None);
        ASSERT_TRUE(enc) << enc.ErrorMessage();
        EXPECT_EQ(ToHex(*enc), c.cipher);
        // Decrypts the published ciphertext, not the output from above, so each direction is
        // checked on its own.
        Result<Bytes> dec = Crypto::AesCbcDecrypt(FromHex(c.key), FromHex(iv), FromHex(c.cipher), CipherPadding::None);
        ASSERT_TRUE(dec) << dec.ErrorMessage();
        EXPECT_EQ(ToHex(*dec), plain);
    }
}

TEST(Crypto, Pkcs7RoundTripsEveryLengthAroundABlock) {
    const Bytes key256 = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes key128 = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    for (const Bytes *key : {&key128, &key256}) {
        // The lengths sit on and to either side of 0, 16 and 32, where the amount of padding
        // jumps. For example, 15 bytes encrypt to 16, but 16 bytes encrypt to 32.
        for (size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u}) {
            SCOPED_TRACE(testing::Message() << "key " << key->size() << " bytes, plaintext " << n << " bytes");
            Bytes plain(n);
            for (size_t i = 0; i < n; ++i)
                plain[i] = static_cast<uint8_t>(i * 7 + 1);
            // No padding argument is passed here, so this also pins PKCS7 as the default for both
            // calls.
            Result<Bytes> enc = Crypto::AesCbcEncrypt(*key, iv, plain);
            ASSERT_TRUE(enc) << enc.ErrorMessage();
            // PKCS7 always adds padding: a whole block when the plaintext is already aligned.
            EXPECT_EQ(enc->size(), (n / 16 + 1) * 16);
            Result<Bytes> dec = Crypto::AesCbcDecrypt(*key, iv, *enc);
            ASSERT_TRUE(dec) << dec.ErrorMessage();
            EXPECT_EQ(*dec, plain);
        }
    }
}

TEST(Crypto, DecryptRefusesBadPaddingLengthsAndKeys) {
    const Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    // The text is 24 bytes, so it is padded with 8 more to two blocks, 32 bytes.
    Bytes good = Crypto::AesCbcEncrypt(key, iv, BytesOf("sixteen bytes!!!and more")).Value();

    Bytes wrongKey = key;
    // One flipped key bit scrambles the decrypted blocks, padding included. A random last byte
    // could by chance look like valid padding, but key, IV and text are fixed, so the result is
    // the same on each run.
    wrongKey[0] ^= 1;
    Bytes damagedLastBlock = good;
    // Changing one byte of the last ciphertext block garbles the whole plaintext block it decrypts
    // to, which is where the padding sits.
    damagedLastBlock.back() ^= 0x55;
    // A block whose plaintext ends in 0x00 is never valid PKCS7.
    Bytes zeroPad = Crypto::AesCbcEncrypt(key, iv, Bytes(16, 0), CipherPadding::None).Value();
    // A block ending in 0x02 0x03: the last byte claims three bytes of 0x03.
    Bytes mixedPadPlain(16, 0x41);
    // The final 0x03 claims bytes 13 to 15, but 13 is 0x41 and 14 is 0x02. Looking only at the
    // last byte would accept this, so the check has to compare each byte it claims.
    mixedPadPlain[14] = 0x02;
    mixedPadPlain[15] = 0x03;
    Bytes mixedPad = Crypto::AesCbcEncrypt(key, iv, mixedPadPlain, CipherPadding::None).Value();

    // The rows own copies of key, IV and data, and each departs from a working call in one
    // respect. Dropping a byte from the 32 leaves 31, not whole blocks. A 24-byte key is a legal
    // AES size, but this interface refuses it; the sizes used successfully above are 16 and 32.
    struct Case {
        const char *name;
        Bytes key, iv, data;
        const char *fragment;
    } cases[] = {
        {"wrong key", wrongKey, iv, good, "bad padding"},
        {"damaged last block", key, iv, damagedLastBlock, "bad padding"},
        {"zero padding byte", key, iv, zeroPad, "bad padding"},
        {"inconsistent padding bytes", key, iv, mixedPad, "bad padding"},
        {"empty input", key, iv, {}, "not a whole number"},
        {"not whole blocks", key, iv, Bytes(good.begin(), good.end() - 1), "not a whole number"},
        {"24-byte key", Bytes(24, 1), iv, good, "key of 24 bytes"},
        {"short IV", key, Bytes(8, 0), good, "IV of 8 bytes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Result<Bytes> dec = Crypto::AesCbcDecrypt(c.key, c.iv, c.data);
        ASSERT_FALSE(dec);
        // Padding failures share one message whatever the cause, while wrong sizes are named with
        // the number of bytes given.
        EXPECT_NE(dec.ErrorMessage().find(c.fragment), std::string::npos) << dec.ErrorMessage();
    }
}

TEST(Crypto, UnpaddedEncryptRefusesPartialBlocks) {
    // Without padding nothing can fill the missing sixteenth byte, so 15 bytes are an error
    // instead of being padded silently.
    Result<Bytes> enc = Crypto::AesCbcEncrypt(Bytes(16, 1), Bytes(16, 0), Bytes(15, 0), CipherPadding::None);
    ASSERT_FALSE(enc);
    EXPECT_NE(enc.ErrorMessage().find("not a whole number"), std::string::npos) << enc.ErrorMessage();
}

// FIPS 180-2 appendix B examples, and the empty message.
TEST(Crypto, Sha256MatchesPublishedDigests) {
    // The 56-character message fills less than one 64-byte block, but SHA-256 appends at least 9
    // bytes of its own, and 56 + 9 = 65 forces a second. The million letters exercise a long run
    // of blocks.
    struct Case {
        std::string message;
        const char *digest;
    } cases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case &c : cases) {
        // Labelled by digest, because one of the messages is a million characters long.
        SCOPED_TRACE(c.digest);
        EXPECT_EQ(ToHex(Crypto::Sha256(Crypto::AsBytes(c.message))), c.digest);
    }
}

// RFC 4648 section 10.
TEST(Crypto, Base64MatchesRfc4648AndRoundTrips) {
    // The rows walk through the remainders of length by three, which decide the padding. For "f",
    // 0x66 splits into 011001 and 100000, that is 25 and 32, or "Zg", and "==" fills the group of
    // four.
    struct Case {
        const char *plain;
        const char *encoded;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(Crypto::Base64Encode(Crypto::AsBytes(c.plain)), c.encoded);
        Result<Bytes> dec = Crypto::Base64Decode(c.encoded);
        ASSERT_TRUE(dec) << dec.ErrorMessage();
        EXPECT_EQ(*dec, BytesOf(c.plain));
    }
    // Covers each byte value once, zero included. As 256 is 85 * 3 + 1, the last byte 0xff stands
    // alone and is encoded as "/w==".
    Bytes all(256);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(Crypto::Base64Decode(Crypto::Base64Encode(all)).Value(), all);
}

TEST(Crypto, Base64RefusesMalformedText) {
    // The decoder is strict: padding may not be missing, stand alone or appear before the end, and
    // spaces and line breaks are refused, not skipped. "Zm 9" has a proper length of four, so only
    // its space is at fault, and "Z===" carries just 6 bits, too few for a byte.
    for (const char *text : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zm 9", "Zg==Zg==", "====", "Zm9v\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Crypto::Base64Decode(text));
    }
}

} // namespace hr
