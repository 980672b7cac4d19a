/*
 * Pins the text form of the exchange protocol in both directions. Records go through DexToJSON,
 * and DexMessage wraps the result in an envelope whose data member is again JSON text, closed by a
 * carriage return; DexFromJSON reads the layers back one at a time. Some cases pass through
 * DexConvert, which maps between screen records and server records. The reading tests also fix
 * which gaps count as defaults and which end in an EConvertError, down to its message.
 */
#include "DEX.Server.Types.h"

#include <gtest/gtest.h>

#include "DEX.Client.Records.h"
#include "Lib.Exceptions.h"

namespace {

bool IsAscii(const std::string& text) {
  // Bytes of UTF-8 letters outside ASCII are above 127, which a signed char holds as negative
  // numbers, hence the cast.
  for (const char c : text)
    if (static_cast<unsigned char>(c) > 127) return false;
  return true;
}

TEST(DexProtocol, MessagesAreWrittenExactly) {
  TDexServerTokenInfoEx listing;
  listing.Pair = "ZUR/QVX";
  listing.ListingInfo.CountryOfOrigin = "Zürich \"CH\"\n";
  // The escaping builds up by layer: the slash in QVX/NUBX becomes \/ in the inner text, and the
  // envelope then escapes both characters again, giving \\\/. Numbers keep 15 significant digits,
  // so 123456789012345678 is written 1.23456789012346E17.
  const struct {
    const char* Case;
    std::string Message;
    std::string Expected;
  } rows[] = {
      {"a request without data", DexMessage("t.p", ""), "{\"m\":\"t.p\",\"d\":\"\"}\r"},
      {"a pair, escaped once inside and once more outside",
       DexMessage("s.a", DexToJSON(TDEXServerPairStr{"QVX/NUBX"})),
       R"({"m":"s.a","d":"{\"p\":\"QVX\\\/NUBX\"}"})"
       "\r"},
      {"a buy order: side b, price under c, 0.1 and 1E-7",
       DexMessage("t.o.n", DexToJSON(DexConvert(TDexOrder{true, "A/B", 0.1L, 1e-7L, 45000}))),
       R"({"m":"t.o.n","d":"{\"s\":\"b\",\"p\":\"A\\\/B\",\"a\":0.1,\"c\":1E-7}"})"
       "\r"},
      {"a sell order", DexToJSON(DexConvert(TDexOrder{false, "A/B", 5, 123456789012345678.0L, 0})),
       R"({"s":"s","p":"A\/B","a":5,"c":1.23456789012346E17})"},
      {"the bridge's log-in", DexToJSON(TDEXServerAuthUser{0, "k/ey", kDexProtocolVersion}),
       R"({"i":0,"p":"k\/ey","v":12})"},
      {"a listing's non-ASCII letters, quotes and line feed",
       DexToJSON(TDexServerTokenInfoEx{listing}).substr(0, 41),
       R"({"p":"ZUR\/QVX","t1":0,"t2":0,"t3":0,"t4")"},
      {"an answer envelope", DexToJSON(TDEXResponse{"t.o.n", "fail", ""}),
       R"({"m":"t.o.n","e":"fail","d":""})"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.Message, row.Expected) << row.Case;

  const std::string message = DexMessage("t.l.n", DexToJSON(listing));
  EXPECT_TRUE(IsAscii(message));
  EXPECT_NE(message.find(R"(\"s10\":\"Z\\u00FCrich \\\"CH\\\"\\n\")"), std::string::npos) << message;
  // Read back through both envelopes, the text is the one written.
  const TDEXRequest request = DexFromJSON<TDEXRequest>(message.substr(0, message.size() - 1));
  // The parse above left out the closing carriage return; Data is a JSON text of its own and needs
  // a second parse.
  EXPECT_EQ(DexFromJSON<TDexServerTokenInfoEx>(request.Data).ListingInfo.CountryOfOrigin, "Zürich \"CH\"\n");
}

