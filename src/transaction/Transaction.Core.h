#pragma once
// The request builder: turns one intention of an account (a transfer, a new
// token, an NFT on sale ...) into the bytes of a signed transaction. Every
// GetRequest<Method> checks its arguments against the chains in a fixed order,
// raising ERequireException (code 0) with the first failing check's text, then
// fills the method's payload and a TRequest (TimeEvent the current UTC second)
// and returns the TRequestSign bytes signed with the builder's key.
//
// A signed builder needs a key: without one it raises instead of returning an
// unsigned transaction that the network would drop. Only
// GetRequestTransferTokenWithoutSign builds without a key.
//
// The builders read the chains at the moment of the call and cache nothing. A
// builder belongs to one thread (the main thread) and to one signing account.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Blockchain.Ico.h"
#include "Blockchain.Token.h"
#include "Lib.Stream.h"
#include "Lib.Types.h"
#include "Transaction.Request.h"

class TBlockchain;
class TQueriesCore;
struct TDataTokenTransfer;

class TTransactionCore {
 public:
  // Both are borrowed and must outlive the builder. The builder starts unsigned:
  // signer 0, no key.
  TTransactionCore(TBlockchain& blockchain, TQueriesCore& queriesCore);
  TTransactionCore(const TTransactionCore&) = delete;
  TTransactionCore& operator=(const TTransactionCore&) = delete;

  // Makes `signerID` the signing account with `privateKey` (the key serialisation
  // of the RSA unit), then requires that its public key is the one the chain has
  // registered for `signerID` (not checked for signer 0, a registration). On that
  // failure the key stays set and every signature fails the same way until
  // another key is set. SetPrivateKey(0, {}) returns to the unsigned state.
  void SetPrivateKey(int64_t signerID, const TBytes& privateKey);

  // Token.Transfer of `amount` whole units. The sending holding is the one at
  // `fromAddress`, or else the holding of `fromClientID` of the token
  // `tokenSymbol`; the receiving one is at `toAddress`, or else the holding of
  // `toClientID` (0 when it has none: the contract creates it).
  TBytes GetRequestTransferToken(int32_t accountID, const std::string& userRandomKey,
                                 const std::string& tokenSymbol, const std::string& fromAddress,
                                 const std::string& toAddress, int32_t fromClientID, int32_t toClientID,
                                 long double amount);
  // The same checks and request, returned as unsigned TRequest bytes for a
  // signing queue; needs no key.
  TBytes GetRequestTransferTokenWithoutSign(int32_t accountID, const std::string& userRandomKey,
                                            const std::string& tokenSymbol, const std::string& fromAddress,
                                            const std::string& toAddress, int32_t fromClientID,
                                            int32_t toClientID, long double amount);

  // Accounts. RegistrationLight carries two fresh holding addresses and is
  // normally signed with signer 0, so that it carries the new public key.
  TBytes GetRequestRegistrationLight(int32_t accountID, const std::string& userRandomKey,
                                     const std::string& email, const std::string& password,
                                     const std::string& passPhrase, int32_t referID);
  TBytes GetRequestSignInto(int32_t accountID, const std::string& userRandomKey, const std::string& email,
                            const std::string& password);
  // Signed with the builder's (old) key; carries the public key of `privateKey`,
  // which the contract registers.
  TBytes GetRequestSetAccountKey(int32_t accountID, const TBytes& privateKey);
  TBytes GetRequestSetAccountAddress(int32_t accountID, const std::string& address);

  // Token definitions. `startDate` and `endDate` are local date-times.
  TBytes GetRequestCrowdsale(int32_t accountID, const std::string& userRandomKey, const std::string& name,
                             const std::string& shortName, const std::string& symbol, int32_t decimals,
                             long double amount, long double bounty, TDateTime startDate, TDateTime endDate,
                             long double fiatPrice, int32_t fiatCurrency, int64_t imageID);
  TBytes GetRequestIcoFee(int32_t accountID, const std::string& userRandomKey, const std::string& symbol,
                          int32_t recipientFeeID, long double innerFee, long double outerFee);
  TBytes GetRequestIcoDetail(int32_t accountID, const std::string& userRandomKey, const std::string& symbol,
                             long double newPrice, int32_t fiatCurrency, int64_t imageID);

