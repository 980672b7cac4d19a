// The block hash beside OpenSSL's SHA-1 on the same bytes: an 88-byte record and
// 64 KiB. Prints the throughput ratios and whether OpenSSL uses the CPU's SHA
// instructions (set OPENSSL_ia32cap=":~0x20000000" to turn them off).

#include <benchmark/benchmark.h>
#include <cpuid.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "Crypto.SHA1M.h"
#include "RatioReporter.h"

namespace {

constexpr uint32_t kShaBit = 1u << 29;  // CPUID leaf 7 EBX: SHA extensions

TBytes Input(size_t size) {
  TBytes data(size);
  for (size_t i = 0; i < size; ++i) data[i] = uint8_t(i * 131 + 7);
  return data;
}

void BlockHash(benchmark::State& state) {
  const TBytes data = Input(size_t(state.range(0)));
  THashSHA1_mod hash;
  for (auto _ : state) {
    hash.Update(data.data(), uint32_t(data.size()));
    benchmark::DoNotOptimize(hash.Hash);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

// The first stage alone on the code that needs no SHA instructions.
void FirstStagePortable(benchmark::State& state) {
  const TBytes data = Input(size_t(state.range(0)));
  for (auto _ : state) {
    TSHA1Digest digest = SHA1MDigest(data.data(), data.size(), kSHA1MRoundConstants, TSHA1Code::Portable);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

// OpenSSL at its best: the digest fetched once, one context reused.
void OpenSslSha1(benchmark::State& state) {
  const TBytes data = Input(size_t(state.range(0)));
  EVP_MD* md = EVP_MD_fetch(nullptr, "SHA1", nullptr);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  uint8_t digest[20];
  for (auto _ : state) {
    EVP_DigestInit_ex(ctx, md, nullptr);
    EVP_DigestUpdate(ctx, data.data(), data.size());
    EVP_DigestFinal_ex(ctx, digest, nullptr);
    benchmark::DoNotOptimize(digest);
  }
  EVP_MD_CTX_free(ctx);
  EVP_MD_free(md);
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

BENCHMARK(BlockHash)->Arg(88)->Arg(65536);
BENCHMARK(FirstStagePortable)->Arg(88)->Arg(65536);
BENCHMARK(OpenSslSha1)->Arg(88)->Arg(65536);

bool CpuHasSha() {
  unsigned eax, ebx, ecx, edx;
  return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & kShaBit);
}

// OpenSSL's capability override: its second field holds leaf 7 EBX in its low
// 32 bits, either as the value itself or as "~mask" of bits to clear.
bool OpenSslUsesSha() {
  if (!CpuHasSha()) return false;
  const char* cap = std::getenv("OPENSSL_ia32cap");
  const char* second = cap ? std::strchr(cap, ':') : nullptr;
  if (!second) return true;
  ++second;
  if (*second == '~') return !(std::strtoull(second + 1, nullptr, 0) & kShaBit);
  return std::strtoull(second, nullptr, 0) & kShaBit;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCPU SHA instructions: %s; OpenSSL SHA-1 uses them: %s\n", CpuHasSha() ? "yes" : "no",
              OpenSslUsesSha() ? "yes" : "no");
  reporter.PrintRatio("block hash, 88 bytes (hashes/s):", "BlockHash/88", "OpenSslSha1/88", ">= 0.5x");
  reporter.PrintRatio("block hash, 64 KiB (bytes/s):", "BlockHash/65536", "OpenSslSha1/65536", ">= 0.5x");
  reporter.PrintRatio("portable first stage, 88 bytes:", "FirstStagePortable/88", "OpenSslSha1/88",
                      ">= 0.5x");
  reporter.PrintRatio("portable first stage, 64 KiB:", "FirstStagePortable/65536", "OpenSslSha1/65536",
                      ">= 0.5x");
  benchmark::Shutdown();
  return 0;
}
