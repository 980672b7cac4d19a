// Token and contract commands: each checks what the core answers for, has the
// request built and signed, and sends it; fee-bearing ones after the user
// accepted the fee.

#include "App.Core.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "Accounts.Core.h"
#include "Blockchain.Account.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Token.h"
#include "Lib.Folders.h"
#include "Lib.Math.h"
#include "Lib.UIText.h"
#include "Queries.Core.h"
#include "Smartcontract.Contracts.Payments.h"
#include "Smartcontract.System.Utils.h"
#include "Smartcontract.Token.Payments.h"
#include "Transaction.Core.h"
#include "Transaction.Types.h"
#include "UI.Intf.h"

namespace {

// The platform's administrator issues tokens and contracts without a fee.
constexpr int64_t kAdministratorID = 1;
// The pay category of the token-creation fee.
constexpr uint8_t kTokenPayCategory = 1;
// The only token whose site is offered for buying it.
constexpr char kSiteToken[] = "NUBX";

// The account ID `text` names when it is a decimal integer.
bool ParseAccountID(const std::string& text, int64_t& accountID) {
  const char* end = text.data() + text.size();
  // from_chars skips no blanks, takes a minus but no plus, and stops at the first character that
  // does not fit. "12ab" therefore leaves next short of end and is refused, while "-5" parses and
  // is left to the caller's range check. A number too large for 64 bits sets error and leaves
  // accountID as it was.
  const auto [next, error] = std::from_chars(text.data(), end, accountID);
  return !text.empty() && error == std::errc() && next == end;
}

}  // namespace

void TAppCore::CheckBalance(const std::string& symbol, long double amount) {
  // Written so that NaN is refused: every comparison with it is false. Infinity passes this line
  // and fails the next against any finite balance. Zero passes here, and an amount equal to the
  // whole available balance passes the next line.
  Require(amount >= 0, "invalid amount");
  Require(amount <= GetBalance(symbol, true), GetUIText(TUIText::InsufficientFunds));
}

TTransactionCore& TAppCore::Signer() {
  // The lock is checked when the builder is handed out, not when the request leaves. Code that
  // signs now and sends later has to check again, as SendWithFee does.
  Require(!FScreenLocked, kTextScreenLocked);
  return *FSigningKey.Builder;
}

void TAppCore::RequireTokenDecimals(const std::string& symbol, long double amount) {
  // Comes first so that digits are never counted on NaN or infinity. For a token of 2 decimals
  // 1.25 then passes and 1.255 is refused.
  RequireFinite({amount});
  const Queries::TIco ico = QueriesCore->Tokens().GetBySymbol(symbol);
  // An unknown symbol is the builder's to refuse.
  Require(ico.ID == 0 || FractionDigits(amount) <= ico.Decimals, TooManyDecimalsText(symbol));
}

void TAppCore::RequireFinite(std::initializer_list<long double> amounts) {
  // Zero and negative figures pass; CheckBalance is the check that refuses negative ones.
  for (const long double amount : amounts) Require(std::isfinite(amount), "wrong amount");
}

// Shows the question and may return before it is answered, so whatever the later steps need is
// captured by value. An OK leads through a queued step to the balance check and then to the
// action. Any other answer runs `declined` and closes the held report as not sent.
void TAppCore::AfterFeeAccepted(long double fee, const std::string& feeSymbol, TThreadProcedure action,
                                TThreadProcedure declined) {
  const std::string question =
      GetUIText(TUIText::YouWillBeCharged) + " " + FormatAmount(feeSymbol, fee, true);
  // The screen's report waits for the answer and what follows it.
  const TRequestReportPtr report = HoldReport();
  // The answer and the queued step are each wrapped in InSession, because the account or network
  // may change before either of them runs. A dropped one closes nothing here: the session's end
  // abandons the held report.
  UI().ShowMessageOKCancel(question, InSession([this, fee, feeSymbol, action, declined, report](bool ok) {
                             // The lock closes the question as a Cancel; an OK that still comes
                             // through while the screen is locked is one too.
                             if (!ok || FScreenLocked) {
                               if (declined) declined();
                               if (report) report->Close(GetUIText(TUIText::RequestNotSent));
                               return;
                             }
                             // The wait begun here is ended by the action; the one SendWithFee
                             // passes does so after its send.
                             UI().WaitLock();
                             ForceQueue(InSession([this, fee, feeSymbol, action, report] {
                               // By this turn the screen's action has returned and FReport was
                               // restored, so the report is set again for the requests the action
                               // sends. RunReported also makes the Close that matches HoldReport
                               // above, whether the step succeeds or raises.
                               RunReported(report, [&] {
                                 // Read only now, as the balance may have fallen while the
                                 // question stood open. Only the fee is covered by this check, in
                                 // the fee's own token.
                                 CheckBalance(feeSymbol, fee);
                                 action();
                               });
                             }));
                           }),
                           fee == 0);
}