  // Token movements.
  TBytes GetRequestMineCoin(int32_t accountID, const std::string& userRandomKey, const std::string& symbol,
                            int32_t clientID, const std::string& clientAddress, long double amount);
  TBytes GetRequestBurnToken(int32_t accountID, const std::string& symbol, int32_t fromClientID,
                             long double amount);
  // `amount` finite and positive, `commission` finite and not negative.
  TBytes GetRequestForging(int32_t accountID, int64_t symbolID, int64_t toClientID, long double amount,
                           long double commission);
  TBytes GetRequestAddToken(int32_t accountID, int32_t ownerID, const std::string& tokenSymbol);
  // A Token.Transfer from the token owner's own holding; `clientAddress` only
  // finds the buyer's holding.
  TBytes GetRequestBuyToken(int32_t accountID, const std::string& userRandomKey, const std::string& symbol,
                            int32_t toClientID, const std::string& clientAddress, long double amount);
  // Sent for the owner of the holding `tokenID`.
  TBytes GetRequestRoyalty(int64_t tokenID, const std::string& holdersSymbol);

  TBytes GetRequestUpdate(int32_t accountID, const std::string& nodeIdentity, const std::string& updatePath);

  // Storage. `flags` -1 keeps the storage's flags, `sizeKb` 0 its size.
  TBytes GetRequestAddStorage(int32_t accountID, const std::string& identity, const std::string& name,
                              const std::string& endPoint, int64_t sizeKb);
  TBytes GetRequestChangeStorage(int32_t accountID, const std::string& identity, int64_t sizeKb,
                                 int32_t flags);
  TBytes GetRequestAddFile(int32_t accountID, const std::string& fileIdentity, const std::string& fileName,
                           const std::string& description, int64_t fileSize, const std::string& fileHash,
                           uint8_t fileCategory);

  TBytes GetRequestAddNote(int32_t accountID, const std::string& note, const std::string& hashtags,
                           int32_t flags);

  // Contracts. An `agent` that is not an integer text is an account address and
  // is sent as that account's ID (empty when no account has it).
  TBytes GetRequestAddContract(int32_t accountID, const std::string& name, const std::string& uri,
                               const std::string& sourceHash, const std::string& agent);
  // A merchant's contract "system://payments/<contractName>".
  TBytes GetRequestAddPaymentContract(int32_t accountID, const std::string& vendorName,
                                      const std::string& contractName, const std::string& agent);
  // Sent as the low 32 bits of `accountID`.
  TBytes GetRequestAddContractOwner(int64_t accountID, int64_t ownerID, const std::string& name,
                                    const std::string& uri, const std::string& sourceHash);
  // Calls `method` of the system contract "#<contractID>" with its own parameter text.
  TBytes GetRequestDoContract(int32_t accountID, const std::string& identity, int64_t contractID,
                              const std::string& method, const std::string& params);

