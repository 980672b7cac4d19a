// The chain and node read replies. They read the chains directly, on the main
// thread where blocks are appended too, by record number or through ReadIndex,
// never through a chain's range, so nothing of a reply stays on a chain.

#include <algorithm>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "App.Intf.h"
#include "Blockchain.Account.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"
#include "Crypto.Hex.h"
#include "Lib.HTTPUtils.h"
#include "Lib.Types.h"
#include "Queries.Core.h"
#include "WebApi.Core.h"

namespace {

// The search by transfer hash answers as a search from the newest record down
// in windows of this many records would.
constexpr int64_t kHashSearchWindow = 10001;

// Cuts at single blanks but keeps only non-empty pieces, so repeated, leading or trailing blanks
// add no empty items: " a  b " gives "a" and "b".
std::vector<std::string> SplitBlanks(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) items.push_back(text.substr(start, end - start));
    // For the last item end is the text's size, so start moves one past it and the loop ends.
    start = end + 1;
  }
  return items;
}

// Text that is not a number counts as 0, so one bad field of a client entry does not fail the
// whole node reply.
int64_t Int64Or0(const std::string& text) {
  int64_t value = 0;
  return TryStrToInt64(text, value) ? value : 0;
}

// "MM/dd/yyyy HH:nn:ss" in UTC, the time left out at exactly midnight.
std::string KeyChangeDate(TUnixTime time) {
  const std::time_t seconds = time.Data;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%m/%d/%Y", &utc);
  std::string text = buffer;
  // The blank before the time belongs to the second format, so a date alone has no trailing blank:
  // 86400 gives "01/02/1970" and 90061 gives "01/02/1970 01:01:01".
  if (utc.tm_hour != 0 || utc.tm_min != 0 || utc.tm_sec != 0) {
    std::strftime(buffer, sizeof buffer, " %H:%M:%S", &utc);
    text += buffer;
  }
  return text;
}

// Holds the chains behind transfer and holding objects open for a whole reply,
// rather than opening each file again for every record read.
std::vector<TDefer> HoldChainsOpen(TBlockchain& blockchain) {
  // The caller must keep the returned vector in a local for as long as it reads; dropping the
  // result would end the holds at once.
  std::vector<TDefer> holds;
  holds.push_back(blockchain.TransferChain()->OpenDefer());
  holds.push_back(blockchain.OwnedTokenChain()->OpenDefer());
  holds.push_back(blockchain.StateTokenChain()->OpenDefer());
  holds.push_back(blockchain.AccountChain()->OpenDefer());
  holds.push_back(blockchain.StateAccountChain()->OpenDefer());
  holds.push_back(blockchain.AddressAccountChain()->OpenDefer());
  holds.push_back(blockchain.IcoChain()->OpenDefer());
  return holds;
}

// The token definitions one reply needs, each read once.
class TIcoCache {
 public:
  explicit TIcoCache(TBlockchain& blockchain) : FBlockchain(blockchain) {}
  // The reference stays valid for the life of the cache, since a std::map does not move its
  // entries when others are added.
  const TBlockIco& Get(int64_t icoID) {
    auto found = FIcos.find(icoID);
    if (found == FIcos.end()) found = FIcos.emplace(icoID, FBlockchain.IcoChain()->Get(icoID).Data).first;
    return found->second;
  }
  std::string Symbol(int64_t icoID) { return Get(icoID).Symbol.ToString(); }
  // The sign is put before the formatted text, so the amount is passed without one and its
  // decimals come from the token's own definition.
  TJSON Amount(int64_t icoID, TAmount amount, const std::string& sign = {}) {
    return JSONNumber(sign + Get(icoID).ToStringFloat(amount, '.'));
  }

 private:
  TBlockchain& FBlockchain;
  std::map<int64_t, TBlockIco> FIcos;
};

}  // namespace