// Takes a request that is already built and signed, so the fee question comes last and an accepted
// request goes out exactly as it was prepared.
void TAppCore::SendWithFee(const TBytes& request, long double fee, const std::string& feeSymbol,
                           TThreadProcedure sent) {
  AfterFeeAccepted(fee, feeSymbol, [this, request, sent] {
    // Signed before the question: the lock may have come since.
    Require(!FScreenLocked, kTextScreenLocked);
    // Runs inside RunReported, so the digest is tied to the report of the screen that asked. If
    // the send raises, `sent` is skipped and no success screen appears.
    SendOwnRequest(request);
    if (sent) sent();
    UI().WaitUnlock();
  });
}

void TAppCore::DoCrowdsale(const std::string& name, const std::string& shortName, const std::string& symbol,
                           int32_t decimals, int64_t totalSupply, long double bounty, TDateTime startDate,
                           TDateTime endDate, long double fiatPrice, int32_t fiatCurrency, int32_t imageID) {
  RequireLoggedIn();
  RequireFinite({bounty, fiatPrice});
  // Signed before the fee question: a locked screen or a parameter the builder refuses raises
  // here, before the user is asked to pay.
  const TBytes request = Signer().GetRequestCrowdsale(FAccountsCore->AccountID(), "", name, shortName, symbol,
                                                      decimals, static_cast<long double>(totalSupply), bounty,
                                                      startDate, endDate, fiatPrice, fiatCurrency, imageID);
  // Filled only for the congratulation screen and captured by value, since that screen may open
  // after this method has returned. It is not read back from the chain, so its ID is not set here.
  Queries::TIco ico;
  ico.Symbol = symbol;
  ico.ShortName = shortName;
  ico.TotalSupply = static_cast<long double>(totalSupply);
  ico.ImageID = imageID;
  const TFee fee = GetTokenCreationFee();
  SendWithFee(request, fee.Amount, fee.Symbol, [ico] { UI().ShowZTokenCreateCongrat(ico); });
}

TFee TAppCore::GetTokenCreationFee() {
  // The administrator's amount is 0 but the symbol is still filled in, and a fee of 0 lets
  // AfterFeeAccepted go on without waiting for an answer. Logged out, the account ID is 0, so the
  // ordinary price is returned.
  const bool free = GetAccountID() == kAdministratorID;
  return {free ? 0 : GetTokenPrice(kTokenPayCategory), GetTokenPaySymbol(kTokenPayCategory)};
}

void TAppCore::DoAddPaymentContract(const std::string& vendor, const std::string& name,
                                    const std::string& agent) {
  RequireLoggedIn();
  const TBytes request =
      Signer().GetRequestAddPaymentContract(FAccountsCore->AccountID(), vendor, name, agent);
  const bool free = GetAccountID() == kAdministratorID;
  // The same order as DoCrowdsale: signed above, then the fee, then the send. There is no
  // follow-up screen, and SendWithFee tests for the empty callback.
  SendWithFee(request, free ? 0 : GetContractPrice(), GetContractPaySymbol(), nullptr);
}

void TAppCore::SetIcoDetail(const std::string& symbol, long double newPrice, int32_t fiatCurrency,
                            int64_t imageID) {
  RequireLoggedIn();
  RequireFinite({newPrice});
  // No fee is asked for a change of details, so the request goes out at once.
  SendOwnRequest(
      Signer().GetRequestIcoDetail(FAccountsCore->AccountID(), "", symbol, newPrice, fiatCurrency, imageID));
}

