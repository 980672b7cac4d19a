// The exchange clients' reports, calls and questions, as the core hands them
// to the clients' factories: each does what the core's member of its name does,
// once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppExchangeFixture.h"

namespace {

class TAppCoreExchangeReports : public TAppExchangeFixture {
 protected:
  // What `call` logs and raises.
  std::pair<std::vector<std::string>, std::string> Effect(const std::function<void()>& call) {
    // Clearing first leaves in the pair just what this one call wrote. MessageOf turns a raised
    // exception into its text and gives "no exception" otherwise, so refusals can be compared as
    // well as successes.
    FLog.Clear();
    const std::string raised = MessageOf(call);
    return {FLog.Calls, raised};
  }
};

// Each row runs the report held by a factory's double and then the core's member itself, with the
// same arguments, and compares log and message. A report wired to another member, or one that logs
// its effect twice, differs from the direct call.
TEST_F(TAppCoreExchangeReports, EachReportAndCallDoesWhatItsMemberDoes) {
  StartAndSignIn();
  const TAppDoubles& d = FDoubles;
  TDexPairConfig config;
  config.Pair = "E/F";
  const struct {
    const char* Name;
    std::function<void()> Report;
    std::function<void()> Member;
  } cases[] = {
      {"a payout of the bridge",
       [&] {
         d.DEXNodeReports.SendRequest(TBytes{1, 2});
       },
       [&] {
         FCore->SendRequest(TBytes{1, 2});
       }},
      {"the DEX's pairs", [&] { d.DEXClientReports.SetDEXPairs(TDexPairs(3), {}, {}); },
       [&] { FCore->SetDEXPairs(TDexPairs(3), {}, {}); }},
      {"a pair's terms", [&] { d.DEXClientReports.SetDEXPairConfig(config); },
       [&] { FCore->SetDEXPairConfig(config); }},
      {"the rate table asks for the pairs", [&] { d.StockReports.DEXRequestPairs(); },
       [&] { FCore->DEXRequestPairs(); }},
      {"the rate table connects the DEX", [&] { d.StockReports.DEXConnect(); }, [&] { FCore->DEXConnect(); }},
      {"the rate table disconnects it", [&] { d.StockReports.DEXDisconnect(); },
       [&] { FCore->DEXDisconnect(); }},
      {"the native coin's rate", [&] { d.StockReports.SetUSDRate("QVX", 0.25L); },
       [&] { FCore->SetUSDRate("QVX", 0.25L); }},
      {"the cloud connects", [&] { d.CloudReports.SetCloudConnected(true); },
       [&] { FCore->SetCloudConnected(true); }},
      {"the cloud's error", [&] { d.CloudReports.SetCloudError("782", "x"); },
       [&] { FCore->SetCloudError("782", "x"); }},
      {"the cloud's ratios", [&] { d.CloudReports.SetCloudRatio(1, 2, 3, 4); },
       [&] { FCore->SetCloudRatio(1, 2, 3, 4); }},
      {"an exchange returned", [&] { d.CloudReports.CloudExchangeBack(12); },
       [&] { FCore->CloudExchangeBack(12); }},
      {"a forging for an unknown coin", [&] { d.CloudCalls.ForgingBySymbol(Other, "NOPE", 1, 0); },
       [&] { FCore->ForgingBySymbol(Other, "NOPE", 1, 0); }},
      {"an exchange's payment not agreed", [&] { d.CloudCalls.CloudExchangeTransfer("QVX", OtherID(), 6); },
       [&] { FCore->CloudExchangeTransfer("QVX", OtherID(), 6); }},
      {"a refund's burn past the balance", [&] { d.CloudCalls.BurnToken("QVX", 101); },
       [&] { FCore->BurnToken("QVX", 101); }},
      {"an offer without its account", [&] { d.CloudCalls.CloudPayOffer(1, "BTC", "QVX", 0, 2, 1.5L); },
       [&] { FCore->CloudPayOffer(1, "BTC", "QVX", 0, 2, 1.5L); }},
  };
  for (const auto& c : cases) {
    // Both runs use the same core, the report first. A new row therefore needs a call whose second
    // run has the same effect as its first, since nothing resets the core between them.
    const auto reported = Effect(c.Report);
    const auto direct = Effect(c.Member);
    // Two calls that neither log nor raise would compare equal whatever the wiring, so a row must
    // show some effect to count.
    EXPECT_TRUE(!direct.first.empty() || direct.second != "no exception")
        << c.Name << ": the member does nothing";
    EXPECT_EQ(reported, direct) << c.Name;
  }
}

TEST_F(TAppCoreExchangeReports, TheQuestionsAreAnsweredByTheCore) {
  StartAndSignIn();
  // Asked with both values, so an answer that is constant fails in one of the rounds.
  for (const bool ready : {false, true}) {
    FDoubles.DEXReady = ready;
    EXPECT_EQ(FDoubles.StockQuestions.IsDEXReady(), ready);
  }
  EXPECT_EQ(FDoubles.StockQuestions.GetAccountID(), FCore->GetAccountID());
  // The equality above would also hold with zero on both sides; this shows that a real account is
  // behind it.
  EXPECT_NE(FDoubles.StockQuestions.GetAccountID(), 0);
  // The signed-in account holds 100 QVX, which is why the burn of 101 in the test above goes past
  // the balance.
  EXPECT_DOUBLE_EQ(double(FDoubles.CloudCalls.GetBalance("QVX", false)), 100);
}

}  // namespace
