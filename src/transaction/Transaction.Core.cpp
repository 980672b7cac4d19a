#include "Transaction.Core.h"

#include "Blockchain.Account.h"
#include "Blockchain.Core.h"
#include "Crypto.RSA.h"
#include "Lib.UIText.h"
#include "Queries.Core.h"
#include "Transaction.Types.h"

TTransactionCore::TTransactionCore(TBlockchain& blockchain, TQueriesCore& queriesCore)
    : Blockchain(blockchain), QueriesCore(queriesCore) {}

void TTransactionCore::SetPrivateKey(int64_t signerID, const TBytes& privateKey) {
  // Derived first, so that bytes that are no key leave the builder as it was.
  TBytes publicKey = RSAPublicKeyOf(privateKey);
  FSignerID = signerID;
  FPrivateKey = privateKey;
  FPublicKey = std::move(publicKey);
  CheckPrivateKeyMatches();
}

void TTransactionCore::CheckPrivateKeyMatches() {
  // A registration signs with a key that the chain does not know yet.
  if (FSignerID == 0) return;
  const TBytes registered = QueriesCore.Account().GetPublicKey(FSignerID);
  Require(
      TPublicKey::Create(FPublicKey) == TPublicKey::Create(registered),
      GetUIText(TUIText::InvalidPrivateKey) + "\n\n" + GetUIText(TUIText::AccountImportedToAnotherDevice));
}

TRequest TTransactionCore::NewRequest(int32_t senderID, const std::string& userRandomKey,
                                      const std::string& contract, const std::string& method,
                                      const std::string& params) {
  return TRequest{senderID, userRandomKey, TUnixTime::Now(), contract, method, params};
}

TRequestSign TTransactionCore::SignRequest(const TRequest& request) {
  // Without a key the transaction would travel unsigned, and every node drops it
  // while the user is told it was sent.
  Require(!FPrivateKey.empty(), GetUIText(TUIText::PrivateKeyNotFound));
  // The chain may have registered another key since SetPrivateKey.
  CheckPrivateKeyMatches();
  TRequestSign result;
  result.AccountID = FSignerID;
  result.Request = request.ToBytes();
  result.Sign = RSASignData(FPrivateKey, TBlockHash::Create(result.Request).ToBytes());
  if (result.AccountID == 0) result.PublicKey = FPublicKey;
  return result;
}

std::string_view TTransactionCore::Trimmed(std::string_view text) {
  // Every character up to U+0020 is one byte in UTF-8, and no byte of a longer
  // character is that small.
  const auto isControlOrBlank = [](char c) { return uint8_t(c) <= 0x20; };
  while (!text.empty() && isControlOrBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isControlOrBlank(text.back())) text.remove_suffix(1);
  return text;
}

void TTransactionCore::RequireHolding(const std::string& symbol, int32_t accountID, TIcoChain::TBlock& token,
                                      TOwnedTokenChain::TBlock& holding) {
  Require(Blockchain.IcoChain()->GetBySymbol(symbol, token), "unknown token");
  Require(Blockchain.OwnedTokenChain()->GetTokenByAccount(accountID, int32_t(token.ID), holding),
          "unknown token");
}

TDataTokenTransfer TTransactionCore::NewTransfer(int64_t fromTokenID, int64_t toTokenID, int32_t toClientID,
                                                 long double amount) {
  TDataTokenTransfer payload;
  payload.FromTokenID = int32_t(fromTokenID);
  payload.ToTokenID = int32_t(toTokenID);
  payload.ToClientID = toClientID;
  payload.Amount = amount;
  payload.ClientAddress = TAddress::GenerateNew();
  return payload;
}

TDataTokenTransfer TTransactionCore::CheckTransfer(int32_t accountID, const std::string& tokenSymbol,
                                                   const std::string& fromAddress,
                                                   const std::string& toAddress, int32_t fromClientID,
                                                   int32_t toClientID, long double amount) {
  Require(accountID != 0, "unknown account");
  TOwnedTokenChain& holdings = *Blockchain.OwnedTokenChain();
  TOwnedTokenChain::TBlock from{};
  TIcoChain::TBlock token{};
  if (holdings.GetTokenByAddress(fromAddress, from)) {
    // The holding names its token; the symbol is not needed.
    Require(Blockchain.IcoChain()->TryGet(from.Data.IcoID, token), "unknown token");
  } else {
    Require(fromAddress.empty(), "unknown address");
    RequireHolding(tokenSymbol, fromClientID, token, from);
  }

  TOwnedTokenChain::TBlock to{};
  if (!holdings.GetTokenByAddress(toAddress, to)) {
    Require(toAddress.empty(), "unknown address");
    // A payment to no account would be signed and sent as it stands.
    Require(toClientID > 0 && toClientID < Blockchain.AccountChain()->GetCount(), "unknown receiver");
    // A receiver without a holding of the token keeps ID 0: the contract makes one.
    holdings.GetTokenByAccount(toClientID, int32_t(token.ID), to);
  }
  if (to.ID != 0) Require(from.Data.IcoID == to.Data.IcoID, "different tokens");
  Require(from.ID != to.ID, "transfer yourself");
  if (token.Data.TokenType == TTokenType::Token) Require(from.Data.OwnerID == fromClientID, "foreign token");
  Require(token.Data.ToAmount(amount) != 0, "amount is less than the allowable");

  return NewTransfer(from.ID, to.ID, toClientID, amount);
}

TBytes TTransactionCore::GetRequestTransferToken(int32_t accountID, const std::string& userRandomKey,
                                                 const std::string& tokenSymbol,
                                                 const std::string& fromAddress, const std::string& toAddress,
                                                 int32_t fromClientID, int32_t toClientID,
                                                 long double amount) {
  const TDataTokenTransfer payload =
      CheckTransfer(accountID, tokenSymbol, fromAddress, toAddress, fromClientID, toClientID, amount);
  return Signed(NewRequest(accountID, userRandomKey, "Token", "Transfer", payload.Format()));
}

TBytes TTransactionCore::GetRequestTransferTokenWithoutSign(
    int32_t accountID, const std::string& userRandomKey, const std::string& tokenSymbol,
    const std::string& fromAddress, const std::string& toAddress, int32_t fromClientID, int32_t toClientID,
    long double amount) {
  const TDataTokenTransfer payload =
      CheckTransfer(accountID, tokenSymbol, fromAddress, toAddress, fromClientID, toClientID, amount);
  return NewRequest(accountID, userRandomKey, "Token", "Transfer", payload.Format()).ToBytes();
}