  // NFT. Flags of a new NFT: 1 unlockable content, 2 items start available on
  // the market, 4 the creator chose the preview.
  TBytes GetRequestNftForge(int32_t accountID, const std::string& name, const std::string& description,
                            const std::string& extraURI, const std::string& unlockContent,
                            bool useUnlockContent, bool availableMarket, bool promoIsFixed,
                            long double authorRoyalty, const std::vector<int64_t>& coauthorsAccounts,
                            const std::vector<long double>& coauthorsRoyalty, uint64_t supply,
                            const std::string& pairsKeys, int64_t dataFileID, int64_t promoFileID,
                            int64_t coverFileID);
  TBytes GetRequestNftForgeItem(int32_t accountID, int64_t nftID, uint64_t amount,
                                const std::string& keyPairs);
  TBytes GetRequestNftBurn(int32_t accountID, int32_t itemID);
  TBytes GetRequestNftTransfer(int32_t accountID, int32_t itemID, int32_t toAccountID);
  // A marketplace (an owner of a market contract) offers an available item.
  TBytes GetRequestNftAddBid(int32_t accountID, int32_t itemID, int64_t number, const std::string& currency,
                             long double priceMin, long double bonus, const std::string& auctionPeriod,
                             const std::string& ref);
  // Moves an item to the condition `stateCode`; a request for the market
  // (CONDITION_CODE_REQUEST) raises Exception "send bid": it is made by a bid.
  TBytes GetRequestNftSetState(int32_t accountID, int64_t itemID, uint8_t stateCode);
  // `accountTo` and `accountOwner` 0 are looked up by their addresses.
  TBytes GetRequestNftBuy(int32_t accountID, int32_t invoice, int64_t itemID, const std::string& addressTo,
                          int64_t accountTo, const std::string& addressOwner, int64_t accountOwner,
                          const std::string& currency, long double amount);
  // `itemID` 0 asks for a payment that concerns no item.
  TBytes GetRequestNftAddPayment(int32_t accountID, int32_t invoice, int64_t itemID,
                                 const std::string& addressTo, int64_t accountTo, const std::string& currency,
                                 long double amount);

  // Staking. `delegateAccountID` 0 is no delegate; `stakeDays` at most 372, the
  // longest stake the token contract rewards.
  TBytes GetRequestStakeToken(int32_t accountID, const std::string& tokenSymbol, long double amount,
                              int32_t delegateAccountID, uint32_t stakeDays);
  TBytes GetRequestUnstakeToken(int32_t accountID, int32_t stakingID);

 private:
  // The fee currency of the builders that pay a fee: NUBX.
  static constexpr uint8_t kPayCategoryNubx = 1;

  // The token of `symbol` into `token` and `accountID`'s holding of it into
  // `holding`; "unknown token" when either is missing.
  void RequireHolding(const std::string& symbol, int32_t accountID, TIcoChain::TBlock& token,
                      TOwnedTokenChain::TBlock& holding);
  // A transfer payload with a fresh address for a holding the contract may make.
  static TDataTokenTransfer NewTransfer(int64_t fromTokenID, int64_t toTokenID, int32_t toClientID,
                                        long double amount);
  // The transfer's checks and its payload.
  TDataTokenTransfer CheckTransfer(int32_t accountID, const std::string& tokenSymbol,
                                   const std::string& fromAddress, const std::string& toAddress,
                                   int32_t fromClientID, int32_t toClientID, long double amount);
  // The request of `senderID` made now.
  static TRequest NewRequest(int32_t senderID, const std::string& userRandomKey, const std::string& contract,
                             const std::string& method, const std::string& params);
  // Requires a key that matches the chain, then signs.
  TRequestSign SignRequest(const TRequest& request);
  // The TRequestSign bytes of `request` signed.
  TBytes Signed(const TRequest& request) { return SignRequest(request).ToBytes(); }
  void CheckPrivateKeyMatches();
  // `text` without the characters U+0020 and below at either end.
  static std::string_view Trimmed(std::string_view text);
  // The requires of the builders that check a contract's name, URI and that the
  // URI is still free.
  void CheckNewContract(const std::string& name, const std::string& uri);
  // `accountID`, or when it is 0 the account that holds `address` (0 when none).
  int64_t AccountOrAddress(int64_t accountID, const std::string& address);

  TBlockchain& Blockchain;
  TQueriesCore& QueriesCore;
  int64_t FSignerID = 0;
  TBytes FPrivateKey;
  TBytes FPublicKey;
};
