// The signed commands: a POST body {"data": {...}, "sign": "<Base64>"} is run
// only when "sign" is the signature of the compact text of "data" by the key of
// the command's key file, and only once.

#include <cstring>

#include "App.Intf.h"
#include "Blockchain.Types.h"
#include "Crypto.Base64.h"
#include "Lib.Folders.h"
#include "Lib.Format.h"
#include "Lib.HTTPUtils.h"
#include "Lib.Log.h"
#include "Lib.Text.h"
#include "Queries.Core.h"
#include "WebApi.Core.h"

// One request in three forms, all made by Parse from the same body: commands read their values
// from Data, while the signature is checked against DataText.
struct TWebApiCore::TSignedBody {
  TJSON Body;
  TJSON Data;
  std::string DataText;  // the signed text: "data" in the signing form, numbers as sent
};

namespace {

// The plain file name of `name`: no folder can be named through it.
std::string PlainFileName(const std::string& name) {
  // File functions taking a C string stop at a zero byte, so the file opened could differ from the
  // name built here.
  Require(name.find('\0') == std::string::npos, "invalid key file name");
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole name;
  // "a/b.pub" gives "b.pub".
  return name.substr(name.find_last_of('/') + 1);
}

// Raises when the member is missing or not a string. The result points into the object, which must
// outlive it.
const std::string& SignedTextMember(const TJSON& object, const std::string& name) {
  return object.at(name).get_ref<const std::string&>();
}

long double NumberMember(const TJSON& object, const std::string& name) {
  return object.at(name).get<long double>();
}

// An amount of the query: "." as separator, nothing else around the number.
long double QueryAmount(const std::string& text) {
  // Text with a comma, or text that is no number, gives 0, which DoTransfer refuses as an invalid
  // amount.
  if (text.find(',') != std::string::npos) return 0;
  return ParseFloatDef(text, 0);
}

}  // namespace

// Key files lie directly in the folder of the selected network, so without a network no signature
// can be checked.
std::string TWebApiCore::KeyFilePath(const std::string& keyFileName) const {
  Require(!FNetDataPath.empty(), "no network selected");
  return TFolder::Combine(FNetDataPath, PlainFileName(keyFileName));
}

// Only checks the signature and records nothing; CheckSign is the one that also uses it up.
void TWebApiCore::VerifySign(const std::string& text, const std::string& signBase64,
                             const std::string& keyFileName) {
  VerifyTextSign(text, signBase64, KeyFilePath(keyFileName));
}

TWebApiCore::TSignedBody TWebApiCore::Parse(const std::string& body) {
  TSignedBody result;
  result.Body = ParseRequestJSON(body);
  result.Data = result.Body.at("data");
  Require(result.Data.is_object(), "invalid value \"data\"");
  // Taken from the body as sent and not from the parsed Data, since writing parsed numbers again
  // could change their text and break the signature.
  result.DataText = SignedDataText(body);
  return result;
}

void TWebApiCore::CheckSign(const std::string& text, const std::string& signBase64,
                            const std::string& keyFileName) {
  // Verified before it is recorded, so a wrong signature leaves nothing in the store.
  VerifySign(text, signBase64, keyFileName);
  // The decoded bytes are recorded, not their Base64 text. From here on the signature is used up,
  // even if the command then fails.
  FReplay.UseSign(DecodeBase64(signBase64));
}

void TWebApiCore::Check(const TSignedBody& signedBody, const std::string& keyFileName) {
  CheckSign(signedBody.DataText, SignedTextMember(signedBody.Body, "sign"), keyFileName);
}

void TWebApiCore::LogData(const TSignedBody& signedBody) { ApiLog(LogExcerpt(signedBody.DataText)); }

// A number other than 0 wins, and the address is looked up only when the number is missing, null
// or 0. Raises when neither member is given, but may still return 0, which the caller has to
// handle.
int64_t TWebApiCore::AccountFromData(const TJSON& data, const std::string& accountName,
                                     const std::string& addressName) {
  int64_t account = 0;
  std::string address;
  bool found = false;
  const auto number = data.find(accountName);
  if (number != data.end() && !number->is_null()) {
    account = JSONInteger(*number, accountName);
    found = true;
  }
  const auto text = data.find(addressName);
  if (text != data.end() && text->is_string()) {
    address = text->get<std::string>();
    found = true;
  }
  Require(found, "account or address not found");
  if (account == 0 && !address.empty()) account = QueriesCore.Account().GetByAddress(address);
  return account;
}