// Each handler receives the part of the path after its prefix. The account route fills the
// response itself because its reply may be sent in slices; the others return their whole text.
void TWebApiCore::AddReadRoutes() {
  using enum TArgument;
  AddGet("/api/transactions/count/", None,
         TGetHandler([this](const std::string&) { return GetTransferCount(); }));
  AddGet("/api/transactions/", PathRest,
         TGetHandler([this](const std::string& r) { return GetTransactions(r); }));
  AddGet("/api/transaction/", PathRest,
         TGetHandler([this](const std::string& r) { return GetTransaction(r); }));
  AddGet("/api/account/", PathRest, TOwnReplyHandler([this](const std::string& r, Http::TResponse& response) {
           GetAccount(r, response);
         }));
  AddGet("/api/address/check/", PathRest,
         TGetHandler([this](const std::string& r) { return CheckAddress(r); }));
  AddGet("/api/node/", None, TGetHandler([this](const std::string&) { return GetNodeInfo(); }));
  AddGet("/api/getinfo/", ResourceRest, TGetHandler([this](const std::string& rest) {
           Require(rest == "total", "unknown getinfo kind");
           return GetInfoTotal();
         }));
}

// Gives an empty string rather than an error for account 0, a number outside the chains or an
// account without an address, so callers can put the result straight into a reply.
std::string TWebApiCore::AccountAddress(int64_t account) {
  // Both chains are checked because the account's number indexes the state chain as well, and that
  // one may be shorter.
  if (account <= 0 || account >= Blockchain.AccountChain()->Count() ||
      account >= Blockchain.StateAccountChain()->Count())
    return {};
  // LastAddress is a record number in the address chain, where 0 stands for no address.
  const int64_t lastAddress = Blockchain.StateAccountChain()->Get(account).Data.LastAddress;
  if (lastAddress == 0) return {};
  return Blockchain.AddressAccountChain()->Get(lastAddress).Data.Address.ToString();
}

// Empty text gives 0, which the holdings replies take as every account. A number is returned as it
// is, without a check that the account exists; other text is looked up as an address and raises
// when unknown.
int64_t TWebApiCore::AccountFromText(const std::string& text) {
  if (text.empty()) return 0;
  int64_t account = 0;
  if (TryStrToInt64(text, account)) return account;
  account = QueriesCore.Account().GetByAddress(text);
  Require(account != 0, "unknown address");
  return account;
}

// The caller must pass a record number inside the transfer chain; nothing is checked here. Tkn[0]
// names the sender's holding and Tkn[1] the receiver's, and the owners and the token are read
// through those two holdings.
TJSON TWebApiCore::TransferToJSON(int64_t index) {
  const auto block = Blockchain.TransferChain()->Get(index);
  auto* holdings = Blockchain.OwnedTokenChain();
  const auto from = holdings->Get(block.Data.Tkn[0].TokenID).Data;
  const auto to = holdings->Get(block.Data.Tkn[1].TokenID).Data;
  // A sender's holding without a token leaves the receiver's to tell which token moved.
  const int64_t icoID = from.IcoID != 0 ? from.IcoID : to.IcoID;
  TIcoCache icos(Blockchain);
  TJSON transfer = TJSON::object();
  transfer["txid"] = block.ID;
  transfer["hash"] = block.PreviousHash.ToString();
  transfer["time"] = block.TimeEvent.ToString();
  transfer["from_account"] = from.OwnerID;
  transfer["from_address"] = AccountAddress(from.OwnerID);
  transfer["to_account"] = to.OwnerID;
  transfer["to_address"] = AccountAddress(to.OwnerID);
  transfer["token"] = icos.Symbol(icoID);
  transfer["amount"] = icos.Amount(icoID, block.Data.Delta);
  return transfer;
}

std::string TWebApiCore::GetTransferCount() {
  TJSON reply = TJSON::object();
  reply["txs_count"] = Blockchain.TransferChain()->Count();
  return JSONText(reply);
}

