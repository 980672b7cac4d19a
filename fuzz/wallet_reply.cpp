// An external-chain explorer's reply, for the coin chosen by the first byte,
// and TRON address text.
#include <string>
#include <string_view>

#include "Lib.Exceptions.h"
#include "Tron.Base58.h"
#include "Wallets.Client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kSymbols[] = {"BTC", "LTC", "ETH", "USDT", "TRX", "TRON_USDT"};
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    ParseWalletTransactions(kSymbols[data[0] % 6], "TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t", std::string(rest));
  } catch (const Exception&) {
  }
  // Base58 decoding takes time quadratic in the length: addresses are short.
  try {
    Base58Decode(rest.substr(0, 4096));
  } catch (const Exception&) {
  }
  try {
    TronAddressToHex(rest.substr(0, 256));
  } catch (const Exception&) {
  }
  return 0;
}
