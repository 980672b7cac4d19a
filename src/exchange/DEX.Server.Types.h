#pragma once
// The DEX server's wire records: the two envelopes and the short-key data
// records they carry. A message is one compact JSON object ended by CR; its
// "d" is a JSON string holding the data record's own JSON text.
//
// Writing: keys in the record's order, pure ASCII ("/" as "\/", every other
// character below 32 or above 127 as "\u" and four upper-case hex digits), whole
// numbers in decimal, other numbers with 15 significant digits ("0.1", "1E-7").
// Reading: a member absent or null reads as empty text, 0 or false; a member of
// the wrong kind, an integer outside its field, a required member missing, or a
// text that is not JSON raise EConvertError. Unknown members are ignored.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Lib.Types.h"

// The protocol version the wallet's log-in names; the bridge names it too.
inline constexpr int32_t kDexProtocolVersion = 12;
inline constexpr char kDexLineEnd = '\r';

struct TDEXRequest {
  std::string Method;  // "m"
  std::string Data;    // "d": the data record's JSON text, empty for none
};

struct TDEXResponse {
  std::string Method;  // "m"
  std::string Error;   // "e": empty on success
  std::string Data;    // "d"
};

struct TDEXServerAuthUser {
  int32_t ID = 0;       // "i": the account ID
  std::string Pass;     // "p"
  int32_t Version = 0;  // "v"
};

struct TDEXServerPairStr {
  std::string Pair;  // "p": base "/" counter
};

struct TDexServerOrderID {
  int32_t OrderID = 0;  // "i"
};

struct TDexServerOrder {
  std::string Side;        // "s": "b" buy, "s" sell
  std::string Pair;        // "p"
  long double Amount = 0;  // "a": of the base token
  long double Price = 0;   // "c": in the counter token
};

struct TDexServerFilterOrder {
  std::string Pair;        // "p": empty for every pair
  TDateTime FromDate = 0;  // "f", UTC
  TDateTime ToDate = 0;    // "t", UTC
  bool CheckBuy = false;   // "b"
  bool CheckSell = false;  // "s"
};

struct TDEXServerTimeFrame {
  std::string Pair;    // "p"
  int32_t Period = 0;  // "i"
  int32_t ABegin = 0;  // "b"
  int32_t AEnd = 0;    // "e"
};

struct TDexServerConfig {
  int32_t Version = 0;           // "c.v"
  int32_t MaxOrders = 0;         // "c.m"
  long double ListingPrice = 0;  // "c.p"
  std::string ListingCurrency;   // "c.t"
};

struct TDexServerPair {
  std::string SymbolBase;     // "b"
  std::string SymbolCounter;  // "c"
  long double Volume = 0;     // "v"
  long double Percent = 0;    // "p"
  long double Min = 0;        // "mn"
  long double Max = 0;        // "mx"
  long double Ratio = 0;      // "r"
};

struct TDexServerCounter {
  std::string Symbol;  // "t"
  int32_t Status = 0;  // "s"
};

struct TDexServerPairs {
  TDexServerConfig Config;                  // "c"
  std::vector<TDexServerPair> Pairs;        // "p", required
  std::vector<TDexServerCounter> Counters;  // "ct", optional
};

struct TDexServerInfoOrder {
  int32_t ID = 0;            // "i"
  std::string Side;          // "s"
  std::string Pair;          // "pc"
  long double Amount = 0;    // "a"
  long double Balance = 0;   // "b"
  long double Price = 0;     // "p"
  long double PriceAvg = 0;  // "pa"
  int32_t Status = 0;        // "c"
  TDateTime dtCreate = 0;    // "d", UTC
  TDateTime dtClose = 0;     // "dc", UTC
  long double Fee = 0;       // "f"
};

struct TDexServerInfoOrders {
  TDexServerFilterOrder DexServerFilterOrder;   // "p": its JSON text, required
  std::vector<TDexServerInfoOrder> InfoOrders;  // "o", required
};

struct TDexServerTrade {
  int32_t ID = 0;          // "i"
  int32_t OrderID = 0;     // "o"
  std::string Side;        // "s"
  long double Amount = 0;  // "a"
  long double Price = 0;   // "p"
  TDateTime dtCreate = 0;  // "d", UTC
};

struct TDexServerTrades {
  std::string Pair;                     // "p", required
  int32_t OrderID = 0;                  // "i", required
  std::vector<TDexServerTrade> Trades;  // "o", required
};

struct TDexServerCandle {
  TDateTime DateTime = 0;  // "d", UTC
  long double Min = 0;     // "mn"
  long double Max = 0;     // "mx"
  long double Open = 0;    // "o"
  long double Close = 0;   // "c"
  long double Volume = 0;  // "v"
  int64_t Time = 0;        // "t"
};

