/*
 * Takes the place of the application core under the code being tested and keeps what it was asked
 * to do. Apart from NoteUserInput and SendReported, each override goes through Record, which
 * writes the journal line and then runs the hook a test may have set for that method. What an
 * override does after Record is therefore skipped when the hook raises, and what it does before
 * Record stays. Answers do not follow from earlier calls: a test sets the few public fields that
 * steer them, or derives a class and overrides the query.
 */
#pragma once
// An application core that does nothing, for the services and screens that
// call upward: every query answers empty, every call is journalled with its
// arguments in Journal ("Transfer ZBTC 127 1.5"; records as "{...}"), and any
// call can be made to raise (RaiseOn). The commands that send transactions in the
// logged-in account's or a contract owner's name are recorded, one line each,
// in Calls ("StakeToken QVX 12.5 0 365"), so that a test sees what was sent
// and that a refused command sent nothing. The games webhooks are recorded
// too; without a log-in (LoggedIn false) they raise as the core does.

#include <exception>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "App.Intf.h"

// A derived class that overrides a method should call the one here as well, or the call is missing
// from the journal and its RaiseOn hook does not run. TStorageAppCore does so in
// DoChangeUploadFiles, and journals methods of its own through the public Record.
class TAppCoreDouble : public IAppCore {
 public:
  // Written by StakeToken, UnstakeToken, DoOwnerContract and SetDataWebhook; other commands, such
  // as Transfer, show in Journal alone. The entry is added after Record has returned, so a call
  // made to raise is in Journal but not here.
  std::vector<std::string> Calls;
  // Every call in order: the method's name and its arguments.
  std::vector<std::string> Journal;
  // The reason of each failed upload, in order.
  std::vector<std::string> UploadFailures;
  // By method name: raises after the call has been journalled.
  std::map<std::string, std::function<void()>> RaiseOn;

  // How many journalled calls were to `name`.
  size_t CallCount(const std::string& name) const {
    // A line counts when it is the bare name, as for a call without arguments, or when the name is
    // followed by a space. The space keeps longer names apart: "TransferToken QVX ..." is not
    // counted for "Transfer".
    size_t count = 0;
    for (const std::string& line : Journal) {
      // rfind with position 0 looks at the start of the line only, so a name that turns up among
      // the arguments of another call is not counted.
      if (line == name || line.rfind(name + ' ', 0) == 0) ++count;
    }
    return count;
  }

  // Takes any number of arguments of any type and writes them in the order given:
  // Record("StakeToken", "QVX", 12.5, 0, 365) gives "StakeToken QVX 12.5 0 365". Without arguments
  // the fold expression is empty and the line is the name alone. The separator is written before
  // each argument even if that argument is empty.
  template <class... TArgs>
  void Record(const char* name, const TArgs&... args) {
    // A fresh stream for each line, so its default format holds: a bool is 1 or 0, and a
    // floating-point amount has at most six significant digits. 12.50 reads "12.5", and 1234567.5
    // reads "1.23457e+06", so amounts that differ beyond the sixth digit give the same line.
    std::ostringstream line;
    line << name;
    ((line << ' ', JournalArg(line, args)), ...);
    // Before the hook below, so that the line of a call that raises is already in the journal.
    Journal.push_back(line.str());
    // Looked up with find, since the index operator would add an empty entry for each method
    // called, and calling an empty std::function raises. A hook need not raise: one that returns
    // lets the method go on as usual, so it can also run other code at the moment of the call.
    auto it = RaiseOn.find(name);
    if (it != RaiseOn.end()) it->second();
  }

  void StakeToken(const std::string& symbol, long double amount, int64_t delegateAccountID,
                  int32_t stakeDays) override {
    Record("StakeToken", symbol, amount, delegateAccountID, stakeDays);
    // A stream and not std::to_string, which would write the amount 12.5 as "12.500000"; this way
    // the entry reads the same as the journal line.
    std::ostringstream line;
    line << "StakeToken " << symbol << ' ' << amount << ' ' << delegateAccountID << ' ' << stakeDays;
    Calls.push_back(line.str());
  }
  void UnstakeToken(int64_t stakingID) override {
    Record("UnstakeToken", stakingID);
    Calls.push_back("UnstakeToken " + std::to_string(stakingID));
  }
  // The arguments kept apart, since the joined line cannot be split again when Params holds
  // spaces. The fields are filled by position in DoOwnerContract, so their order must stay that of
  // its parameters.
  struct TOwnerCall {
    std::string Identity, URI, Method, Params;
  };
  // The identity is left out of Calls: it is new at every call.
  std::vector<TOwnerCall> OwnerCalls;
  void DoOwnerContract(const std::string& identity, const std::string& uri, const std::string& method,
                       const std::string& params) override {
    // The journal line includes the identity, so a test cannot write that line down beforehand: it
    // takes the identity from OwnerCalls or compares the entry in Calls.
    Record("DoOwnerContract", identity, uri, method, params);
    Calls.push_back("DoOwnerContract " + uri + ' ' + method + ' ' + params);
    OwnerCalls.push_back({identity, uri, method, params});
  }

