#pragma once
// The key material of content files: a password text and an 8-byte salt. The build's own values
// stay inside CryptoHelper.cpp; this type carries other values (tests, tools that re-key).

#include <array>
#include <cstdint>
#include <string>

struct ContentKey {
    std::string password;
    std::array<uint8_t, 8> salt{};
};
