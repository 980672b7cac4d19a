// Receipts from the cloud exchange: the bytes are cut into two receipts where the
// first byte says, split into lines, and every line is read by its answer word
// (the first line, up to the client's line bound, is also read under every word). The lines must not depend
// on where the receipts were cut and never hold a line end; a conversion may only fail with EConvertError.
#include <cstdlib>
#include <string>
#include <vector>

#include "Exchange.CloudDispatch.h"
#include "Exchange.CloudProtocol.h"
#include "FuzzSupport.h"
#include "Lib.Exceptions.h"

namespace {

// Splits the input into lines twice, once whole and once in two pieces, and aborts if the two
// lists differ. Each line short enough is then parsed into a response and sent through
// CloudDispatch to this delegate, whose empty handlers leave only the parsing and dispatch under
// test. Delegate and session are made anew for each response, so nothing carries over from one
// line to the next. A last pass splits again with a larger bound and tries the first line's
// arguments under each word in kWords.
class TNullDelegate final : public TCloudDelegate {
 public:
  void OnEvent(TCloudEvent, const std::string&) override {}
#define ZT_IGNORE(Op, T) \
  void Op(const T&) override {}
  ZT_IGNORE(OnInit, TCloudResponseInit)
  ZT_IGNORE(OnError, TCloudResponseError)
  ZT_IGNORE(OnRegistration, TCloudResponseRegistration)
  ZT_IGNORE(OnLogin, TCloudResponseLogin)
  ZT_IGNORE(OnAddresses, TCloudResponseGetAddresses)
  ZT_IGNORE(OnCreateAddress, TCloudResponseCreateAddress)
  ZT_IGNORE(OnTransactions, TCloudResponseTransactions)
  ZT_IGNORE(OnAddress, TCloudResponseCurrentAddresses)
  ZT_IGNORE(OnInfo, TCloudResponseInfo)
  ZT_IGNORE(OnInfos, TCloudResponseInfos)
  ZT_IGNORE(OnSendTo, TCloudResponseSendTo)
  ZT_IGNORE(OnRatio, TCloudResponseRatio)
  ZT_IGNORE(OnCommission, TCloudResponseCommission)
  ZT_IGNORE(OnRequestForging, TCloudRequestForging)
  ZT_IGNORE(OnForging, TCloudResponseForging)
  ZT_IGNORE(OnRefund, TCloudResponseForging)
  ZT_IGNORE(OnRequestAccountBalance, TCloudRequestAccountBalance)
  ZT_IGNORE(OnCreateOffer, TCloudResponseCreateOffer)
  ZT_IGNORE(OnOffers, TCloudResponseOffers)
  ZT_IGNORE(OnOfferAccount, TCloudResponseOfferAccount)
  ZT_IGNORE(OnRequestTransfer, TCloudRequestTransfer)
  ZT_IGNORE(OnRequestExchange, TCloudRequestExchange)
  ZT_IGNORE(OnRequestExchangeBack, TCloudRequestExchangeBack)
  ZT_IGNORE(OnKillOffers, TCloudResponseKillOffers)
  ZT_IGNORE(OnActiveOffers, TCloudResponseOffers)
  ZT_IGNORE(OnClosedOffers, TCloudResponseOffers)
  ZT_IGNORE(OnHistoryOffers, TCloudResponseOffers)
  ZT_IGNORE(OnPairsSummary, TCloudResponsePairs)
  ZT_IGNORE(OnSetNotifications, TCloudResponseNotifications)
  ZT_IGNORE(OnNotifyEvent, TCloudResponseNotifyEvent)
  ZT_IGNORE(OnCandles, TCloudResponseCandles)
  ZT_IGNORE(OnTradingHistory, TCloudResponseTrades)
  ZT_IGNORE(OnChangeBalance, TCloudResponseInfo)
#undef ZT_IGNORE
};

// Paired with the first line's arguments at the end of the run, so an input reaches these readers
// without having to spell their words itself.
constexpr const char* kWords[] = {"c2",
                                  "URKError",
                                  "_RegLight",
                                  "_StartClient",
                                  "ResponseCommission",
                                  "GetCloudAdreses",
                                  "CreateNewAdres",
                                  "listtransactions",
                                  "_GetCurAddresses",
                                  "GetWaletFullInfo",
                                  "GetWalletsFullInfo",
                                  "SendFrom",
                                  "_GetCrRatio",
                                  "UForging2",
                                  "_UForging",
                                  "_URefund",
                                  "GetAccountBalance",
                                  "_CreateOffer",
                                  "_GetOffersD",
                                  "_GetOfferAccount",
                                  "UTransfer",
                                  "_UTransfer",
                                  "_Exchange",
                                  "_ExchangeBack",
                                  "_KillOffer",
                                  "_GetActiveOffers",
                                  "_GetClosedOffers",
                                  "_GetHistoryOffers",
                                  "_GetPairsSummary",
                                  "_SetNotifications",
                                  "NotifyEvent",
                                  "_GetCandles",
                                  "_GetTradingHistory",
                                  "ChangeBalance"};

// Small enough that the bound on a line is met within the usual input sizes.
constexpr size_t kFuzzLineBytes = 512;

// Needs cut to be at most bytes.size(), since substr throws beyond that; at exactly that size the
// second piece is empty. One splitter takes both pieces, so a line begun in the first can end in
// the second.
std::vector<std::string> Lines(const std::string& bytes, size_t cut, size_t maxLineBytes = kFuzzLineBytes) {
  TCloudLineSplitter splitter(maxLineBytes);
  std::vector<std::string> lines;
  for (const std::string& piece : {bytes.substr(0, cut), bytes.substr(cut)}) {
    splitter.Append(piece);
    std::string line;
    // A line over the bound is stored as a lone "\r", so the two lists still have to agree on
    // where it stood.
    bool tooLong = false;
    while (splitter.Next(line, tooLong)) lines.push_back(tooLong ? std::string("\r") : line);
  }
  return lines;
}

// Only EConvertError is swallowed here; another exception type leaves the fuzz target and counts
// as a crash.
void Read(const TCloudResponse& response) {
  TNullDelegate delegate;
  TCloudSession session;
  try {
    CloudDispatch(response, delegate, session);
  } catch (const EConvertError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput input(data, size);
  const size_t cutByte = input.Byte();
  const TBytes rest = input.Rest();
  const std::string bytes(rest.begin(), rest.end());
  const std::vector<std::string> whole = Lines(bytes, bytes.size());
  // The byte scales to a position inside the input: with 100 bytes, 128 cuts at 50 and 255 at 99,
  // so the cut stays below the size. The list it must equal comes from a cut at the very end.
  if (Lines(bytes, bytes.empty() ? 0 : cutByte * bytes.size() / 256) != whole) std::abort();
  for (const std::string& line : whole) {
    // The marker for a line that was too long has to be passed over first, or the line-end check
    // below would abort on it.
    if (line == "\r") continue;
    if (line.find_first_of("\r\n") != std::string::npos) std::abort();
    // From runs before Read is entered, so an exception it throws is not caught by the handler
    // there.
    Read(TCloudResponse::From(line));
  }
  // The first line at the client's own bound, so that a long line (a deep nest)
  // reaches every reader.
  const std::vector<std::string> full = Lines(bytes, bytes.size(), kMaxCloudLineBytes);
  // There may be no line at all, or the first may exceed even this bound; neither leaves arguments
  // to try.
  if (!full.empty() && full.front() != "\r") {
    // The line's own word is dropped and only its arguments are kept.
    const std::string args = TCloudResponse::From(full.front()).Args;
    for (const char* word : kWords) Read(TCloudResponse{word, args});
  }
  return 0;
}
