/*
 * Checks how one received line becomes a typed record and a call on the receiver.
 * TCloudResponse::From parts the command from its arguments, CloudDispatch picks the record and
 * operation by the command, and TCloudRecorder keeps the calls so that tests can read the records
 * back. The session is passed in separately and holds what later steps need, such as the
 * connection ID and access token. Missing or bad fields fall back to defaults in some answers and
 * raise in others, and the tests fix which is which. The last test puts the line splitter in front
 * to cover the whole receiving path.
 */
#include "Exchange.CloudTypes.h"

#include <gtest/gtest.h>

#include <functional>

#include "CloudRecorder.h"
#include "Exchange.CloudDispatch.h"
#include "Exchange.CloudProtocol.h"
#include "Exchange.CloudUtils.h"
#include "Lib.Format.h"
#include "LocalizedText.h"

namespace {

// The recorder is new for each line, while the session belongs to the caller, so what one line
// stores there can be seen after the next.
TCloudRecorder Dispatch(const std::string& line, TCloudSession& session) {
  TCloudRecorder recorder;
  CloudDispatch(TCloudResponse::From(line), recorder, session);
  return recorder;
}

}  // namespace

TEST(CloudRecords, EveryAnswerWordFillsItsRecordAndCallsItsOperation) {
  using R = const TCloudRecorder&;
  // Both dates are captured by value in the checks marked [=]; the expected dates thus come from
  // the same conversion as the received Unix seconds.
  const TDateTime t100 = CloudUnixToDateTime(100), t200 = CloudUnixToDateTime(200);
  const struct {
    std::string line;
    const char* operation;  // nullptr: nothing is called
    // An empty check means that the name of the called operation is all that is compared.
    std::function<void(R)> check;
  } cases[] = {
      {"c2 ABC", "OnInit", [](R r) { EXPECT_EQ(r.Record<TCloudResponseInit>(0).ConnectionID, "ABC"); }},
      {"URKError x y 93", "OnError",
       [](R r) {
         EXPECT_EQ(r.Record<TCloudResponseError>(0).Code, "93");
         // The answer has no text of its own here, so the text is looked up from the code. A text
         // in angle brackets after the code would take its place.
         EXPECT_EQ(r.Record<TCloudResponseError>(0).ErrorString(), "wrong password");
       }},
      {"URKError x y 9001", "OnError",
       [](R r) { EXPECT_EQ(r.Record<TCloudResponseError>(0).ErrorString(), "unknown dex error: 9001"); }},
      {"URKError x y 93 <custom text>", "OnError",
       [](R r) { EXPECT_EQ(r.Record<TCloudResponseError>(0).ErrorString(), "custom text"); }},
      {"URKError x", "OnError",
       [](R r) {
         // Too few fields still report an error, with code and text both empty.
         EXPECT_EQ(r.Record<TCloudResponseError>(0).Code, "");
         EXPECT_EQ(r.Record<TCloudResponseError>(0).Error, "");
       }},
      {"_RegLight x 1234", "OnRegistration",
       [](R r) { EXPECT_EQ(r.Record<TCloudResponseRegistration>(0).AccountID, "1234"); }},
      {"_StartClient x tok 3 77", "OnLogin",
       [](R r) {
         const auto& login = r.Record<TCloudResponseLogin>(0);
         EXPECT_EQ(login.AccessToken, "tok");
         EXPECT_EQ(login.Status, 3);
         EXPECT_EQ(login.AccountID, 77);
       }},
      {"ResponseCommission x 1 2 3", "OnCommission",
       [](R r) {
         // With just three numbers, the second set copies the first.
         const auto& c = r.Record<TCloudResponseCommission>(0);
         EXPECT_EQ(c.CommissionStaticBTC, 1);
         EXPECT_EQ(c.CommissionStaticLTC, 2);
         EXPECT_EQ(c.CommissionStaticETH, 3);
         EXPECT_EQ(c.ToString(), "BTC1=1 LTC1=2 ETH1=3 BTC2=1 LTC2=2 ETH2=3");
       }},
      {"ResponseCommission x 1 2 3 0,5 x", "OnCommission",
       [](R r) {
         const auto& c = r.Record<TCloudResponseCommission>(0);
         // The fallback works per field: 0,5 is read with a decimal comma, "x" gives 0, and the
         // absent third value is taken from the first set, giving 3.
         EXPECT_EQ(c.CommissionStaticBTC, 0.5L);
         EXPECT_EQ(c.CommissionStaticLTC, 0);  // present but no number: its default
         EXPECT_EQ(c.CommissionStaticETH, 3);
       }},
      {"GetCloudAdreses x y 18332 <a1 a2>", "OnAddresses",
       [](R r) {
         // The group loses its brackets and is cut at spaces; the number before it is not taken
         // for an address.
         EXPECT_EQ(r.Record<TCloudResponseGetAddresses>(0).Addresses, (TCloudAddresses{"a1", "a2"}));
       }},
      {"GetCloudAdreses x", "OnAddresses",
       [](R r) {
         EXPECT_TRUE(TCloudAddressesHelper::IsEmpty(r.Record<TCloudResponseGetAddresses>(0).Addresses));
       }},
      {"CreateNewAdres x y {\"result\": \"addr 1\", \"error\": null}", "OnCreateAddress",
       [](R r) {
         EXPECT_EQ(r.Record<TCloudResponseCreateAddress>(0).Address, "addr 1");
         // A JSON null under "error" counts as no error.
         EXPECT_FALSE(r.Record<TCloudResponseCreateAddress>(0).Error);
       }},
      {"CreateNewAdres x y {\"error\": {\"code\": 5}}", "OnCreateAddress",
       [](R r) {
         EXPECT_TRUE(r.Record<TCloudResponseCreateAddress>(0).Error);
         // The error object is written out again from the parsed JSON, so the space after the
         // colon is gone.
         EXPECT_EQ(r.Record<TCloudResponseCreateAddress>(0).ErrorText, "{\"code\":5}");
       }},
      {"CreateNewAdres x y bareaddr", "OnCreateAddress",
       [](R r) { EXPECT_EQ(r.Record<TCloudResponseCreateAddress>(0).Address, "bareaddr"); }},
      {"listtransactions x y 5 <a in 100 0,5 3 id1> <short>", "OnTransactions",
       [=](R r) {
         const auto& list = r.Record<TCloudResponseTransactions>(0).Transactions;
         ASSERT_EQ(list.size(), 2u);  // the count names five; two were received
         // Within the group, 100 is the date in Unix seconds, 0,5 the amount and 3 the
         // confirmations.
         EXPECT_EQ(list[0].ID, "id1");
         EXPECT_EQ(list[0].Date, t100);
         EXPECT_EQ(list[0].Amount, 0.5L);
         EXPECT_EQ(list[0].Confirmations, 3);
         // A group with too few fields still makes an entry, with default values, so the list
         // keeps its length.
         EXPECT_EQ(list[1].ID, "");
       }},
      {"_GetCurAddresses x y <b> <l> <e>", "OnAddress",
       [](R r) { EXPECT_EQ(r.Record<TCloudResponseCurrentAddresses>(0).ToString(), "BTC:b LTC:l ETH:e"); }},
      {"GetWaletFullInfo x y addr=1,25 18332", "OnInfo",
       [](R r) {
         const auto& info = r.Record<TCloudResponseInfo>(0);
         EXPECT_EQ(info.Address, "addr");
         EXPECT_EQ(info.Amount, 1.25L);
         EXPECT_EQ(info.ToString(), Localized("addr=1.25 BTC"));
       }},
      {"GetWalletsFullInfo x y b=1 l=2 e=3 u=4", "OnInfos",
       [](R r) {
         const auto& infos = r.Record<TCloudResponseInfos>(0);
         // Balances are read by position. With four given, the TRX one stays empty; with just two,
         // none is read, not even the first.
         EXPECT_EQ(infos.BalanceETH.Amount, 3);
         EXPECT_EQ(infos.BalanceUSDT.Address, "u");
         EXPECT_EQ(infos.BalanceTRX.Address, "");
       }},
      {"GetWalletsFullInfo x y b=1 l=2", "OnInfos",
       [](R r) { EXPECT_EQ(r.Record<TCloudResponseInfos>(0).BalanceBTC.Address, ""); }},
      {"SendFrom x y tx9", "OnSendTo",
       [](R r) { EXPECT_EQ(r.Record<TCloudResponseSendTo>(0).ToString(), "tx:tx9"); }},
      {"_GetCrRatio x 1 2 3 4", "OnRatio",
       [](R r) {
         EXPECT_EQ(r.Record<TCloudResponseRatio>(0).ToString(), "BTC/USD=1 LTC/USD=2 ETH/USD=3 TRX/USD=4");
       }},
      {"_GetCrRatio x 0,25", "OnRatio",
       [](R r) {
         // One ratio is enough: it fills BTC, and the ratios that were not sent stay 0.
         EXPECT_EQ(r.Record<TCloudResponseRatio>(0).RatioBTC, 0.25L);
         EXPECT_EQ(r.Record<TCloudResponseRatio>(0).RatioTRX, 0);
       }},
      {"UForging2 x 42 TOK 2.5", "OnRequestForging",
       [](R r) { EXPECT_EQ(r.Record<TCloudRequestForging>(0).ToString(), Localized("2.5 TOK -> 42")); }},
      {"_UForging x y 1 txid", "OnForging",
       [](R r) {
         EXPECT_EQ(r.Record<TCloudResponseForging>(0).Result, 1);
         EXPECT_EQ(r.Record<TCloudResponseForging>(0).Tx, "txid");
       }},
      {"_URefund x y 0", "OnRefund", [](R r) { EXPECT_EQ(r.Record<TCloudResponseForging>(0).Tx, ""); }},
      {"GetAccountBalance x y JXT QVX", "OnRequestAccountBalance",
       [](R r) { EXPECT_EQ(r.Record<TCloudRequestAccountBalance>(0).Args, "JXT QVX"); }},
      {"_CreateOffer x y 5000000000", "OnCreateOffer",
       [](R r) { EXPECT_EQ(r.Record<TCloudResponseCreateOffer>(0).OfferID, 5000000000); }},
      {"_GetOffersD x y <1 2 3 1 1 3 0,5 10 9 100 200 300> <bad>", "OnOffers",
       [=](R r) {
         const auto& offers = r.Record<TCloudResponseOffers>(0).Offers;
         ASSERT_EQ(offers.size(), 2u);
         // The ID is the second number of the group, not the first.
         EXPECT_EQ(offers[0].ID, 2);
         EXPECT_EQ(offers[0].AccountID, 3);
         EXPECT_EQ(offers[0].SymbolID2, 3);
         EXPECT_EQ(offers[0].Ratio, 0.5L);
         EXPECT_EQ(offers[0].CrrntAmount, 9);
         EXPECT_EQ(offers[0].StartDate, t100);
         // LastDate is the eleventh number, 200, although 300 follows it.
         EXPECT_EQ(offers[0].LastDate, t200);
         EXPECT_EQ(offers[1].ID, 0);
         // A short group leaves the date at plain 0, which differs from Unix time 0: that would be
         // 25569 in this date type.
         EXPECT_EQ(offers[1].StartDate, 0);
       }},
      {"_GetOfferAccount x 55", "OnOfferAccount",
       [](R r) { EXPECT_EQ(r.Record<TCloudResponseOfferAccount>(0).AccountID, 55); }},
      {"UTransfer x 9 4 1.5", "OnRequestTransfer",
       [](R r) {
         const auto& t = r.Record<TCloudRequestTransfer>(0);
         // The symbol field may be a number or a name: 4 fills SymbolID and leaves Symbol empty,
         // while DIZ fills Symbol. Without the amount nothing is read, so even the account 9 is
         // left at 0.
         EXPECT_EQ(t.ToAccountID, 9);
         EXPECT_EQ(t.SymbolID, 4);
         EXPECT_EQ(t.Symbol, "");
         EXPECT_EQ(t.Amount, 1.5L);
       }},
      {"UTransfer x 9 DIZ 1.5", "OnRequestTransfer",
       [](R r) { EXPECT_EQ(r.Record<TCloudRequestTransfer>(0).Symbol, "DIZ"); }},
      {"UTransfer x 9 4", "OnRequestTransfer",
       [](R r) { EXPECT_EQ(r.Record<TCloudRequestTransfer>(0).ToAccountID, 0); }},
      {"_UTransfer x", nullptr, nullptr},
      {"_Exchange x 7 JXT 2,5 11", "OnRequestExchange",
       [](R r) {
         const auto& e = r.Record<TCloudRequestExchange>(0);
         EXPECT_EQ(e.ToAccount, 7);
         // In this request the symbol is kept as text. Its amount is strict: a missing or
         // unreadable one raises, as a later test shows.
         EXPECT_EQ(e.Symbol, "JXT");
         EXPECT_EQ(e.Amount, 2.5L);
         EXPECT_EQ(e.ActionID, 11);
       }},
      {"_ExchangeBack x 12", "OnRequestExchangeBack",
       [](R r) { EXPECT_EQ(r.Record<TCloudRequestExchangeBack>(0).ActionID, 12); }},
      {"_KillOffer x y 5 abc 7", "OnKillOffers",
       [](R r) {
         // "abc" is no number and is left out, while the IDs around it are kept.
         EXPECT_EQ(r.Record<TCloudResponseKillOffers>(0).Offers, (std::vector<int64_t>{5, 7}));
       }},
      {"_GetActiveOffers x y", "OnActiveOffers",
       [](R r) { EXPECT_TRUE(r.Record<TCloudResponseOffers>(0).Offers.empty()); }},
      {"_GetClosedOffers x y <1>", "OnClosedOffers",
       [](R r) { EXPECT_EQ(r.Record<TCloudResponseOffers>(0).Offers.size(), 1u); }},
      {"_GetHistoryOffers x y", "OnHistoryOffers", nullptr},
      {"_GetPairsSummary x y <1 3 0.5 10 z 100 0.4 z 0.3 0.6> <1>", "OnPairsSummary",
       [=](R r) {
         const auto& pairs = r.Record<TCloudResponsePairs>(0).Pairs;
         ASSERT_EQ(pairs.size(), 2u);
         // Ratio24hAgo is the seventh field and High the tenth; the "z" fields between them do not
         // stop the rest from being read.
         EXPECT_EQ(pairs[0].Ratio24hAgo, 0.4L);
         EXPECT_EQ(pairs[0].High, 0.6L);
         EXPECT_EQ(pairs[0].LastDate, t100);
         EXPECT_EQ(pairs[1].SymbolID1, 0);
       }},
      {"_SetNotifications x y 1", "OnSetNotifications",
       [](R r) { EXPECT_TRUE(r.Record<TCloudResponseNotifications>(0).Enabled); }},
      {"NotifyEvent x y", "OnNotifyEvent",
       [](R r) { EXPECT_EQ(r.Record<TCloudResponseNotifyEvent>(0).EventCode, -1); }},
      {"NotifyEvent x y 2 1 3", "OnNotifyEvent",
       [](R r) { EXPECT_EQ(r.Record<TCloudResponseNotifyEvent>(0).SymbolID2, 3); }},
      {"_GetCandles x y 1 3 5 <100 1 2 0,5 3 10>  <1>", "OnCandles",
       [=](R r) {
         const auto& c = r.Record<TCloudResponseCandles>(0);
         EXPECT_EQ(c.SymbolID1, 1);
         EXPECT_EQ(c.SymbolID2, 3);
         EXPECT_EQ(c.IntervalCode, 5);
         ASSERT_EQ(c.Candles.size(), 2u);  // the empty field is skipped, the short one is all zero
         // The group starts with its Unix time, kept both as received and as a date. In the short
         // group the single 1 stands in that place too, yet UnixTime stays 0 because short groups
         // are not read in part.
         EXPECT_EQ(c.Candles[0].UnixTime, 100);
         EXPECT_EQ(c.Candles[0].DateTime, t100);
         EXPECT_EQ(c.Candles[0].Min, 0.5L);
         EXPECT_EQ(c.Candles[0].Volume, 10);
         EXPECT_EQ(c.Candles[1].UnixTime, 0);
       }},
      {"_GetTradingHistory x y 1 3 <2 1,5 0.25 200>", "OnTradingHistory",
       [=](R r) {
         const auto& t = r.Record<TCloudResponseTrades>(0);
         ASSERT_EQ(t.Trades.size(), 1u);
         // The four fields are read in order, here 2 as direction, 1,5 as volume and 200 as date.
         EXPECT_EQ(t.Trades[0].Direction, 2);
         EXPECT_EQ(t.Trades[0].Volume, 1.5L);
         EXPECT_EQ(t.Trades[0].Date, t200);
       }},
      {"ChangeBalance x y a=2 5555", "OnChangeBalance",
       [](R r) { EXPECT_EQ(r.Record<TCloudResponseInfo>(0).Port, "5555"); }},
      {"Nonsense", "OnError",
       [](R r) {
         // An unknown command is not dropped: it reaches OnError with code "0", whose text is
         // "unknown response".
         EXPECT_EQ(r.Record<TCloudResponseError>(0).Code, "0");
         EXPECT_EQ(r.Record<TCloudResponseError>(0).ToString(), "0:unknown response");
       }},
      {"c2x ABC", "OnError", nullptr},  // words are compared exactly
      {"_getcrratio x 1", "OnError", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // A new session for each case keeps a stored connection ID or token from reaching the next
    // one.
    TCloudSession session;
    const TCloudRecorder recorder = Dispatch(c.line, session);
    if (c.operation == nullptr) {
      EXPECT_TRUE(recorder.Calls.empty());
      continue;
    }
    // Exactly one call is expected. ASSERT ends the test here on a mismatch, before the check
    // could ask for a record that was not made.
    ASSERT_EQ(recorder.Names(), std::vector<std::string>{c.operation});
    if (c.check) c.check(recorder);
  }
}

TEST(CloudRecords, StrictValuesThatAreNoNumberRaise) {
  // These fields have no default. Some values are plain text or missing; others are numbers of the
  // wrong kind, such as 1.5 for a whole number or 4294967296, which is 2^32 and does not fit in 32
  // bits.
  for (const char* line :
       {"_Exchange x 7 JXT abc 11", "_Exchange x 7 JXT",
        "GetWaletFullInfo x y addr=", "GetWaletFullInfo x y addr", "GetWalletsFullInfo x y b=z l=2 e=3",
        "_UForging x y 1.5", "_UForging x y 4294967296", "listtransactions x y 1 <a in 1.5 1 3 id>",
        "listtransactions x y 1 <a in 1 x 3 id>"}) {
    TCloudSession session;
    TCloudRecorder recorder;
    EXPECT_THROW(CloudDispatch(TCloudResponse::From(line), recorder, session), EConvertError) << line;
    // The record must be complete before its operation is called, so a value that raises leaves no
    // call behind.
    EXPECT_TRUE(recorder.Calls.empty()) << line;
  }
}

TEST(CloudRecords, GreetingAndLoginAreKept) {
  TCloudSession session;
  Dispatch("c2 ABC", session);
  // The token is kept even though the status and account fields are missing from this answer.
  Dispatch("_StartClient x tok", session);
  EXPECT_EQ(session.ConnectionID, "ABC");
  EXPECT_EQ(session.AccessToken, "tok");
}

TEST(CloudRecords, SplitAndTextForms) {
  EXPECT_EQ(TCloudResponse::From("c2 ABC").Args, "ABC");
  EXPECT_EQ(TCloudResponse::From("c2").Command, "c2");
  // Without a space the whole line is the command and the arguments are empty.
  EXPECT_EQ(TCloudResponse::From("c2").Args, "");
  EXPECT_EQ(TCloudBalance::From("addr=0.5").Amount, 0.5L);
  // Without "=" the text is not taken as an address. Here that gives an empty balance, while the
  // same text in a GetWaletFullInfo answer raises.
  EXPECT_EQ(TCloudBalance::From("addr").Address, "");
  EXPECT_EQ((TCloudResponseError{"1112", ""}.ErrorString()), "wrong ratio");
  // A text that came with the error wins over the one looked up from its code.
  EXPECT_EQ((TCloudResponseError{"1112", "x"}.ErrorString()), "x");
  EXPECT_EQ((TCloudResponseError{"93", ""}.ToString()), "93:wrong password");
  EXPECT_EQ((TCloudResponseForging{"t", 1}.ToString()), "1");
  TCloudTransaction tx;
  tx.ID = "i";
  // Dates count days, with the time of day as the fraction: 25569 is 1970-01-01, so 25569.5 prints
  // as noon of that day.
  tx.Date = 25569.5;
  tx.Amount = 0.5L;
  EXPECT_EQ(tx.ToString(),
            Localized("tx:i address: operation: date:1970-01-01T12:00:00.000Z amount:0.5 confirmations:0"));
  TCloudOffer offer;
  offer.ID = 1;
  offer.SymbolID1 = 1;
  offer.SymbolID2 = 9;
  // A search that may match only at position 0 is a test for a prefix, so the rest of the text
  // stays open. Symbol 9 has no name, which leaves nothing after the slash.
  EXPECT_EQ(offer.ToString().rfind("1 0 0 BTC/ 0 0 ", 0), 0u) << offer.ToString();
  TCloudPair pair;
  pair.SymbolID1 = 4;
  pair.SymbolID2 = 5;
  EXPECT_EQ(pair.ToString().rfind("JXT/QVX 0 0 0 ", 0), 0u) << pair.ToString();
}

TEST(CloudRecords, ARecordedRunCutAnywhereGivesTheSameCalls) {
  // The ten answers mix normal calls, an unknown command, one that calls nothing ("_UTransfer x")
  // and one that raises (the "abc" amount).
  const std::string answers[] = {"_GetCrRatio x 1 2 3 4",
                                 "_GetOffersD x y <1 2 3 1 1 3 0,5 10 9 100 200 300> <b>",
                                 "_GetCandles x y 1 3 5 <100 1 2 0,5 3 10>",
                                 "URKError x y 93",
                                 "_UTransfer x",
                                 "NotifyEvent x y 2 1 3",
                                 "Unknown",
                                 "_Exchange x 7 JXT abc 11",
                                 "ChangeBalance x y a=2 5555",
                                 "_KillOffer x y 5 7"};
  std::string run;
  // Every fourth line ends in a lone LF and the others in CR LF, so each terminator holds exactly
  // one LF; the search for line ends below relies on that.
  for (int i = 0; i < 50; ++i) run += answers[i % std::size(answers)] + (i % 4 == 3 ? "\n" : "\r\n");
  // The calls, each with the ratio or code it carries, for the run received in `pieces`.
  const auto calls = [](const std::vector<std::string>& pieces) {
    // Recorder, session and splitter are all new for each run, so runs cut at different places can
    // be compared.
    TCloudRecorder recorder;
    TCloudSession session;
    TCloudLineSplitter splitter;
    std::vector<std::string> calls;
    size_t errors = 0;
    for (const std::string& piece : pieces) {
      splitter.Append(piece);
      std::string line;
      bool tooLong = false;
      while (splitter.Next(line, tooLong)) {
        try {
          CloudDispatch(TCloudResponse::From(line), recorder, session);
          // A line may call nothing, so a name is added only when the recorder has grown. The list
          // also holds format errors, which the recorder does not, hence the subtraction. After
          // the first error the list has 7 entries and the recorder 6; the next call makes it 7,
          // which is more than 7 - 1. Without the subtraction that call would be lost.
          if (recorder.Calls.size() > calls.size() - errors) calls.push_back(recorder.Calls.back().Name);
        } catch (const ECloudFormatError&) {
          calls.push_back("format error");
          ++errors;
        }
      }
    }
    return calls;
  };
  const std::vector<std::string> whole = calls({run});
  // The 50 lines are five rounds of the ten answers, and each round gives eight calls, one format
  // error and one silent line.
  ASSERT_EQ(whole.size(), 45u);  // 40 calls and 5 format errors; "_UTransfer" calls nothing
  // In the first round "_UTransfer x" adds nothing, so the eighth line, the one that raises, lands
  // at index 6.
  EXPECT_EQ(whole[6], "format error");
  // Every cut of the first dozen lines meets every answer kind and terminator; the
  // splitter's own test cuts the whole run, and the calls follow from the lines.
  size_t dozen = 0;
  // Each step moves just past the next LF, so after twelve steps the head ends on a full line.
  for (int line = 0; line < 12; ++line) dozen = run.find('\n', dozen) + 1;
  const std::string head = run.substr(0, dozen);
  const std::vector<std::string> headCalls = calls({head});
  // The twelve lines give 11 entries, which must be the start of the full list. This settles the
  // expected result before any cut is tried.
  ASSERT_EQ(std::vector<std::string>(whole.begin(), whole.begin() + ptrdiff_t(headCalls.size())), headCalls);
  // Each cut replays the whole head from the beginning, so the work grows with the square of its
  // length; the short head keeps that small.
  for (size_t cut = 1; cut < dozen; ++cut)
    ASSERT_EQ(calls({head.substr(0, cut), head.substr(cut)}), headCalls) << cut;
}