void TAppCore::MineCoin(const std::string& symbol, long double amount) {
  RequireLoggedIn();
  RequireFinite({amount});
  const int32_t accountID = FAccountsCore->AccountID();
  SendOwnRequest(Signer().GetRequestMineCoin(accountID, "", symbol, accountID, "", amount));
}

void TAppCore::BurnToken(const std::string& symbol, long double amount) {
  RequireLoggedIn();
  // Needs no RequireFinite beside it: CheckBalance already turns away NaN, infinity and negative
  // amounts.
  CheckBalance(symbol, amount);
  const int32_t accountID = FAccountsCore->AccountID();
  SendOwnRequest(Signer().GetRequestBurnToken(accountID, symbol, accountID, amount));
}

void TAppCore::AddToken(const std::string& symbol) {
  RequireLoggedIn();
  const int32_t accountID = FAccountsCore->AccountID();
  // The first ID is the account that signs, the second the one that receives the token. Here they
  // are the same; SendAddTokenBatch passes a different second ID for each account.
  SendOwnRequest(Signer().GetRequestAddToken(accountID, accountID, symbol));
}

void TAppCore::AddTokenToAllAccounts(const std::string& symbol) {
  // Ends a run still under way: there is one set of run fields, and a second run would overwrite
  // the first one's table and position.
  FAddTokenRun.Reset();
  std::vector<int64_t>& holdingOf = FAddTokenRun.Holdings;
  // One entry per account, indexed by account ID, where 0 means the account does not hold the
  // token. The size is fixed now, so accounts that join the chain during the run are not served by
  // it.
  holdingOf.assign(static_cast<size_t>(FBlockchain->AccountChain()->GetCount()), 0);
  const int64_t icoID = FBlockchain->IcoChain()->GetBySymbol(symbol).ID;
  TOwnedTokenChain& holdings = *FBlockchain->OwnedTokenChain();
  const int64_t count = holdings.GetCount();
  // Reads the chain of holdings once, from record 1, instead of searching it for every account.
  for (int64_t index = 1; index < count; ++index) {
    const auto holding = holdings.Get(index);
    // The cast turns a negative owner into a very large number, so the single comparison with the
    // table's size rejects both ends of the range. Without it a holding of an unexpected owner
    // would write outside the table.
    const auto owner = static_cast<size_t>(holding.Data.OwnerID);
    if (holding.Data.IcoID == icoID && owner < holdingOf.size()) holdingOf[owner] = holding.ID;
  }
  FAddTokenRun.Symbol = symbol;
  FAddTokenRun.Index = 1;
  // The screen's report waits for the last batch.
  FAddTokenRun.Report = HoldReport();
  // The first batch goes out within this call; the timer brings the later ones.
  SendAddTokenBatch();
}

// Continues from run.Index, so it can be called again after each pause. With 120 accounts lacking
// the token it sends 51, 51 and 18 requests, with 10 seconds between batches.
void TAppCore::SendAddTokenBatch() {
  TAddTokenRun& run = FAddTokenRun;
  // Nothing is signed under the screen lock: the run waits for the unlock.
  if (FScreenLocked) {
    // The timer is one-shot, so every tick under the lock sets it again. The position stays where
    // it was and no account is skipped.
    run.Timer.SetEnabled(true);
    return;
  }
  // A batch started by the timer runs outside the screen's action, so the run's own report is put
  // in place for its requests. The deferred restore puts the former one back on every way out, an
  // exception included.
  const TRequestReportPtr outer = std::exchange(FReport, run.Report);
  const TDefer restore([this, &outer] { FReport = outer; });
  int sent = 0;
  for (; run.Index < run.Holdings.size(); ++run.Index) {
    if (run.Holdings[run.Index] != 0) continue;
    // Tested only once another account without the token is found, so exactly 51 such accounts
    // finish in one batch with no needless pause. The index still points at the unsent account,
    // which becomes the first of the next batch.
    if (sent == kAddTokenBatch) {
      run.Timer.SetEnabled(true);
      return;
    }
    SendRequest(
        Signer().GetRequestAddToken(FAccountsCore->AccountID(), static_cast<int32_t>(run.Index), run.Symbol));
    ++sent;
  }
  // Taken out of the run before it is closed, so the hold made in AddTokenToAllAccounts is
  // released only once.
  if (const TRequestReportPtr report = std::exchange(run.Report, nullptr)) report->Close("");
}