  // Filled by position from the parameters of SetGamesWebhook, the address first and the game
  // second.
  struct TWebhook {
    std::string URL, URI;
  };
  std::vector<TWebhook> GamesWebhooks;
  // Read by RequireLoggedIn, and through it by SetGamesWebhook; no other answer depends on it.
  // GetAccountID, for one, gives 0 whatever is set here.
  bool LoggedIn = true;
  void SetGamesWebhook(const std::string& url, const std::string& gameURI) override {
    // Journalled before the log-in is checked, so a refused call still leaves two lines, its own
    // and "RequireLoggedIn", while GamesWebhooks stays as it was.
    Record("SetGamesWebhook", url, gameURI);
    RequireLoggedIn();
    GamesWebhooks.push_back({url, gameURI});
  }
  void RequireLoggedIn() override {
    Record("RequireLoggedIn");
    // The exception carries this text, so a test that compares the message has to use the same
    // words.
    Require(LoggedIn, "must logged in");
  }

  void Start() override { Record("Start"); }
  void Shutdown() override { Record("Shutdown"); }
  void DoCorrupted(const std::string& text) override { Record("DoCorrupted", text); }
  // The journal gets the text of what(). It is a virtual call, so the message is that of the
  // exception actually raised, although the parameter is a plain std::exception.
  void HandleException(const std::exception& e) override { Record("HandleException", e); }
  void DoException(const std::string& text) override { Record("DoException", text); }
  void DoSwitchNetwork(const std::string& name) override { Record("DoSwitchNetwork", name); }
  // `movedApp` is there for the caller to read afterwards. The journal shows the value it came in
  // with, and it is left unchanged.
  void MoveApp(const std::string& toPath, std::string& movedApp) override {
    Record("MoveApp", toPath, movedApp);
  }
  void StartWork() override { Record("StartWork"); }
  void ConfirmResult(bool confirmed, int32_t code) override { Record("ConfirmResult", confirmed, code); }
  void Logout() override { Record("Logout"); }
  void LockScreen() override { Record("LockScreen"); }
  void UnlockScreen(const std::string& password) override { Record("UnlockScreen", password); }
  void DoRegistration(const std::string& email, const std::string& password, const std::string& confirmation,
                      const std::string& passPhrase) override {
    Record("DoRegistration", email, password, confirmation, passPhrase);
  }
  void ShowMenu() override { Record("ShowMenu"); }
  void SetAccountAddress(const std::string& address) override { Record("SetAccountAddress", address); }
  void SetAccount(const std::string& name) override { Record("SetAccount", name); }
  void SetNodeUpdate(const std::string& nodeIdentity, const std::string& updatePath) override {
    Record("SetNodeUpdate", nodeIdentity, updatePath);
  }
  void CreateStorage(const std::string& name, int64_t sizeKb) override {
    Record("CreateStorage", name, sizeKb);
  }
  void ChangeStorageSize(int64_t sizeKb) override { Record("ChangeStorageSize", sizeKb); }
  void SetStorageEnabled(bool enabled) override { Record("SetStorageEnabled", enabled); }
  void DoDeleteStorage() override { Record("DoDeleteStorage"); }
  // `identity` is an output as well: it is journalled as it came in and not filled, so a caller
  // that goes on with it has its own initial value. `category` appears as a number and not as the
  // character with that code.
  void DoAddFile(const std::string& fileName, const std::string& name, const std::string& description,
                 const std::string& password, uint8_t category, std::string& identity) override {
    Record("DoAddFile", fileName, name, description, password, category, identity);
  }
  // Texts go in without quotes, so a space inside an argument looks like a separator: the note "a
  // b" with no hashtags and flags 0 gives "AddNote a b  0", with two spaces where the empty text
  // stands.
  void AddNote(const std::string& note, const std::string& hashtags, int32_t flags) override {
    Record("AddNote", note, hashtags, flags);
  }
  void GetNews(bool async) override { Record("GetNews", async); }
  // The date is written with its own output operator if the type has one, and as "{...}" if not.
  void SetAvailableUpdate(const std::string& version, const std::string& description,
                          TDateTime date) override {
    Record("SetAvailableUpdate", version, description, date);
  }
  void ShowUpdate() override { Record("ShowUpdate"); }
  void GetUpdates(bool async) override { Record("GetUpdates", async); }
  void StartUpdate(bool force, bool silent) override { Record("StartUpdate", force, silent); }
  void CancelUpdate() override { Record("CancelUpdate"); }
  void ShowStorageFile(int32_t fileID) override { Record("ShowStorageFile", fileID); }
  void UpdateWallets() override { Record("UpdateWallets"); }
  void DoCrowdsale(const std::string& name, const std::string& shortName, const std::string& symbol,
                   int32_t decimals, int64_t totalSupply, long double bounty, TDateTime startDate,
                   TDateTime endDate, long double fiatPrice, int32_t fiatCurrency, int32_t imageID) override {
    // The same order as the parameters, which an expected line has to follow: the two dates stand
    // between the bounty and the fiat price.
    Record("DoCrowdsale", name, shortName, symbol, decimals, totalSupply, bounty, startDate, endDate,
           fiatPrice, fiatCurrency, imageID);
  }
  void SetIcoDetail(const std::string& symbol, long double newPrice, int32_t fiatCurrency,
                    int64_t imageID) override {
    Record("SetIcoDetail", symbol, newPrice, fiatCurrency, imageID);
  }
  void MineCoin(const std::string& symbol, long double amount) override {
    Record("MineCoin", symbol, amount);
  }
  void BurnToken(const std::string& symbol, long double amount) override {
    Record("BurnToken", symbol, amount);
  }
  void AddToken(const std::string& symbol) override { Record("AddToken", symbol); }
  void AddTokenToAllAccounts(const std::string& symbol) override { Record("AddTokenToAllAccounts", symbol); }
  void TransferToken(const std::string& symbol, const std::string& fromAddress, const std::string& toAddress,
                     int32_t toAccountID, long double amount) override {
    // Address and account number are both written, whichever of them the caller uses. An empty
    // `toAddress` leaves two spaces in a row before the account number.
    Record("TransferToken", symbol, fromAddress, toAddress, toAccountID, amount);
  }
  void Transfer(const std::string& symbol, const std::string& receiver, long double amount) override {
    Record("Transfer", symbol, receiver, amount);
  }
  void ForgingBySymbol(int64_t buyerID, const std::string& symbol, long double amount,
                       long double commission) override {
    Record("ForgingBySymbol", buyerID, symbol, amount, commission);
  }
  void Forging(int64_t ownerID, int64_t buyerID, int64_t tokenID, long double amount,
               long double commission) override {
    Record("Forging", ownerID, buyerID, tokenID, amount, commission);
  }
  void OpenTokenSite(const std::string& symbol, long double amount) override {
    Record("OpenTokenSite", symbol, amount);
  }
  void Royalty(int64_t tokenID, const std::string& holdersSymbol) override {
    Record("Royalty", tokenID, holdersSymbol);
  }
  void DoSignInto(const std::string& name, const std::string& password) override {
    Record("DoSignInto", name, password);
  }
  void AddContract(const std::string& name, const std::string& uri, const std::string& sourceHash) override {
    Record("AddContract", name, uri, sourceHash);
  }
  void DoAddPaymentContract(const std::string& vendor, const std::string& name,
                            const std::string& agent) override {
    Record("DoAddPaymentContract", vendor, name, agent);
  }
  void AddContractOwner(int64_t ownerID, const std::string& name, const std::string& uri,
                        const std::string& sourceHash) override {
    Record("AddContractOwner", ownerID, name, uri, sourceHash);
  }
  void DoContract(const std::string& identity, const std::string& uri, const std::string& method,
                  const std::string& params) override {
    // In contrast to DoOwnerContract, this leaves nothing in Calls or OwnerCalls: the journal line
    // is the only trace, with the identity as its first argument.
    Record("DoContract", identity, uri, method, params);
  }
  void DoPayment(int64_t paymentID, TPaymentStatus status) override {
    Record("DoPayment", paymentID, status);
  }
  // A test that needs contracts here overrides the method, as there is no field to fill.
  std::vector<Queries::TContract> GetOwnedContracts() override {
    Record("GetOwnedContracts");
    return {};
  }
  // The contracts the chain lacks (every other one is registered).
  std::set<std::string> UnregisteredContracts;
  bool IsContractRegistered(const std::string& uri) override {
    Record("IsContractRegistered", uri);
    // The set names the exceptions, so with the empty default the answer is true for any contract.
    // A test inserts a URI to have that one reported as not registered.
    return !UnregisteredContracts.contains(uri);
  }
  void DoDiceGame(uint8_t sides, long double amount, const std::string& currency) override {
    // `sides` is an 8-bit number, which a stream would write as a character: 6 sides must read "6"
    // in the journal, and JournalArg sees to it.
    Record("DoDiceGame", sides, amount, currency);
  }
  void DoCoinGame(TCoinSide side, long double amount, const std::string& currency) override {
    Record("DoCoinGame", side, amount, currency);
  }
  void ShowImportPrivateKey() override { Record("ShowImportPrivateKey"); }
  void UpdateBalances() override { Record("UpdateBalances"); }
  void UpdatePayments() override { Record("UpdatePayments"); }
  void DownloadFile(int64_t fileID, const std::string& password) override {
    Record("DownloadFile", fileID, password);
  }
  // Starts nothing and remembers nothing beyond the line: IsDownloadingCache goes on answering
  // false afterwards, and no DoEndDownloadFile follows unless the test or the code under test
  // calls it.
  void DownloadCacheFile(int64_t fileID, const std::string& password) override {
    Record("DownloadCacheFile", fileID, password);
  }
  void LoadSymbolImage(const std::string& symbol, int64_t fileID) override {
    Record("LoadSymbolImage", symbol, fileID);
  }
  std::string GetCacheFileName(int64_t fileID) override {
    Record("GetCacheFileName", fileID);
    return {};
  }
  void DropConnections() override { Record("DropConnections"); }
  void BlocksReceived() override { Record("BlocksReceived"); }
  void Unzip(const std::string& dataPath) override { Record("Unzip", dataPath); }
  void DoDownload() override { Record("DoDownload"); }
  // Does not change what IsConnected answers, which stays false.
  void SetConnected(bool connected, const std::string& serverAddress) override {
    Record("SetConnected", connected, serverAddress);
  }
  void DoSetConnected(bool connected) override { Record("DoSetConnected", connected); }
  void SetBindAddress(const std::string& localIP, const std::string& externalIP) override {
    Record("SetBindAddress", localIP, externalIP);
  }
  void ShowRegistration() override { Record("ShowRegistration"); }
  void ShowSelectAccount() override { Record("ShowSelectAccount"); }
  void SelectOtherNetwork() override { Record("SelectOtherNetwork"); }
  void RepairBlockchain() override { Record("RepairBlockchain"); }
  // Not journalled: every key and click of a screen test would be.
  void NoteUserInput() override { UserInput = true; }
  // Set by NoteUserInput and not cleared in this class: to watch a single step, a test sets it
  // back to false before that step.
  bool UserInput = false;
  void DoEndDownloadFile(int64_t fileID, const std::string& fileName) override {
    Record("DoEndDownloadFile", fileID, fileName);
  }
  void CancelDownload(int64_t fileID) override { Record("CancelDownload", fileID); }
  void CancelDownloadCache(int64_t fileID) override { Record("CancelDownloadCache", fileID); }
  // The list has no output operator, so the line reads "DoChangeUploadFiles {...}" and tells that
  // the queue changed but not what is in it. A test that needs the names keeps a copy in an
  // override, as TStorageAppCore does in UploadQueues.
  void DoChangeUploadFiles(const std::vector<std::string>& uploadFiles) override {
    Record("DoChangeUploadFiles", uploadFiles);
  }
  void DoUploadFileIdentity(const std::string& identity, int64_t fileID) override {
    Record("DoUploadFileIdentity", identity, fileID);
  }
  // The reason of a failure goes to UploadFailures, so that the journal line stays "DoEndUploadFile ID 0".
  void DoEndUploadFile(int64_t fileID, bool success, const std::string& reason) override {
    // Comes before Record, so the reason is kept even when a hook makes the call raise. The reason
    // given with a success is dropped. A failed upload of file 9 reads "DoEndUploadFile 9 0".
    if (!success) UploadFailures.push_back(reason);
    Record("DoEndUploadFile", fileID, success);
  }
  // False for any file, so code that asks before it starts a download goes ahead each time, a
  // repeated one included.
  bool IsDownloadingCache(int64_t fileID) override {
    Record("IsDownloadingCache", fileID);
    return false;
  }
  void ShowChat() override { Record("ShowChat"); }
  void Terminate() override { Record("Terminate"); }
  void Noop() override { Record("Noop"); }
  std::string GetInstallFolder() override {
    Record("GetInstallFolder");
    return {};
  }
  std::string GetExplorerURL(const std::string& path) override {
    Record("GetExplorerURL", path);
    return {};
  }
  // Zero bytes free: code that compares a size with this answer takes the disk for full, so a test
  // of the other branch overrides it.
  int64_t GetDiskFreeSpace() override {
    Record("GetDiskFreeSpace");
    return {};
  }
  std::vector<std::string> GetNetworks() override {
    Record("GetNetworks");
    return {};
  }
  // The rate is 0 for any pair, so amounts multiplied by it vanish, and code that divides by it
  // has to cope with zero. A test of a conversion needs an override.
  long double GetRate(const std::string& symbolFrom, const std::string& symbolTo) override {
    Record("GetRate", symbolFrom, symbolTo);
    return {};
  }
  long double GetTokenAmount(const std::string& symbol) override {
    Record("GetTokenAmount", symbol);
    return {};
  }
  // A balance of 0, available or not: code that checks the funds first refuses any positive amount
  // before it gets to a transfer.
  long double GetBalance(const std::string& symbol, bool available) override {
    Record("GetBalance", symbol, available);
    return {};
  }
  std::string GetTokenName(const std::string& symbol) override {
    Record("GetTokenName", symbol);
    return {};
  }
  std::string GetCloudTokenName(const std::string& symbol) override {
    Record("GetCloudTokenName", symbol);
    return {};
  }
  // The text is empty, with or without the symbol, so an amount shown through this method appears
  // blank. The amount that was passed in can still be read from the journal line.
  std::string FormatAmount(const std::string& symbol, long double amount, bool withSymbol) override {
    Record("FormatAmount", symbol, amount, withSymbol);
    return {};
  }
  std::string FormatCloudAmount(const std::string& symbol, long double amount, bool withSymbol) override {
    Record("FormatCloudAmount", symbol, amount, withSymbol);
    return {};
  }
  // No decimals for any symbol, so code that rounds to this number works in whole units.
  int GetTokenDecimals(const std::string& symbol) override {
    Record("GetTokenDecimals", symbol);
    return {};
  }
  // A value-initialised TReceiver for whatever text is asked about. The text is in the journal, so
  // a test can still check what was looked up.
  TReceiver FindReceiver(const std::string& receiver) override {
    Record("FindReceiver", receiver);
    return {};
  }
  std::string GetNftMarketAddress() override {
    Record("GetNftMarketAddress");
    return {};
  }
  std::string GetCloudDisplaySymbol(const std::string& symbol) override {
    Record("GetCloudDisplaySymbol", symbol);
    return {};
  }
  std::vector<std::string> GetCoinSymbols() override {
    Record("GetCoinSymbols");
    return {};
  }
  std::vector<std::string> GetWrappedCoinSymbols() override {
    Record("GetWrappedCoinSymbols");
    return {};
  }
  std::vector<Queries::TFileItem> GetStorageFiles() override {
    Record("GetStorageFiles");
    return {};
  }
  std::vector<Queries::TIco> GetOwnedIcos() override {
    Record("GetOwnedIcos");
    return {};
  }
  Queries::TIco GetIco(int32_t icoID) override {
    Record("GetIco", icoID);
    return {};
  }
  void GetEmpty() override { Record("GetEmpty"); }
  // Stays 0 even with LoggedIn true, so code that takes an ID of 0 for "no account" sees none; a
  // test that needs an account overrides this.
  int64_t GetAccountID() override {
    Record("GetAccountID");
    return {};
  }
  std::string GetAppVersion() override {
    Record("GetAppVersion");
    return {};
  }
  TDateTime GetAppDate() override {
    Record("GetAppDate");
    return {};
  }
  // A fixed answer, not tied to SetConnected or DoSetConnected: a test of connected behaviour has
  // to override it.
  bool IsConnected() override {
    Record("IsConnected");
    return false;
  }
  std::string GetExternalAddress() override {
    Record("GetExternalAddress");
    return {};
  }
  std::string GetServerAddress() override {
    Record("GetServerAddress");
    return {};
  }
  std::string GetNetServers() override {
    Record("GetNetServers");
    return {};
  }
  std::string GetNetServices() override {
    Record("GetNetServices");
    return {};
  }
  std::string GetNetClients() override {
    Record("GetNetClients");
    return {};
  }
  // Remains false after LockScreen, which is only journalled.
  bool IsLocked() override {
    Record("IsLocked");
    return false;
  }
  std::string ExportPrivateKey(const std::string& pin) override {
    Record("ExportPrivateKey", pin);
    return {};
  }
  void ImportPrivateKey(const std::string& keyText, const std::string& pin) override {
    Record("ImportPrivateKey", keyText, pin);
  }
  // Returns no bytes whatever the text was, so code that goes on with the result has to handle an
  // empty array.
  TBytes TextToBytes(const std::string& text) override {
    Record("TextToBytes", text);
    return {};
  }
  std::string ReadKeyFile(const std::string& fileName) override {
    Record("ReadKeyFile", fileName);
    return {};
  }
  void UpdateAccounts() override { Record("UpdateAccounts"); }
  void ImportTokenAuth(const std::string& email, const std::string& pass,
                       const std::string& twoFactorCode) override {
    Record("ImportTokenAuth", email, pass, twoFactorCode);
  }
  // A name that begins like another one: CallCount("ImportTokenAuth") leaves these lines out,
  // because "2fa" follows there instead of a space.
  void ImportTokenAuth2fa(const std::string& code) override { Record("ImportTokenAuth2fa", code); }
  TImportTokenBalance ImportTokenGetBalance() override {
    Record("ImportTokenGetBalance");
    return {};
  }
  // The signature is empty, so a request built on it has nothing in that place.
  TBytes SignedData(const TBytes& bytes) override {
    Record("SignedData", bytes);
    return {};
  }
  // Returns without raising for any data and signature. To play a signature that does not match, a
  // test sets RaiseOn["VerifyAccountSign"] to a function that raises.
  void VerifyAccountSign(int64_t accountID, const TBytes& data, const TBytes& sign) override {
    Record("VerifyAccountSign", accountID, data, sign);
  }
  void ImportTokenStart() override { Record("ImportTokenStart"); }
  void LoadNewsImages(float scale) override { Record("LoadNewsImages", scale); }
  void SetHiddenWallets(const std::string& symbols) override { Record("SetHiddenWallets", symbols); }
  // The entry in Calls reads the same as the journal line, for instance "SetDataWebhook URL 40".
  // The webhooks for NFTs and payments are in the journal alone.
  void SetDataWebhook(const std::string& url, int64_t masterIndex) override {
    Record("SetDataWebhook", url, masterIndex);
    Calls.push_back("SetDataWebhook " + url + ' ' + std::to_string(masterIndex));
  }
  void SetNftWebhook(const std::string& url) override { Record("SetNftWebhook", url); }
  // The ID asked for comes back in the answer, so a caller can match the two; the other fields
  // keep the defaults of their type.
  TNftCreated GetNftCreated(int64_t nftID) override {
    Record("GetNftCreated", nftID);
    TNftCreated nft;
    nft.NftID = nftID;
    return nft;
  }
  // Answers for any ID, unknown ones included, with that ID filled in: this way a test cannot play
  // an item that does not exist, and overrides or raises instead.
  TNftItem GetNftItem(int64_t itemID) override {
    Record("GetNftItem", itemID);
    TNftItem item;
    item.ItemID = itemID;
    return item;
  }
  void NftForgeItem(int64_t nftID, uint64_t amount, const std::string& keyPairs) override {
    Record("NftForgeItem", nftID, amount, keyPairs);
  }
  void NftSetAvailable(int64_t itemID, bool available) override {
    Record("NftSetAvailable", itemID, available);
  }
  void NftApprove(int64_t itemID) override { Record("NftApprove", itemID); }
  void NftReject(int64_t itemID) override { Record("NftReject", itemID); }
  void NftSale(int64_t itemID) override { Record("NftSale", itemID); }
  void NftCancel(int64_t itemID) override { Record("NftCancel", itemID); }
  void DoNftBurn(int64_t itemID) override { Record("DoNftBurn", itemID); }
  void NftTransfer(int64_t itemID, const std::string& receiver) override {
    Record("NftTransfer", itemID, receiver);
  }
  void NftAddBid(int64_t itemID, int64_t number, const std::string& currency, long double priceMin,
                 long double bonus, const std::string& auctionPeriod, const std::string& ref) override {
    Record("NftAddBid", itemID, number, currency, priceMin, bonus, auctionPeriod, ref);
  }
  void NftBuy(int32_t invoice, int64_t itemID, const std::string& addressTo, int64_t accountTo,
              const std::string& addressOwner, int64_t accountOwner, const std::string& currency,
              long double amount) override {
    // Two pairs of address and account stand next to each other, the receiving side first and the
    // owner's second; a test that compares the line notices if they are swapped.
    Record("NftBuy", invoice, itemID, addressTo, accountTo, addressOwner, accountOwner, currency, amount);
  }
  void NftAddPayment(int32_t invoice, int64_t itemID, const std::string& addressTo, int64_t accountTo,
                     const std::string& currency, long double amount) override {
    Record("NftAddPayment", invoice, itemID, addressTo, accountTo, currency, amount);
  }
  // The request is kept in no field, so a test that has to look into it overrides this method;
  // CallCount tells how many were sent.
  void SendRequest(const TBytes& request) override { Record("SendRequest", request); }
  // The reports of the screens' actions still open, oldest first: a test ends
  // one by calling it (with the refusal, or empty). Not journalled.
  std::vector<std::function<void(const std::string&)>> OpenReports;
  void SendReported(const std::function<void()>& send,
                    std::function<void(const std::string& refusal)> ended) override {
    // `send` runs at once, inside this call. If it raises, the report is ended here with the
    // message and the same exception goes on to the caller; the report is then not added to
    // OpenReports, so EndReports does not end it a second time. An exception that is not a
    // std::exception passes through without ending the report.
    try {
      send();
    } catch (const std::exception& e) {
      ended(e.what());
      throw;
    }
    // Reached only when `send` has returned: the request counts as sent, and its outcome stays
    // open until the test decides it.
    OpenReports.push_back(std::move(ended));
  }
  // Ends the reports still open, each with `refusal`.
  void EndReports(const std::string& refusal = "") {
    // The list is taken out before any report is called, because a report may send again and so
    // add to OpenReports, which would invalidate the iterators of a loop over it. Reports opened
    // that way stay open for the next call. A test that ends a single report by hand also removes
    // it from the list, or it is called again here.
    auto reports = std::move(OpenReports);
    // A moved-from vector is valid, but the standard does not promise that it is empty.
    OpenReports.clear();
    // The same text goes to each report, so to have one refused and another accepted a test calls
    // them one by one.
    for (auto& ended : reports) ended(refusal);
  }
  void AddFavoriteDEXPair(const std::string& pair) override { Record("AddFavoriteDEXPair", pair); }
  void RemoveFavoriteDEXPair(const std::string& pair) override { Record("RemoveFavoriteDEXPair", pair); }
  // Stays empty after AddFavoriteDEXPair: the double keeps no favourites, and the journal is where
  // a test finds the pairs added and removed.
  std::string GetFavoriteDEXPairs() override {
    Record("GetFavoriteDEXPairs");
    return {};
  }
  void UpdateStaking() override { Record("UpdateStaking"); }
  std::string GetStakingSymbol() override {
    Record("GetStakingSymbol");
    return {};
  }
  void SetPaymentsWebhook(const std::string& url, const std::string& payName) override {
    Record("SetPaymentsWebhook", url, payName);
  }
  void SetUSDRate(const std::string& symbol, long double exchangeRate) override {
    Record("SetUSDRate", symbol, exchangeRate);
  }
  void GetWalletTransactions(const std::string& address, const std::string& symbol) override {
    Record("GetWalletTransactions", address, symbol);
  }
  void DoNftForge(const std::string& name, const std::string& description, const std::string& extraURI,
                  const std::string& unlockContent, bool useUnlockContent, bool availableMarket,
                  bool promoIsFixed, long double authorRoyalty, const std::vector<TCoautor>& coauthors,
                  uint64_t supply, const std::string& pairsKeys, int64_t dataFileID,
                  const std::string& dataFileName, int64_t promoFileID, const std::string& promoFileName,
                  int64_t coverFileID, const std::string& coverFileName) override {
    // All seventeen arguments in the order of the parameters, the three flags as 1 or 0. The
    // coauthors are a list and show as "{...}", so a test that checks their shares overrides the
    // method.
    Record("DoNftForge", name, description, extraURI, unlockContent, useUnlockContent, availableMarket,
           promoIsFixed, authorRoyalty, coauthors, supply, pairsKeys, dataFileID, dataFileName, promoFileID,
           promoFileName, coverFileID, coverFileName);
  }
  void SetHiddenAccounts(const std::vector<Queries::TAccountItem>& accounts) override {
    // Shows that the list was set but not which accounts are in it, as a vector has no output
    // operator.
    Record("SetHiddenAccounts", accounts);
  }
  void SetCloudConnected(bool connected) override { Record("SetCloudConnected", connected); }
  void SetCloudError(const std::string& code, const std::string& text) override {
    Record("SetCloudError", code, text);
  }
  // None of the Cloud requests is answered from here: a test that plays the cloud hands the result
  // to the code under test itself. This name and CloudRequestBalances differ by one letter and are
  // counted apart.
  void CloudRequestBalance(const std::string& symbol) override { Record("CloudRequestBalance", symbol); }
  void CloudRequestBalances() override { Record("CloudRequestBalances"); }
  void CloudRequestCommission() override { Record("CloudRequestCommission"); }
  void CloudTransfer(const std::string& symbol, const std::string& address, long double amount,
                     long double commission, int32_t confirms) override {
    Record("CloudTransfer", symbol, address, amount, commission, confirms);
  }
  void CloudRequestRatio() override { Record("CloudRequestRatio"); }
  void CloudForging(const std::string& tokenSymbol, const std::string& symbol, long double buyAmount,
                    long double payAmount, long double ratio, long double commission) override {
    // The same six arguments in the same order as in CloudRefund, so the method's name is all that
    // tells a purchase line from a refund line.
    Record("CloudForging", tokenSymbol, symbol, buyAmount, payAmount, ratio, commission);
  }
  void CloudRefund(const std::string& tokenSymbol, const std::string& symbol, long double buyAmount,
                   long double payAmount, long double ratio, long double commission) override {
    Record("CloudRefund", tokenSymbol, symbol, buyAmount, payAmount, ratio, commission);
  }
  void SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH,
                     long double ratioTRX) override {
    // The line holds four bare numbers, so their order is the only sign of the currency: BTC, LTC,
    // ETH, TRX.
    Record("SetCloudRatio", ratioBTC, ratioLTC, ratioETH, ratioTRX);
  }
  void CloudCreateOffer(int32_t direction, const std::string& symbol1, const std::string& symbol2,
                        long double amount, long double ratio, TDateTime endDate) override {
    Record("CloudCreateOffer", direction, symbol1, symbol2, amount, ratio, endDate);
  }
  void CloudRequestOffers(const std::string& symbol1, const std::string& symbol2) override {
    Record("CloudRequestOffers", symbol1, symbol2);
  }
  void CloudPayOffer(int32_t direction, const std::string& symbol1, const std::string& symbol2,
                     int64_t offerAccount, long double amount, long double ratio) override {
    Record("CloudPayOffer", direction, symbol1, symbol2, offerAccount, amount, ratio);
  }
  // The IDs go in as "{...}", whether the list holds one offer, several or none.
  void CloudKillOffers(const std::vector<int64_t>& offers) override { Record("CloudKillOffers", offers); }
  void CloudRequestActiveOffers() override { Record("CloudRequestActiveOffers"); }
  void CloudRequestClosedOffers(TDateTime beginDate, TDateTime endDate) override {
    Record("CloudRequestClosedOffers", beginDate, endDate);
  }
  void CloudRequestHistoryOffers(TDateTime beginDate, TDateTime endDate) override {
    Record("CloudRequestHistoryOffers", beginDate, endDate);
  }
  void CloudRequestPairsSummary() override { Record("CloudRequestPairsSummary"); }
  void CloudRequestCandles(const std::string& symbol1, const std::string& symbol2, TDateTime beginDate,
                           int32_t intervalType) override {
    Record("CloudRequestCandles", symbol1, symbol2, beginDate, intervalType);
  }
  void CloudSetNotifications(bool enabled) override { Record("CloudSetNotifications", enabled); }
  void SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                           int32_t eventCode) override {
    Record("SetCloudNotifyEvent", symbol1, symbol2, eventCode);
  }
  void CloudRequestTradingHistory(const std::string& symbol1, const std::string& symbol2,
                                  int32_t count) override {
    Record("CloudRequestTradingHistory", symbol1, symbol2, count);
  }
  void DoCloudExchange(const std::string& symbol, bool reverse, long double amount,
                       long double commission) override {
    // `reverse` stands as 1 or 0 between the symbol and the amount: 2 of QVX in reverse with a
    // commission of 0.5 reads "DoCloudExchange QVX 1 2 0.5".
    Record("DoCloudExchange", symbol, reverse, amount, commission);
  }
  void CloudExchangeTransfer(const std::string& symbol, const std::string& address,
                             long double amount) override {
    Record("CloudExchangeTransfer", symbol, address, amount);
  }
  void CloudExchangeBack(int32_t actionID) override { Record("CloudExchangeBack", actionID); }
  void DEXRequestPairs() override { Record("DEXRequestPairs"); }
  void DEXSubscribe(const std::string& pair) override { Record("DEXSubscribe", pair); }
  void DEXUnsubscribe() override { Record("DEXUnsubscribe"); }
  void DEXPlaceOrder(const TDexOrder& order, const std::string& symbol, long double amount) override {
    // A TDexOrder without an output operator is reduced to "{...}", while symbol and amount stay
    // readable: "DEXPlaceOrder {...} QVX 2". A test of the order's own fields overrides the
    // method.
    Record("DEXPlaceOrder", order, symbol, amount);
  }
  void DEXRequestOrderBook(const std::string& pair) override { Record("DEXRequestOrderBook", pair); }
  void DEXCancelOrder(int32_t orderID) override { Record("DEXCancelOrder", orderID); }
  // False even after DEXConnect or SetDEXReady, so code that waits for the exchange to be ready
  // does not go on unless a test overrides this.
  bool IsDEXReady() override {
    Record("IsDEXReady");
    return false;
  }
  void DEXRequestActiveOrders(const TDexFilterOrder& filter) override {
    Record("DEXRequestActiveOrders", filter);
  }
  void DEXRequestHistoryOrders(const TDexFilterOrder& filter) override {
    Record("DEXRequestHistoryOrders", filter);
  }
  void DEXRequestTrades(const std::string& pair) override { Record("DEXRequestTrades", pair); }
  void DEXRequestOrderTrades(int32_t orderID) override { Record("DEXRequestOrderTrades", orderID); }
  void DEXConnect() override { Record("DEXConnect"); }
  void DEXRequestCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end) override {
    Record("DEXRequestCandles", pair, period, begin, end);
  }
  void DEXDisconnect() override { Record("DEXDisconnect"); }
  void DEXRequestCountActiveOrders() override { Record("DEXRequestCountActiveOrders"); }
  void DEXRequestPairConfig(const std::string& pair) override { Record("DEXRequestPairConfig", pair); }
  void DEXAddListing(const std::string& token, const std::string& counter, const TDexConfig& config,
                     const TDexTokenInfo& tokenInfo) override {
    Record("DEXAddListing", token, counter, config, tokenInfo);
  }
  void DEXRequestListingInfo(const std::string& pair) override { Record("DEXRequestListingInfo", pair); }
  void DEXUnListing(const std::string& token, const std::string& counter) override {
    Record("DEXUnListing", token, counter);
  }
  void DEXViewListing() override { Record("DEXViewListing"); }
  // An empty error still gets its separator, so the line ends in a space: a test has to expect
  // "SetDEXReady " and not the bare name. CallCount finds it either way.
  void SetDEXReady(const std::string& error) override { Record("SetDEXReady", error); }
  void SetDEXPairs(const TDexPairs& dexPairs, const TDexConfig& config,
                   const TDexCounters& counters) override {
    Record("SetDEXPairs", dexPairs, config, counters);
  }
  void SetDEXOrderNew(const std::string& error) override { Record("SetDEXOrderNew", error); }
  void SetDEXOrderDelete(const std::string& error) override { Record("SetDEXOrderDelete", error); }
  void SetDEXPairConfig(const TDexPairConfig& pairConfig) override { Record("SetDEXPairConfig", pairConfig); }
  void SetDEXListingNew(const std::string& answer) override { Record("SetDEXListingNew", answer); }
  void SetDEXListingDelete(const std::string& answer) override { Record("SetDEXListingDelete", answer); }
  TFee GetTokenCreationFee() override {
    Record("GetTokenCreationFee");
    return {};
  }
  TFee GetUploadFee(int64_t fileSize) override {
    Record("GetUploadFee", fileSize);
    return {};
  }
  // A minimum of 0, so no positive bet is too small; to see one refused, a test overrides this.
  long double GetGameMinBet(const std::string& currency) override {
    Record("GetGameMinBet", currency);
    return {};
  }
  long double GetDiceWin(int32_t faces, long double stake) override {
    Record("GetDiceWin", faces, stake);
    return {};
  }
  std::string NewAccountAddress(int64_t accountID) override {
    Record("NewAccountAddress", accountID);
    return {};
  }
  // 0 for any address, including one handed out by NewAccountAddress, which is itself an empty
  // text: the two do not form a pair here.
  int64_t GetAddressAccountID(const std::string& address) override {
    Record("GetAddressAccountID", address);
    return {};
  }

 private:
  // Picks the way to write one argument when the template is instantiated, and the first branch
  // that fits wins. The order counts: 8-bit numbers have an output operator, but it writes a
  // character, so they are caught before the general case, and 65 reads "65" instead of "A". Enums
  // are written as their numbers, which scoped ones could not be without the cast.
  template <class T>
  static void JournalArg(std::ostringstream& out, const T& value) {
    // True for std::exception itself as well as for the classes derived from it.
    if constexpr (std::is_base_of_v<std::exception, T>) {
      out << value.what();
    } else if constexpr (std::is_enum_v<T> || std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t>) {
      out << static_cast<int64_t>(value);
    } else if constexpr (requires { out << value; }) {
      // Reached only by types for which this very expression compiles; for others the requires
      // clause is false instead of an error, and the last branch takes them.
      out << value;
    } else {
      // Lets Record accept types that cannot be printed. Two different values give the same text,
      // so equal journal lines do not prove equal arguments.
      out << "{...}";
    }
  }
};
