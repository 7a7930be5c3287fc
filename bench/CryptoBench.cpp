// The primitives under the content decryption: the key derivation dominates small files.

#include "platform/services/Crypto.h"

#include <benchmark/benchmark.h>

namespace {

// The 48 bytes asked for span three 20-byte SHA-1 blocks, and each block costs the full 1,000
// iterations, so one call runs about 3,000 HMAC rounds.
void BM_Pbkdf2HmacSha1_1000Iterations48Bytes(benchmark::State &state) {
    const hr::Bytes password(32, 0x42), salt(8, 0x17);
    for (auto _ : state)
        benchmark::DoNotOptimize(hr::Crypto::Pbkdf2HmacSha1(password, salt, 1000, 48));
}
BENCHMARK(BM_Pbkdf2HmacSha1_1000Iterations48Bytes)->Unit(benchmark::kMicrosecond);

void BM_Aes256CbcDecrypt(benchmark::State &state) {
    const hr::Bytes key(32, 1), iv(16, 2);
    // Encrypted once before the loop, so only decryption is timed; the rate below counts
    // ciphertext bytes.
    const hr::Bytes cipher =
        hr::Crypto::AesCbcEncrypt(key, iv, hr::Bytes(static_cast<size_t>(state.range(0)), 7)).Value();
    for (auto _ : state)
        benchmark::DoNotOptimize(hr::Crypto::AesCbcDecrypt(key, iv, cipher));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(cipher.size()));
}
BENCHMARK(BM_Aes256CbcDecrypt)->Arg(16 << 10)->Arg(1 << 20);

void BM_Sha256(benchmark::State &state) {
    const hr::Bytes data(static_cast<size_t>(state.range(0)), 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(hr::Crypto::Sha256(data));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// 22 bytes plus padding fit one 64-byte block, so this size shows the fixed cost of a call; 1 MiB
// shows the bulk rate.
BENCHMARK(BM_Sha256)->Arg(22)->Arg(1 << 20);

void BM_Base64RoundTrip(benchmark::State &state) {
    const hr::Bytes data(static_cast<size_t>(state.range(0)), 0xA5);
    for (auto _ : state)
        benchmark::DoNotOptimize(hr::Crypto::Base64Decode(hr::Crypto::Base64Encode(data)));
    // Counts the raw bytes once per iteration, although each one is both encoded and decoded.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Base64RoundTrip)->Arg(1 << 16);

} // namespace