// Text after the path is a count for the first page, or 10 when it is not a number; only without
// it are page and count taken from the query.
std::string TWebApiCore::GetTransactions(const std::string& rest) {
  int64_t page = 1, count = 10;
  if (!rest.empty()) {
    if (!TryStrToInt64(rest, count)) count = 10;
  } else {
    page = Query.Value("page", int64_t{1});
    count = Query.Value("count", int64_t{10});
  }
  const auto holds = HoldChainsOpen(Blockchain);
  // Two 64-bit values from the request are multiplied below; in 128 bits neither the product nor
  // the sums can overflow.
  const __int128 n = Blockchain.TransferChain()->Count();
  // Pages count back from the newest record, and record 0 is never listed. With n = 100 and count
  // = 10, page 1 gives start 90 and take 10, so 90 to 99; page 10 gives skipped 0, start 1 and
  // take 9, so 1 to 9; page 11 gives skipped -10 and take 0.
  const __int128 skipped = n - static_cast<__int128>(count) * page;
  const __int128 start = std::max<__int128>(skipped, 1);
  const __int128 take = std::min<__int128>(std::max<__int128>(0, skipped + count - 1), count);
  TJSON reply = TJSON::object();
  TJSON& transactions = AddJSONArray(reply, "transactions");
  // Within a page the records run from older to newer. The test against n also leaves the list
  // empty for a page of 0 or below, where start is not under n.
  for (__int128 index = start; index < start + take && index < n; ++index)
    transactions.push_back(TransferToJSON(static_cast<int64_t>(index)));
  return JSONText(reply);
}

// Text after the path is tried as a record number first and as a hash when that gives 0. In the
// query form both may be given, and a positive txid wins over txhash.
std::string TWebApiCore::GetTransaction(const std::string& rest) {
  int64_t id = 0;
  std::string hash;
  if (!rest.empty()) {
    if (!TryStrToInt64(rest, id)) id = 0;
    if (id == 0) hash = rest;
  } else {
    id = Query.Value("txid", int64_t{0});
    hash = Query.Value("txhash", std::string());
  }
  const auto holds = HoldChainsOpen(Blockchain);
  const int64_t n = Blockchain.TransferChain()->Count();
  // Record 0 cannot be asked for, and the number is checked here because TransferToJSON does not
  // do it. A negative number falls through to the hash test.
  if (id > 0) return id <= n - 1 ? JSONText(TransferToJSON(id)) : ErrorJSON("not found");
  // Hashes are written in lower-case hex; any other text names no transfer.
  if (hash.size() != 64 || hash.find_first_not_of("0123456789abcdef") != std::string::npos)
    return ErrorJSON("not found");
  // The test above leaves exactly 64 hex digits, so this gives 32 bytes and the decoding meets no
  // odd length or foreign character.
  const TBytes bytes = HexToBytes(hash);
  TBlockHash wanted;
  std::copy(bytes.begin(), bytes.end(), wanted.Data);
  const int64_t found = ReadIndex.FindTransfer(wanted, kHashSearchWindow);
  return found != 0 ? JSONText(TransferToJSON(found)) : ErrorJSON("not found");
}

namespace {

// The reply listing the holdings of an account (of every account for 0) whose
// token's symbol is `token` (any token when empty), in index order, written a
// slice at a time: {"data":[...]} with each holding's newest `count`
// transfers, or {"balances":[...]}. Each record is written by the JSON writer
// as part of the whole reply would be.
class THoldingsWriter {
 public:
  enum class TKind { Transactions, Balances };
  using TAddressOf = std::function<std::string(int64_t account)>;

  // The holdings are kept as a list of their own, so a reply sent over several slices walks the
  // same list to its end. Balances and transfers are read only when their turn comes and may
  // include blocks appended between slices. The blockchain is kept by reference and must outlive
  // the writer.
  THoldingsWriter(TBlockchain& blockchain, std::vector<TWebApiReadIndex::THolding> holdings,
                  TAddressOf addressOf, TKind kind, const std::string& token, int64_t count)
      : FBlockchain(blockchain),
        FIcos(blockchain),
        FHoldings(std::move(holdings)),
        FAddressOf(std::move(addressOf)),
        FKind(kind),
        FToken(token),
        FCount(count) {}

