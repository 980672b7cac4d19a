// Cloud exchange line parsing: answers of 100 offers ("_GetOffersD") and of 500
// candles ("_GetCandles") cut into lines and read into their records, beside a
// bare tokeniser over the same bytes that splits at blanks and brackets and makes
// the same number and date conversions, in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "Exchange.CloudProtocol.h"
#include "Exchange.CloudTypes.h"
#include "Exchange.CloudUtils.h"
#include "RatioReporter.h"

namespace {

// The header stands outside the brackets, and each of the 100 groups holds twelve values in the
// order of kOfferKinds: six whole numbers, three amounts, three Unix times. For i = 3 the group is
// "<1 1003 77 2 1 3 0,1021 12.5 3.25 1700000000 1700003600 1800000000>"; its first amount has a
// decimal comma, the other two a point.
std::string OffersAnswer() {
  std::string line = "_GetOffersD 0 ok";
  for (int i = 0; i < 100; ++i)
    line += " <1 " + std::to_string(1000 + i) + " 77 " + std::to_string(1 + i % 2) + " 1 3 0," +
            std::to_string(1000 + i * 7) + " 12.5 " + std::to_string(i) +
            ".25 1700000000 1700003600 1800000000>";
  return line + "\r\n";
}

// Each group is a Unix time and five amounts, as kCandleKinds lists them, the times 300 seconds
// apart. For i = 2 it is "<1700000600 0.0102 0.0103 0.0099 0.0104 6.5>".
std::string CandlesAnswer() {
  std::string line = "_GetCandles 0 ok 1 3 5";
  for (int i = 0; i < 500; ++i)
    line += " <" + std::to_string(1700000000 + i * 300) + " 0.0" + std::to_string(100 + i) + " 0.0" +
            std::to_string(101 + i) + " 0.0099 0.0" + std::to_string(102 + i) + " " + std::to_string(i * 3) +
            ".5>";
  return line + "\r\n";
}

// Ten answers in one receipt.
std::string Receipt(const std::string& answer) {
  std::string receipt;
  for (int i = 0; i < 10; ++i) receipt += answer;
  return receipt;
}

// Each iteration starts with a fresh splitter, takes the whole receipt in one Append and draws
// lines until Next returns false, so splitting and record building are both timed.
template <typename TAnswer>
void ReadLines(benchmark::State& state, const std::string& receipt) {
  for (auto _ : state) {
    TCloudLineSplitter splitter;
    splitter.Append(receipt);
    std::string line;
    bool tooLong = false;
    while (splitter.Next(line, tooLong)) {
      const TAnswer answer = CloudRead<TAnswer>(TCloudResponse::From(line));
      benchmark::DoNotOptimize(answer);
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(receipt.size()));
}

// The bare peer: tokens between blanks, brackets and line ends; in a group the
// value at each position gets the conversion its record makes of it.
enum TKind : uint8_t { kInt, kAmount, kDate };

// N comes from the kinds array, so the bound on position follows the length of the table passed
// in.
template <size_t N>
void Tokenise(benchmark::State& state, const std::string& receipt, const TKind (&kinds)[N]) {
  for (auto _ : state) {
    long double sum = 0;
    size_t position = 0;
    bool inGroup = false;
    size_t start = 0;
    // The loop runs one step past the end, where a made-up line end closes a token that reaches
    // the last byte.
    for (size_t i = 0; i <= receipt.size(); ++i) {
      const char c = i < receipt.size() ? receipt[i] : '\n';
      // A comma is no separator, so "0,1021" stays one token.
      if (c != ' ' && c != '<' && c != '>' && c != '\r' && c != '\n') continue;
      // An empty token, as between "> " and "<", is skipped, and so are the header's words outside
      // a group. The position test keeps the index inside kinds.
      if (i > start && inGroup && position < N) {
        const std::string token(receipt, start, i - start);
        switch (kinds[position]) {
          case kInt: sum += CloudStrToInt64Def(token, 0); break;
          case kAmount: sum += CloudStrToAmountDef(token, 0); break;
          case kDate: sum += CloudUnixToDateTime(CloudStrToInt64Def(token, 0)); break;
        }
      }
      // This must precede the bracket tests below: the token that ends at '>' still belongs to its
      // group.
      if (i > start && inGroup) ++position;
      if (c == '<') inGroup = true, position = 0;
      if (c == '>') inGroup = false;
      start = i + 1;
    }
    // Using the sum keeps the compiler from dropping the conversions.
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(receipt.size()));
}

// Both receipts are built before main runs, so making them is never timed.
const std::string kOffers = Receipt(OffersAnswer());
const std::string kCandles = Receipt(CandlesAnswer());
constexpr TKind kOfferKinds[] = {kInt,    kInt,    kInt,    kInt,  kInt,  kInt,
                                 kAmount, kAmount, kAmount, kDate, kDate, kDate};
constexpr TKind kCandleKinds[] = {kDate, kAmount, kAmount, kAmount, kAmount, kAmount};

void CloudOffers(benchmark::State& state) { ReadLines<TCloudResponseOffers>(state, kOffers); }
void TokeniserOffers(benchmark::State& state) { Tokenise(state, kOffers, kOfferKinds); }
void CloudCandles(benchmark::State& state) { ReadLines<TCloudResponseCandles>(state, kCandles); }
void TokeniserCandles(benchmark::State& state) { Tokenise(state, kCandles, kCandleKinds); }

BENCHMARK(CloudOffers);
BENCHMARK(TokeniserOffers);
BENCHMARK(CloudCandles);
BENCHMARK(TokeniserCandles);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Rates are looked up by benchmark name, which is the bare function name here because no
  // arguments or repetitions are set.
  std::printf("\n%-44s %8.1f MB/s, tokeniser %8.1f MB/s\n",
              "cloud offers (100 per answer):", reporter.Rate("CloudOffers") / 1e6,
              reporter.Rate("TokeniserOffers") / 1e6);
  std::printf("%-44s %8.1f MB/s, tokeniser %8.1f MB/s\n",
              "cloud candles (500 per answer):", reporter.Rate("CloudCandles") / 1e6,
              reporter.Rate("TokeniserCandles") / 1e6);
  reporter.PrintRatio("offers read into records (bytes/s):", "CloudOffers", "TokeniserOffers", ">= 0.5x");
  reporter.PrintRatio("candles read into records (bytes/s):", "CloudCandles", "TokeniserCandles", ">= 0.5x");
  benchmark::Shutdown();
  return 0;
}
