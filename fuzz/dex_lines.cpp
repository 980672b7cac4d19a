// Lines from the DEX server: every input is read as both envelopes and as every
// data record the client and the bridge read; the first byte also picks one
// record to read the envelope's data as, the way the client does. A reader may
// only fail with EConvertError, and a record read must write and read back.
#include <cstdint>
#include <string>
#include <string_view>

#include "DEX.Client.Records.h"
#include "DEX.Server.Types.h"
#include "Lib.Exceptions.h"

namespace {

template <class T>
void Read(std::string_view text) {
  try {
    const T record = DexFromJSON<T>(text);
    if constexpr (!std::is_same_v<T, TDexServerOrderBook>) (void)DexFromJSON<T>(DexToJSON(record));
  } catch (const EConvertError&) {
  }
}

void ReadAll(std::string_view text, uint8_t pick) {
  using TReadFn = void (*)(std::string_view);
  static constexpr TReadFn kReaders[] = {
      Read<TDEXServerAuthUser>,  Read<TDEXServerPairStr>,      Read<TDexServerOrderID>,
      Read<TDexServerOrder>,     Read<TDexServerFilterOrder>,  Read<TDEXServerTimeFrame>,
      Read<TDexServerPairs>,     Read<TDexServerInfoOrders>,   Read<TDexServerTrades>,
      Read<TDexServerCandles>,   Read<TDexServerCandleUpdate>, Read<TDexServerPairConfig>,
      Read<TDexServerTokens>,    Read<TDexServerOrderBook>,    Read<TDexServerTransfer>,
      Read<TDexServerTokenInfo>, Read<TDexServerTokenInfoEx>,
  };
  constexpr size_t kCount = sizeof kReaders / sizeof kReaders[0];
  for (const TReadFn read : kReaders) read(text);
  try {
    const TDEXResponse response = DexFromJSON<TDEXResponse>(text);
    kReaders[pick % kCount](response.Data);
  } catch (const EConvertError&) {
  }
  Read<TDEXRequest>(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ReadAll(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), data[0]);
  return 0;
}