  // Appends more holdings or transfers, up to `limit`; true once whole.
  // `whole` as in TSlicedReplies::TWriteSlice.
  bool WriteSlice(std::string& out, const TSliceLimit& limit, bool whole = true) {
    // The chains are held for this slice only; between slices just the members carry the position
    // on.
    const auto holds = HoldChainsOpen(FBlockchain);
    if (!FStarted) {
      FStarted = true;
      out += FKind == TKind::Transactions ? "{\"data\":[" : "{\"balances\":[";
    }
    // Every turn counts towards the limit, also one that skips a holding or only closes a list, so
    // a slice stays bounded even when no token matches.
    for (int64_t written = 0; !limit.Reached(written); ++written) {
      if (FInList) {
        WriteTransfer(out);
        continue;
      }
      // Reached only with no list open, so the closing brackets are those of the whole reply. If
      // the limit stops the loop just before, the next call writes them.
      if (FNext == FHoldings.size()) {
        out += "]}";
        return true;
      }
      // The first holdings, written whole, show how long a holding's text is.
      if (whole && FNext == kReserveAfter) ReserveReply(out, FNext, FHoldings.size());
      // Moving on before the token test keeps a skipped holding from being met again.
      const TWebApiReadIndex::THolding& owned = FHoldings[FNext++];
      // The symbol must match exactly, upper and lower case included.
      if (!FToken.empty() && FIcos.Symbol(owned.IcoID) != FToken) continue;
      if (!FFirstHolding) out += ',';
      FFirstHolding = false;
      if (FKind == TKind::Transactions)
        StartTransfers(out, owned);
      else
        WriteBalance(out, owned);
    }
    return false;
  }

  // Repeats slices until the end is written. A writer gives its reply once: its position is not
  // reset, so a second call would add only the closing brackets.
  std::string Whole() {
    std::string out;
    while (!WriteSlice(out, kReplySliceRecords)) {
    }
    return out;
  }

 private:
  // A holding the state chain does not reach yet has a balance of 0.
  TAmount Balance(int64_t holding) {
    auto* states = FBlockchain.StateTokenChain();
    return holding < states->Count() ? states->Get(holding).Data.Amount : 0;
  }

  void WriteBalance(std::string& out, const TWebApiReadIndex::THolding& owned) {
    TJSON object = TJSON::object();
    object["account"] = owned.OwnerID;
    object["token"] = FIcos.Symbol(owned.IcoID);
    object["address"] = FAddressOf(owned.OwnerID);
    object["amount"] = FIcos.Amount(owned.IcoID, Balance(owned.ID));
    out += JSONText(object);
  }

  // Writes the holding's object up to its open list of transfers, which the
  // following steps fill and close.
  void StartTransfers(std::string& out, const TWebApiReadIndex::THolding& owned) {
    auto* states = FBlockchain.StateTokenChain();
    TBlockStateToken state{};
    // A holding beyond the state chain keeps the empty state, so it is still listed.
    if (owned.ID < states->Count()) state = states->Get(owned.ID).Data;
    TJSON object = TJSON::object();
    object["account"] = owned.OwnerID;
    object["address"] = FAddressOf(owned.OwnerID);
    object["token"] = FIcos.Symbol(owned.IcoID);
    object["balance"] = FIcos.Amount(owned.IcoID, state.Amount);
    std::string text = JSONText(object);
    // The object's closing brace is taken off so that the list can be added as its last member:
    // {"account":5} would become {"account":5,"transactions":[ and CloseTransfers puts the brace
    // back. The comma after the last member relies on the object not being empty.
    text.pop_back();
    out += text;
    out += ",\"transactions\":[";
    FOwned = owned;
    // The list starts at the holding's newest transfer and follows the links back from there.
    FLink = state.LastBlock;
    FTaken = 0;
    FFirstTransfer = true;
    FInList = true;
  }

  // Closes both the list and the object left open by StartTransfers; the next step then goes on
  // with the next holding.
  void CloseTransfers(std::string& out) {
    out += "]}";
    FInList = false;
  }

