// RSA signing and opening of a 32-byte block hash with a 512-bit account key,
// beside OpenSSL's BN_mod_exp with the same modulus and exponents (the keys
// carry no CRT parameters, so that is the fair peer), and key generation.

#include <benchmark/benchmark.h>
#include <openssl/bn.h>

#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "Crypto.RSA.h"
#include "RatioReporter.h"

namespace {

using TBN = std::unique_ptr<BIGNUM, decltype(&BN_free)>;

struct TFixture {
  TBytes Private = NewRSAKey();
  TBytes Public = RSAPublicKeyOf(Private);
  TBytes Hash = TBytes(32, 0xA5);
  TBytes Sign = RSASignData(Private, Hash);
  TBN N = Component(8), D = Component(84), E = Component(160);
  TBN SignValue = TBN(BN_bin2bn(Sign.data(), int(Sign.size()), nullptr), BN_free);
  TBN Block = TBN(BN_new(), BN_free);

  TFixture() {
    std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);
    BN_mod_exp(Block.get(), SignValue.get(), E.get(), N.get(), ctx.get());
  }

  // The number of the component block at `offset` of the private-key bytes.
  TBN Component(size_t offset) const {
    uint32_t words;
    std::memcpy(&words, Private.data() + offset, 4);
    return TBN(BN_lebin2bn(Private.data() + offset + 8, int(words * 4), nullptr), BN_free);
  }
};

TFixture& Fixture() {
  static TFixture fixture;
  return fixture;
}

void BM_RSASignData(benchmark::State& state) {
  TFixture& f = Fixture();
  for (auto _ : state) benchmark::DoNotOptimize(RSASignData(f.Private, f.Hash));
}

void BM_OpenSSLPrivateModExp(benchmark::State& state) {
  TFixture& f = Fixture();
  std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);
  TBN r(BN_new(), BN_free);
  for (auto _ : state) BN_mod_exp(r.get(), f.Block.get(), f.D.get(), f.N.get(), ctx.get());
}

void BM_RSADecodeSign(benchmark::State& state) {
  TFixture& f = Fixture();
  for (auto _ : state) benchmark::DoNotOptimize(RSADecodeSign(f.Public, f.Sign));
}

void BM_OpenSSLPublicModExp(benchmark::State& state) {
  TFixture& f = Fixture();
  std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);
  TBN r(BN_new(), BN_free);
  for (auto _ : state) BN_mod_exp(r.get(), f.SignValue.get(), f.E.get(), f.N.get(), ctx.get());
}

void BM_NewRSAKey(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(NewRSAKey());
}

BENCHMARK(BM_RSASignData);
BENCHMARK(BM_OpenSSLPrivateModExp);
BENCHMARK(BM_RSADecodeSign);
BENCHMARK(BM_OpenSSLPublicModExp);
// Key generation times vary widely with the prime search: report the median.
BENCHMARK(BM_NewRSAKey)->Iterations(1)->Repetitions(41)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.PrintRatio("RSASignData, 32-byte hash:", "BM_RSASignData", "BM_OpenSSLPrivateModExp", ">= 0.5x");
  reporter.PrintRatio("RSADecodeSign, 32-byte hash:", "BM_RSADecodeSign", "BM_OpenSSLPublicModExp",
                      ">= 0.5x");
  std::printf("%-44s %8.2f ms\n", "NewRSAKey, median per key pair:",
              reporter.Time("BM_NewRSAKey/iterations:1/repeats:41_median") / 1e6);
  benchmark::Shutdown();
}