struct TDexServerCandles {
  TDEXServerTimeFrame DEXServerTimeFrame;         // "tf": its JSON text, required
  std::vector<TDexServerCandle> DexServerCandle;  // "o", required
};

struct TDexServerCandleUpdate {
  std::string Pair;        // "p"
  int32_t Period = 0;      // "t"
  long double Min = 0;     // "mn"
  long double Max = 0;     // "mx"
  long double Ratio = 0;   // "r"
  long double Open = 0;    // "o"
  long double Volume = 0;  // "v"
};

struct TDexServerPairConfig {
  std::string Pair;             // "p"
  long double Emission = 0;     // "e"
  long double Volume = 0;       // "v"
  int32_t Rate = 0;             // "r"
  long double MinBase = 0;      // "mb"
  long double MinCounter = 0;   // "mc"
  long double MinOrder = 0;     // "mo"
  long double StepBase = 0;     // "sb"
  long double StepCounter = 0;  // "sc"
  long double FeeBuy = 0;       // "fb"
  long double FeeSell = 0;      // "fs"
  TDateTime DateCreate = 0;     // "d"
};

struct TDexServerToken {
  std::string Token;       // "t"
  int32_t Status = 0;      // "s"
  TDateTime dtCreate = 0;  // "d"
  std::string Counter;     // "c"
};

struct TDexServerTokens {
  std::vector<TDexServerToken> Tokens;  // "o", required
};

struct TDexServerLineBook {
  long double Amount = 0;  // "b"
  long double Price = 0;   // "p"
};

// Only read: the program never writes an order book.
struct TDexServerOrderBook {
  std::string Pair;                      // "p", required
  std::vector<TDexServerLineBook> Buy;   // "b", required
  std::vector<TDexServerLineBook> Sell;  // "s", required
};

struct TDexServerTransfer {
  int64_t ToAccount = 0;   // "i": the receiver
  std::string Token;       // "t": the token's symbol
  long double Amount = 0;  // "a": whole token units
};

struct TDexServerTokenInfo {
  int64_t ID = 0;           // "i"
  int64_t OwnerID = 0;      // "a"
  std::string Symbol;       // "t"
  int32_t Decimals = 0;     // "d": 0..255
  int64_t TotalSupply = 0;  // "s": smallest units
  TDateTime RegDate = 0;    // "dt", UTC
  int32_t CounterID = 0;    // "c"
};

// Carried flattened inside TDexServerTokenInfoEx.
struct TDexServerListingInfo {
  double KYO = 0;                          // "t1"
  double ROI = 0;                          // "t2"
  double CirculationSupply = 0;            // "t3"
  double TotalSupply = 0;                  // "t4"
  double MaxSupply = 0;                    // "t5"
  std::string Email;                       // "s1"
  std::string Subject;                     // "s2"
  std::string Relationship;                // "s3"
  TDateTime ProjectLaunchDate = 0;         // "d1"
  std::string CryptoassetTags;             // "s4"
  std::string OneLinerDescription;         // "s5"
  std::string DetailedProjectDescription;  // "s6"
  std::string ChainFork;                   // "s7"
  std::string TeamBackersInvestors;        // "s8"
  std::string MediaCoverage;               // "s9"
  std::string CountryOfOrigin;             // "s10"
  std::string Website1;                    // "s11"
  std::string Website2;                    // "s12"
  std::string SourceCode;                  // "s13"
  std::string Whitepaper;                  // "s14"
  std::string Announcement;                // "s15"
  std::string Twitter;                     // "s16"
  std::string Reddit;                      // "s17"
  std::string Facebook;                    // "s18"
  std::string Youtube;                     // "s19"
  std::string Chat1;                       // "s20"
  std::string Chat2;                       // "s21"
  std::string Linkedin;                    // "s22"
  TDateTime ICOIEOStartDate = 0;           // "d2"
  TDateTime ICOIEOEndDate = 0;             // "d3"
  double ICOIEOLaunchPrice = 0;            // "d4"
  std::string PublicVerificationPost;      // "s23"
  std::string ProofDocuments;              // "s24"
};

struct TDexServerTokenInfoEx {
  std::string Pair;  // "p": listed token "/" counter
  TDexServerListingInfo ListingInfo;
};

// The JSON text of a record, and a record read from JSON text. Defined for the
// envelopes and every data record above except the element records, which are
// converted inside their containers (and the order book, which is only read).
template <class T>
std::string DexToJSON(const T& record);
template <class T>
T DexFromJSON(std::string_view text);

// The bytes of one message: the envelope's JSON text and CR.
std::string DexMessage(const std::string& method, const std::string& data);