void TAppCore::TransferToken(const std::string& symbol, const std::string& fromAddress,
                             const std::string& toAddress, int32_t toAccountID, long double amount) {
  // Also refuses NaN and infinity, which RequireTokenDecimals checks first.
  RequireTokenDecimals(symbol, amount);
  const int32_t accountID = FAccountsCore->AccountID();
  // The receiver is passed on as the caller gave it, by address and by account ID, whereas
  // Transfer resolves it to an ID and leaves the addresses empty.
  SendOwnRequest(Signer().GetRequestTransferToken(accountID, FAccountsCore->UserRandomKey(), symbol,
                                                  fromAddress, toAddress, accountID, toAccountID, amount));
}

int64_t TAppCore::AccountByText(const std::string& text) {
  int64_t accountID = 0;
  // A whole decimal number is taken as an ID without a lookup, so "1042" means account 1042
  // whether or not it exists. Any other text is looked up as an address, and so is a number too
  // long for 64 bits.
  if (!ParseAccountID(text, accountID)) accountID = QueriesCore->Account().GetByAddress(text);
  return accountID;
}

void TAppCore::Transfer(const std::string& symbol, const std::string& receiver, long double amount) {
  RequireLoggedIn();
  CheckBalance(symbol, amount);
  RequireTokenDecimals(symbol, amount);
  // An address nobody has gives 0 and "-5" gives a negative ID; both are refused below. Without
  // the range check 4294967301, which is 2^32 + 5, would be cast to account 5.
  const int64_t receiverID = AccountByText(receiver);
  // The builder checks the receiver as a 32-bit account ID: a larger number must
  // not wrap round to another account.
  Require(receiverID > 0 && FitsWireID(receiverID), "unknown receiver");
  const int32_t accountID = FAccountsCore->AccountID();
  SendOwnRequest(Signer().GetRequestTransferToken(accountID, FAccountsCore->UserRandomKey(), symbol, "", "",
                                                  accountID, static_cast<int32_t>(receiverID), amount));
}

void TAppCore::ForgingBySymbol(int64_t buyerID, const std::string& symbol, long double amount,
                               long double commission) {
  const Queries::TIco ico = QueriesCore->Tokens().GetBySymbol(symbol);
  Require(ico.ID != 0, "unknown symbol");
  // The token's owner is passed as the seller, so the rule in Forging decides: a token that
  // belongs to another account is refused there.
  Forging(ico.Owner, buyerID, ico.ID, amount, commission);
}

void TAppCore::Forging(int64_t ownerID, int64_t buyerID, int64_t tokenID, long double amount,
                       long double commission) {
  // Has to precede the owner check: logged out, GetAccountID gives 0, and an ownerID of 0 would
  // match it.
  RequireLoggedIn();
  // Sold only from the logged-in account's own tokens: the cloud asks for sales
  // of any token by symbol.
  Require(ownerID == GetAccountID(), "foreign token");
  // SendRequest records the digest only while a screen's action is running. A sale started by the
  // cloud has no such report, so its later refusal is not shown to the user.
  SendRequest(
      Signer().GetRequestForging(static_cast<int32_t>(ownerID), tokenID, buyerID, amount, commission));
}

void TAppCore::OpenTokenSite(const std::string& symbol, long double amount) {
  if (symbol == kSiteToken) OpenURL(GetSiteAddress());
}

void TAppCore::Royalty(int64_t tokenID, const std::string& holdersSymbol) {
  // As in Forging, the outcome is followed only when a screen's action asked for it.
  SendRequest(Signer().GetRequestRoyalty(tokenID, holdersSymbol));
}

void TAppCore::AddContract(const std::string& name, const std::string& uri, const std::string& sourceHash) {
  RequireLoggedIn();
  SendOwnRequest(Signer().GetRequestAddContract(FAccountsCore->AccountID(), name, uri, sourceHash, ""));
}

void TAppCore::AddContractOwner(int64_t ownerID, const std::string& name, const std::string& uri,
                                const std::string& sourceHash) {
  RequireLoggedIn();
  // The logged-in account signs, and ownerID only travels in the request. In DoOwnerContract the
  // owner's own key signs.
  SendOwnRequest(
      Signer().GetRequestAddContractOwner(FAccountsCore->AccountID(), ownerID, name, uri, sourceHash));
}