TEST(DexProtocol, ListingFieldsKeepTheirKeys) {
  TDexServerTokenInfoEx listing;
  listing.Pair = "T/QVX";
  listing.ListingInfo.ChainFork = "fork";
  listing.ListingInfo.TeamBackersInvestors = "team";
  listing.ListingInfo.ICOIEOLaunchPrice = 0.25;
  listing.ListingInfo.ProofDocuments = "last";
  const std::string text = DexToJSON(listing);
  // Searching for neighbouring members pins both the keys and their order, since two swapped keys
  // would still survive a round trip.
  EXPECT_NE(text.find(R"("s7":"fork","s8":"team")"), std::string::npos);
  EXPECT_NE(text.find(R"("d4":0.25,"s23":"","s24":"last"})"), std::string::npos);
  const TDexServerTokenInfoEx back = DexFromJSON<TDexServerTokenInfoEx>(text);
  EXPECT_EQ(back.ListingInfo.ChainFork, "fork");
  EXPECT_EQ(back.ListingInfo.TeamBackersInvestors, "team");
  EXPECT_EQ(back.ListingInfo.ICOIEOLaunchPrice, 0.25);
  EXPECT_EQ(DexToJSON(back), text);
}

TEST(DexProtocol, PairsReadWithAndWithoutCounters) {
  const auto pairs = DexFromJSON<TDexServerPairs>(
      R"({"c":{"v":3,"m":50,"p":1.5,"t":"QVX"},"p":[{"b":"A","c":"B","v":2,"p":-1.5,"mn":1,"mx":3,"r":2.5}],)"
      R"("ct":[{"t":"QVX","s":1}]})");
  EXPECT_EQ(pairs.Config.Version, 3);
  EXPECT_EQ(pairs.Config.MaxOrders, 50);
  EXPECT_EQ(pairs.Config.ListingPrice, 1.5L);
  EXPECT_EQ(pairs.Config.ListingCurrency, "QVX");
  ASSERT_EQ(pairs.Pairs.size(), 1u);
  EXPECT_EQ(pairs.Pairs[0].Percent, -1.5L);
  EXPECT_EQ(pairs.Pairs[0].Ratio, 2.5L);
  ASSERT_EQ(pairs.Counters.size(), 1u);
  EXPECT_EQ(pairs.Counters[0].Status, 1);

  // The counters may be missing or null and then read as an empty list, and a pair without members
  // reads as defaults.
  EXPECT_TRUE(DexFromJSON<TDexServerPairs>(R"({"p":[]})").Counters.empty());
  EXPECT_TRUE(DexFromJSON<TDexServerPairs>(R"({"p":[],"ct":null})").Counters.empty());
  EXPECT_EQ(DexFromJSON<TDexServerPairs>(R"({"p":[{}]})").Pairs.at(0).SymbolBase, "");
}

TEST(DexProtocol, OrderBookAndNestedAnswers) {
  // The letter b has two meanings here: outside it is the list of buys, inside an entry it is the
  // amount. So {"b":3,"p":4} is 3 at a price of 4.
  const auto book = DexFromJSON<TDexServerOrderBook>(
      R"({"p":"A/B","b":[{"b":1,"p":2},{"b":3,"p":4}],"s":[{"b":5,"p":6}]})");
  const TDexOrderBook screen = DexConvert(book);
  ASSERT_EQ(screen.Buy.size(), 2u);
  ASSERT_EQ(screen.Sell.size(), 1u);
  EXPECT_EQ(screen.Buy[1].Amount, 3);
  EXPECT_EQ(screen.Buy[1].Price, 4);
  EXPECT_EQ(screen.Sell[0].Amount, 5);

  // The filter comes back as JSON text inside a string, so its quotes are escaped and it is a
  // second text to parse within the answer.
  const auto orders = DexFromJSON<TDexServerInfoOrders>(
      R"({"p":"{\"p\":\"\",\"f\":1,\"t\":2,\"b\":true,\"s\":false}","o":[{"i":7,"pc":"A/B","c":2}]})");
  EXPECT_TRUE(orders.DexServerFilterOrder.CheckBuy);
  EXPECT_EQ(orders.DexServerFilterOrder.ToDate, 2);
  EXPECT_EQ(orders.InfoOrders.at(0).ID, 7);

  const auto candles = DexFromJSON<TDexServerCandles>(
      R"({"tf":"{\"p\":\"A\/B\",\"i\":4,\"b\":0,\"e\":30}","o":[{"d":45000.5,"t":1700000000000}]})");
  EXPECT_EQ(candles.DEXServerTimeFrame.Pair, "A/B");
  EXPECT_EQ(candles.DEXServerTimeFrame.AEnd, 30);
  // 1700000000000 needs more than 32 bits.
  EXPECT_EQ(candles.DexServerCandle.at(0).Time, 1700000000000);
  EXPECT_EQ(DexFromJSON<TDexServerCandles>(DexToJSON(candles)).DexServerCandle.at(0).DateTime, 45000.5);
}