  // The next transfer of the open list, or its end.
  void WriteTransfer(std::string& out) {
    // A link of 0 means there is no older transfer. A count of 0 or below closes the list while it
    // is still empty.
    if (FLink == 0 || FTaken >= FCount) return CloseTransfers(out);
    const int64_t holding = FOwned.ID;
    const auto transfer = FBlockchain.TransferChain()->Get(FLink);
    // The holding may be on either side of the transfer. If both sides name it, it is taken as the
    // sender and the amount gets a minus.
    const int side = transfer.Data.Tkn[0].TokenID == holding   ? 0
                     : transfer.Data.Tkn[1].TokenID == holding ? 1
                                                               : -1;
    if (side < 0) return CloseTransfers(out);  // a link that does not name this holding ends the list
    const TTknFromTo& mine = transfer.Data.Tkn[side];
    const int64_t other =
        FBlockchain.OwnedTokenChain()->Get(transfer.Data.Tkn[1 - side].TokenID).Data.OwnerID;
    TJSON item = TJSON::object();
    item["txid"] = transfer.ID;
    item["hash"] = transfer.PreviousHash.ToString();
    item["time"] = transfer.TimeEvent.ToString();
    item["amount"] = FIcos.Amount(FOwned.IcoID, transfer.Data.Delta, side == 0 ? "-" : "");
    // This is the balance stored in the transfer for this side, not the current one that
    // StartTransfers wrote.
    item["balance"] = FIcos.Amount(FOwned.IcoID, mine.Amount);
    item["account"] = other;
    item["address"] = FAddressOf(other);
    if (!FFirstTransfer) out += ',';
    FFirstTransfer = false;
    out += JSONText(item);
    // Links run to older transfers; anything else would loop.
    if (mine.FromBlock >= FLink) return CloseTransfers(out);
    FLink = mine.FromBlock;
    ++FTaken;
  }

  TBlockchain& FBlockchain;
  TIcoCache FIcos;
  const std::vector<TWebApiReadIndex::THolding> FHoldings;
  const TAddressOf FAddressOf;
  const TKind FKind;
  const std::string FToken;
  const int64_t FCount;
  // Holdings written before the reply's room is reserved.
  static constexpr size_t kReserveAfter = 64;
  // Index of the next holding to begin; the one whose list is open has already been passed.
  size_t FNext = 0;
  bool FStarted = false;
  bool FFirstHolding = true;
  // The holding whose list of transfers is open.
  bool FInList = false;
  TWebApiReadIndex::THolding FOwned{};
  // Record number of the next transfer to write for the open list, 0 when there is none.
  int64_t FLink = 0;
  int64_t FTaken = 0;
  bool FFirstTransfer = true;
};

}  // namespace

void TWebApiCore::GetAccount(const std::string& rest, Http::TResponse& response) {
  const std::string type = Query.Value("type", std::string());
  // Without one of the two list types, only "info" is answered, and it finds the account by the
  // email in the query instead of the path.
  if (type != "transactions" && type != "balance") {
    response.AddContentJson(rest == "info" ? GetAccountInfo(Query.Value("email", std::string()))
                                           : ErrorJSON("bad request"));
    return;
  }
  const int64_t account = AccountFromText(rest);
  // Shared because the slices run after this method has returned and the callback must keep the
  // writer alive. Token and count are copied from the query now for the same reason. The address
  // callback holds this object, which must outlive the reply.
  const auto writer = std::make_shared<THoldingsWriter>(
      Blockchain, ReadIndex.Holdings(account), [this](int64_t owner) { return AccountAddress(owner); },
      type == "transactions" ? THoldingsWriter::TKind::Transactions : THoldingsWriter::TKind::Balances,
      Query.Value("token", std::string()), Query.Value("count", int64_t{20}));
  // Only the lists of every holding have no bound on their size.
  if (account != 0) return response.AddContentJson(writer->Whole());
  SlicedReplies.Start(response, [writer](std::string& out, const TSliceLimit& limit, bool whole) {
    return writer->WriteSlice(out, limit, whole);
  });
}

// Builds the same text as the account route, but always in one piece, also for account 0 with its
// list of every holding.
std::string TWebApiCore::GetAccountTransactions(int64_t account, int64_t count, const std::string& token) {
  return THoldingsWriter(
             Blockchain, ReadIndex.Holdings(account), [this](int64_t owner) { return AccountAddress(owner); },
             THoldingsWriter::TKind::Transactions, token, count)
      .Whole();
}

std::string TWebApiCore::GetBalances(int64_t account, const std::string& token) {
  // The count of 0 has no effect, as balances write no transfers.
  return THoldingsWriter(
             Blockchain, ReadIndex.Holdings(account), [this](int64_t owner) { return AccountAddress(owner); },
             THoldingsWriter::TKind::Balances, token, 0)
      .Whole();
}