std::string TWebApiCore::DoTransfer(const std::string& body) {
  const std::string token = Query.Value("token", std::string());
  if (token.empty()) return DoTransferByData(body);
  const long double amount = QueryAmount(Query.Value("amount", std::string()));
  Require(amount > 0, "invalid amount");
  const TSignedBody signedBody = Parse(body);
  const TJSON& data = signedBody.Data;
  // An account in the data selects the form for other tokens; without one, or with 0, the receiver
  // comes from "signdata" and the token must be "qvx".
  int64_t receiver = data.contains("account") ? JSONInteger(data.at("account"), "account") : 0;
  std::string keyFileName;
  if (receiver != 0) {
    Require(LowerAscii(token) != "qvx", "invalid token");
    keyFileName = "transfer.pub";
  } else {
    Require(token == "qvx", "invalid token");
    const TBytes signData = DecodeBase64(SignedTextMember(data, "signdata"));
    const TBytes accountSign = DecodeBase64(SignedTextMember(data, "sign"));
    // The copy below reads exactly eight bytes, so any other length is refused first.
    Require(signData.size() == sizeof receiver, "invalid value \"signdata\"");
    std::memcpy(&receiver, signData.data(), sizeof receiver);  // little-endian on every node
    // The receiver's own signature over the same bytes must match, besides the command's signature
    // checked below.
    AppCore.VerifyAccountSign(receiver, signData, accountSign);
    keyFileName = "finance.pub";
  }
  // The URL's token and amount are not signed: they move money only when the
  // signed data says the same.
  const bool signedTokenAndAmount =
      data.contains("token") && data.at("token").is_string() &&
      data.at("token").get<std::string>() == token && data.contains("amount") &&
      data.at("amount").is_number() &&
      static_cast<double>(NumberMember(data, "amount")) == static_cast<double>(amount);
  // Both amounts were compared as double: 0.1 read from text as long double differs from the 0.1
  // of the JSON number until both are rounded alike.
  Require(signedTokenAndAmount, "invalid sign");
  // Comes after the other checks, so a request refused by them does not use up its signature.
  Check(signedBody, keyFileName);
  LogData(signedBody);
  AppCore.Transfer(token, std::to_string(receiver), amount);
  return SuccessJSON();
}

std::string TWebApiCore::DoTransferByData(const std::string& body) {
  const TSignedBody signedBody = Parse(body);
  const TJSON& data = signedBody.Data;
  const int64_t receiver = AccountFromData(data, "account", "address");
  const long double amount = NumberMember(data, "amount");
  // Symbols are passed on in upper case, so "abc" in the data transfers "ABC".
  const std::string token = UpperAscii(SignedTextMember(data, "token"));
  Require(receiver != 0, "unknown account");
  Require(amount > 0, "invalid amount");
  Check(signedBody, "transfer2.pub");
  LogData(signedBody);
  AppCore.Transfer(token, std::to_string(receiver), amount);
  return SuccessJSON();
}

std::string TWebApiCore::DoTreasury(const std::string& method, const std::string& body) {
  const TSignedBody signedBody = Parse(body);
  // The signature is recorded before the method runs, so repeating a command that failed there
  // takes a new signature.
  Check(signedBody, "treasury.pub");
  LogData(signedBody);
  Require(static_cast<bool>(TreasuryMethod), "not implemented");
  return TreasuryMethod(method, signedBody.Data);
}

std::string TWebApiCore::DoPayments(const std::string& rest, const std::string& body) {
  const std::vector<std::string> parts = SplitParts(rest);
  Require(parts.size() == 2, "invalid payment request");
  const std::string &contract = parts[0], &method = parts[1];
  const TSignedBody signedBody = Parse(body);
  // Each contract has a key file of its own: for the parts "shop" and "pay", the key is
  // payments-shop.pub and the method "pay".
  Check(signedBody, "payments-" + contract + ".pub");
  LogData(signedBody);
  Require(static_cast<bool>(PaymentsMethod), "not implemented");
  return PaymentsMethod(contract, method, signedBody.Data);
}

std::string TWebApiCore::DoContract(const std::string& name, const std::string& method,
                                    const std::string& body) {
  const TSignedBody signedBody = Parse(body);
  // The first contract of that name answers. The body is parsed before the search, so a malformed
  // one raises its own error even when the name is unknown.
  for (const TContract& contract : Contracts) {
    if (contract.Name != name) continue;
    if (contract.Key == TContractKey::Network)
      Check(signedBody, ContractKeyFileName);
    else if (FDataSignRequire)
      Check(signedBody, "zuduzaridu.pub");
    return contract.Method(method, signedBody.Data);
  }
  throw Exception("unknown contract '" + name + "'");
}