TEST(DexProtocol, ReadingFailsOnlyWhereTheRulesSay) {
  // 2147483648 is one past the largest signed 32-bit integer. A fraction such as 1.5 fails as an
  // integer, but 5.0 is whole and passes.
  const struct {
    const char* Case;
    std::string_view Text;
    const char* Message;  // nullptr: read
  } rows[] = {
      {"pairs without p", R"({"c":{}})", "member \"p\" is missing"},
      {"pairs with p not an array", R"({"p":{}})", "invalid value \"p\""},
      {"orders without the echoed filter", R"({"o":[]})", "member \"p\" is missing"},
      {"orders whose filter is not JSON", R"({"p":"{","o":[]})", "not a JSON text"},
      {"trades without i", R"({"p":"A/B","o":[]})", "member \"i\" is missing"},
      {"a text where a number belongs", R"({"p":"A/B","i":1,"o":[{"a":"1"}]})", "invalid value \"a\""},
      {"an integer wider than 32 bits", R"({"p":"A/B","i":2147483648,"o":[]})", "invalid value \"i\""},
      {"a fraction where an integer belongs", R"({"p":"A/B","i":1.5,"o":[]})", "invalid value \"i\""},
      {"an element that is no object", R"({"p":"A/B","i":1,"o":[1]})", "invalid value \"o\""},
      {"not JSON", "{\"p\":", "not a JSON text"},
      {"not an object", "[1]", "not a JSON object"},
      {"null members read as defaults", R"({"p":"A/B","i":null,"o":[{"s":null,"a":null,"d":null}]})",
       nullptr},
      {"a whole number with a point", R"({"p":"A/B","i":5.0,"o":[]})", nullptr},
  };
  for (const auto& row : rows) {
    // The first word of Case selects the record type to read, with trades as the fallback, so
    // rewording a case can change what it tests.
    const auto read = [&] {
      if (std::string_view(row.Case).starts_with("pairs"))
        return (void)DexFromJSON<TDexServerPairs>(row.Text);
      if (std::string_view(row.Case).starts_with("orders"))
        return (void)DexFromJSON<TDexServerInfoOrders>(row.Text);
      (void)DexFromJSON<TDexServerTrades>(row.Text);
    };
    if (!row.Message) {
      EXPECT_NO_THROW(read()) << row.Case;
      continue;
    }
    try {
      read();
      ADD_FAILURE() << row.Case << ": read";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), row.Message) << row.Case;
    }
  }
  EXPECT_THROW(DexFromJSON<TDEXResponse>(std::string(100, '[') + std::string(100, ']')), EConvertError);
}

TEST(DexProtocol, TransferOrdersReadSixtyFourBitReceivers) {
  const auto transfer = DexFromJSON<TDexServerTransfer>(R"({"i":4294967297,"t":"NUBX","a":2.5})");
  // 4294967297 is 2^32 + 1, which would come out as 1 if cut to 32 bits.
  EXPECT_EQ(transfer.ToAccount, 4294967297);
  EXPECT_EQ(transfer.Amount, 2.5L);
  EXPECT_EQ(DexToJSON(transfer), R"({"i":4294967297,"t":"NUBX","a":2.5})");
}

}  // namespace