std::string TWebApiCore::GetAccountInfo(const std::string& email) {
  const Queries::TAccount info = QueriesCore.Account().GetByEmail(email);
  TJSON reply = TJSON::object();
  reply["account_id"] = info.AccountID;
  reply["email"] = info.Email;
  reply["address"] = info.Address;
  TJSON& changes = AddJSONArray(reply, "change_key");
  // An account number of 0 means no account was found, and the reply then has an empty list of key
  // changes.
  if (info.AccountID != 0) {
    int64_t link = Blockchain.StateAccountChain()->Get(info.AccountID).Data.LastKey;
    while (link != 0) {
      const auto key = Blockchain.KeysAccountChain()->Get(link);
      changes.push_back(KeyChangeDate(key.TimeEvent));
      // Key records link back to older ones, and 0 ends the walk. A link that does not go back
      // would loop for ever, so it ends the list after its date is added. The dates run from
      // newest to oldest.
      if (key.Data.FromBlock >= link) break;
      link = key.Data.FromBlock;
    }
  }
  return JSONText(reply);
}

std::string TWebApiCore::CheckAddress(const std::string& rest) {
  TJSON reply = TJSON::object();
  reply["address"] = rest;
  // An unknown address is a normal answer here, where AccountFromText would raise.
  reply["exist"] = QueriesCore.Account().GetByAddress(rest) != 0;
  return JSONText(reply);
}

std::string TWebApiCore::PlatformName(int64_t platform) {
  static const char* const kNames[] = {"indef", "Windows", "MacOS", "iOS", "Android", "WinRT", "Linux"};
  // The bound must follow the length of the table. A number outside it is shown as text: 3 gives
  // "iOS" and 9 gives "9".
  return platform >= 0 && platform < 7 ? kNames[platform] : std::to_string(platform);
}

std::string TWebApiCore::GetNodeInfo() {
  TJSON reply = TJSON::object();
  reply["network"] = Blockchain.Network();
  reply["address"] = AppCore.GetExternalAddress();
  reply["server"] = AppCore.GetServerAddress();
  reply["account"] = AppCore.GetAccountID();
  reply["app_version"] = AppCore.GetAppVersion();
  reply["blockchain"] = {{"size", Blockchain.Size()}, {"sparse", Blockchain.Sparse()}};
  reply["servers"] = SplitBlanks(AppCore.GetNetServers());
  reply["services"] = SplitBlanks(AppCore.GetNetServices());
  TJSON& clients = AddJSONArray(reply, "clients");
  for (const std::string& item : SplitBlanks(AppCore.GetNetClients())) {
    // A client entry is split at colons into address, server flag, account, a part not reported,
    // accept time and platform. The added colons and the resize make sure parts 0 to 5 exist for a
    // short entry; missing ones are empty and read as 0, "indef" or false.
    std::vector<std::string> parts = SplitParts(item + ":::", ':');
    parts.resize(std::max<size_t>(parts.size(), 6));
    TJSON& client = AddJSONObject(clients);
    client["address"] = parts[0];
    client["accept_timestamp"] = Int64Or0(parts[4]);
    client["os"] = PlatformName(Int64Or0(parts[5]));
    client["account"] = Int64Or0(parts[2]);
    client["is_server"] = parts[1] == "1";
  }
  return JSONText(reply);
}

std::string TWebApiCore::GetInfoTotal() {
  TJSON reply = TJSON::object();
  reply["accounts"] = Blockchain.AccountChain()->Count();
  const auto qvxBlock = Blockchain.IcoChain()->GetBySymbol("QVX");
  const TBlockIco& qvx = qvxBlock.Data;
  const int64_t qvxID = qvxBlock.ID;
  // The sum is taken only on the main network and when the token exists; elsewhere the amount is
  // 0.
  const TAmount sum = FNetworkName == "mainnet" && qvxID != 0 ? ReadIndex.CirculatingCoin() : 0;
  long double scale = 1;
  // Turns the whole-number amount into coins: with 6 decimals the scale is 1000000, and a sum of
  // 2500000 gives 2.5. The division is done in long double and rounded to double only at the end.
  for (int i = 0; i < qvx.Decimals; ++i) scale *= 10;
  reply["amount_qvx"] = static_cast<double>(static_cast<long double>(sum) / scale);
  // Without the callback the request fails as a whole, and the members filled so far are not sent.
  // With it, the callback adds its own members to the same reply.
  Require(static_cast<bool>(StakeStatistics), "not implemented");
  StakeStatistics(reply);
  return JSONText(reply);
}