void TAppCore::DoContract(const std::string& identity, const std::string& uri, const std::string& method,
                          const std::string& params) {
  const Queries::TContract contract = QueriesCore->Contracts().GetContract(uri, true);
  SendOwnRequest(
      Signer().GetRequestDoContract(FAccountsCore->AccountID(), identity, contract.ID, method, params));
}

TTransactionCore& TAppCore::OwnerTransactionCore(int64_t ownerID) {
  // The logged-in account already has a builder, and Signer checks the lock for it.
  if (ownerID == GetAccountID()) return Signer();
  // Checked before the stored builders are looked at, so one that already holds a key is not
  // handed out under the lock either.
  Require(!FScreenLocked, kTextScreenLocked);
  // Builders are kept per owner, so the private key is fetched once and not for every call. The
  // lookup creates an empty entry when there is none yet.
  auto& stored = FSigningKey.Owners[ownerID];
  if (stored == nullptr) {
    try {
      // Prepared in a local variable and stored only once its key is set, so a builder without a
      // key never gets into the table.
      auto builder = std::make_unique<TTransactionCore>(*FBlockchain, *QueriesCore);
      builder->SetPrivateKey(ownerID, FAccountsCore->GetPrivateKey(ownerID));
      stored = std::move(builder);
    } catch (...) {
      // Removes the empty entry the lookup made, so a key that could not be read leaves no trace
      // and the next call tries again.
      FSigningKey.Owners.erase(ownerID);
      throw;
    }
  }
  return *stored;
}

void TAppCore::DoOwnerContract(const std::string& identity, const std::string& uri, const std::string& method,
                               const std::string& params) {
  const Queries::TContract contract = QueriesCore->Contracts().GetContract(uri, true);
  // The request is signed as the contract's owner, so this raises when that account's private key
  // cannot be had on this device.
  TTransactionCore& builder = OwnerTransactionCore(contract.OwnerID);
  SendOwnRequest(builder.GetRequestDoContract(static_cast<int32_t>(contract.OwnerID), identity, contract.ID,
                                              method, params));
}

void TAppCore::DoPayment(int64_t paymentID, TPaymentStatus status) {
  // The status goes after the service's question: the screen's report waits
  // for the answer and what it sends, and an answer that sends nothing is
  // one not sent.
  const TRequestReportPtr report = HoldReport();
  // The service calls this with the step to run once the user has answered; the step returns
  // whether it sent anything. Refuse comes before RunReported's closing of the step, so the screen
  // learns that nothing was sent.
  const auto answered = InSession([this, report](const std::function<bool()>& send) {
    RunReported(report, [&] {
      if (!send() && report) report->Refuse(GetUIText(TUIText::RequestNotSent));
    });
  });
  bool asked = false;
  try {
    asked = ContractsResultCore->DoPayment(paymentID, status, answered);
  } catch (...) {
    // What the service raises is the action's refusal, given by its caller.
    if (report) report->Close("");
    throw;
  }
  // No question was asked, so no answer will come to close the held report; it is closed here or
  // the screen would wait on.
  if (!asked && report) report->Close(GetUIText(TUIText::RequestNotSent));
}

void TAppCore::DoDiceGame(uint8_t sides, long double amount, const std::string& currency) {
  // Checked before the service sees the stake, so it is never handed NaN or infinity.
  RequireFinite({amount});
  ContractsResultCore->DoDiceGame(sides, amount, currency);
}

void TAppCore::DoCoinGame(TCoinSide side, long double amount, const std::string& currency) {
  RequireFinite({amount});
  ContractsResultCore->DoCoinGame(side, amount, currency);
}

long double TAppCore::GetGameMinBet(const std::string& currency) { return GetMinBet(currency); }

long double TAppCore::GetDiceWin(int32_t faces, long double stake) { return CalcDiceWin(faces, stake); }

std::vector<Queries::TContract> TAppCore::GetOwnedContracts() {
  return QueriesCore->Contracts().GetOwnedContracts(GetAccountID());
}

bool TAppCore::IsContractRegistered(const std::string& uri) {
  // With false an unregistered address comes back as a record whose ID is 0.
  return QueriesCore->Contracts().GetContract(uri, false).ID != 0;
}
