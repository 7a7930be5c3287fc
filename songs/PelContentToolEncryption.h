#pragma once
// The decoder of the content-team game key: Base64, then AES-128-CBC with PKCS7 padding, where
// the key is the UTF-8 bytes of a short text cut or zero-filled to 16 bytes and the IV is those
// same 16 bytes. This hides the listing's folder name from a casual look at the build; it is no
// protection, and the text and key are build settings that never reach a log line.

#include <functional>
#include <string>
#include <string_view>

class PelContentToolEncryption {
public:
    PelContentToolEncryption() = delete;

    // `result` is told true once the Base64 step succeeded, and false on any failure (after a
    // true when the cipher step fails); a failure gives empty text and the warning
    // "Decode Exception: <why>" (the reason names sizes only).
    static std::string Decrypt(std::string_view encryptedText, std::string_view key,
                               const std::function<void(bool)> &result);
    // The inverse, for the tools that make a game key and for fixtures: Base64 of the cipher text
    // (empty, logged, on failure).
    static std::string Encrypt(std::string_view plainText, std::string_view key);
};
