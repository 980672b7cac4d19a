// DEX line parsing: order-book answers of 1,000 lines ("t.o.b") and candle
// answers of 500 candles ("t.c.t") cut into lines, read as envelopes and data
// records and converted into the screens' records, beside the JSON library
// parsing the same envelopes and their data texts alone, in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "DEX.Client.Records.h"
#include "DEX.Server.Types.h"
#include "Exchange.CloudProtocol.h"
#include "RatioReporter.h"

namespace {

// The data travels as a JSON text inside the envelope's JSON, so a reader has to parse twice. The
// closing "\r" is the line end that both readers below cut at; without it ParseOnly would find no
// answer at all.
std::string Answer(const std::string& method, const std::string& data) {
  return DexToJSON(TDEXResponse{method, "", data}) + "\r";
}

std::string OrderBookAnswer() {
  std::string data = R"({"p":"QVX\/NUBX","b":[)";
  for (int i = 0; i < 1000; ++i) {
    // Halfway, the bid array is closed and "s" opened in place of a comma, which leaves 500
    // entries on each side and valid JSON.
    if (i == 500)
      data += R"(],"s":[)";
    else if (i != 0)
      data += ",";
    // The four digits of 1000 + i follow "0.00", so the price grows evenly: i = 7 gives
    // {"b":7.125,"p":0.001007}, and the last line has 0.001999.
    data += R"({"b":)" + std::to_string(i) + ".125,\"p\":0.00" + std::to_string(1000 + i) + "}";
  }
  return Answer("t.o.b", data + "]}");
}

std::string CandlesAnswer() {
  TDexServerCandles candles;
  candles.DEXServerTimeFrame = {"QVX/NUBX", 4, 0, 500};
  // The divisor must stay a double: i / 288 in integers would be 0 for the first 288 candles and
  // give them all the same time.
  for (int i = 0; i < 500; ++i)
    candles.DexServerCandle.push_back({45000 + i / 288.0, 0.01L + i, 0.02L + i, 0.015L + i, 0.017L + i,
                                       1234.5L * i, 1700000000000 + i * 300000});
  return Answer("t.c.t", DexToJSON(candles));
}

// Ten answers in one receipt.
std::string Receipt(const std::string& answer) {
  std::string receipt;
  for (int i = 0; i < 10; ++i) receipt += answer;
  return receipt;
}

// Each iteration starts with a fresh splitter, so no text carries over and the cutting is timed
// along with the parsing. `read` gets the decoded envelope and does the second parse itself.
template <typename TRead>
void ReadLines(benchmark::State& state, const std::string& receipt, TRead read) {
  for (auto _ : state) {
    TCloudLineSplitter splitter;
    splitter.Append(receipt);
    std::string line;
    bool tooLong = false;
    while (splitter.Next(line, tooLong)) read(DexFromJSON<TDEXResponse>(line));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(receipt.size()));
}

// The peer: the envelope and its data text parsed by the JSON library, nothing more.
void ParseOnly(benchmark::State& state, const std::string& receipt) {
  for (auto _ : state) {
    // Text after the last '\r' would be skipped, but a receipt ends with one, so all ten answers
    // are parsed.
    for (size_t start = 0, end; (end = receipt.find('\r', start)) != std::string::npos; start = end + 1) {
      const nlohmann::json envelope =
          nlohmann::json::parse(std::string_view(receipt).substr(start, end - start));
      // The reference spares a copy of the data text, which would otherwise count against the
      // library; it stays valid because `envelope` outlives the parse.
      const nlohmann::json data = nlohmann::json::parse(envelope["d"].get_ref<const std::string&>());
      benchmark::DoNotOptimize(data);
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(receipt.size()));
}

// Built before main runs, so making the answers is in no measurement, and both sides of a ratio
// read identical bytes.
const std::string kBooks = Receipt(OrderBookAnswer());
const std::string kCandles = Receipt(CandlesAnswer());

void DexOrderBook(benchmark::State& state) {
  ReadLines(state, kBooks, [](const TDEXResponse& r) {
    const TDexOrderBook book = DexConvert(DexFromJSON<TDexServerOrderBook>(r.Data));
    benchmark::DoNotOptimize(book);
  });
}
void JsonOrderBook(benchmark::State& state) { ParseOnly(state, kBooks); }
void DexCandles(benchmark::State& state) {
  ReadLines(state, kCandles, [](const TDEXResponse& r) {
    // Only the candle list is converted; the time frame is parsed, then dropped.
    const TDexCandles candles = DexConvert(DexFromJSON<TDexServerCandles>(r.Data).DexServerCandle);
    benchmark::DoNotOptimize(candles);
  });
}
void JsonCandles(benchmark::State& state) { ParseOnly(state, kCandles); }

// main looks the rates up by these function names, so renaming one means changing its strings
// there too.
BENCHMARK(DexOrderBook);
BENCHMARK(JsonOrderBook);
BENCHMARK(DexCandles);
BENCHMARK(JsonCandles);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-44s %8.1f MB/s, JSON library %8.1f MB/s\n",
              "DEX order books (1,000 lines per answer):", reporter.Rate("DexOrderBook") / 1e6,
              reporter.Rate("JsonOrderBook") / 1e6);
  std::printf("%-44s %8.1f MB/s, JSON library %8.1f MB/s\n",
              "DEX candles (500 per answer):", reporter.Rate("DexCandles") / 1e6,
              reporter.Rate("JsonCandles") / 1e6);
  reporter.PrintRatio("order books read into records (bytes/s):", "DexOrderBook", "JsonOrderBook", ">= 0.6x");
  reporter.PrintRatio("candles read into records (bytes/s):", "DexCandles", "JsonCandles", ">= 0.6x");
}
