/*
 * Turns the parameter text of account, token and treasury calls into records and back, and tells
 * which values of a call are secret. A Parse asks SplitParams for an exact number of values and
 * converts them by index; the first bad one throws, so the order of the reads decides which error
 * the caller sees. Two helpers read the runs of values that the crowdsale records and the forging
 * records have in common. Format has to write the order that Parse reads, and SecretParamIndexes
 * relies on the same positions, so a changed layout must be carried through all of them.
 */
#include "Transaction.Types.h"

#include "Crypto.Address.h"
#include "Lib.Text.h"
#include "Lib.Types.h"
#include "Lib.Utils.h"
#include "Transaction.Utils.h"

namespace {

using TValues = std::vector<std::string>;

// Values 0 to 9 of "Crowdsale" and "CrowdsaleCategory"; the text order differs
// from the field order.
void ReadIcoValues(const TValues& v, TDataIco& r) {
  // The three texts are checked before a number is read, so an empty Name is reported even when
  // TotalSupply is bad too. The helper does not check the count; its callers split into 11 or 13
  // values first.
  r.Name = v[0];
  r.ShortName = v[1];
  r.Symbol = v[2];
  Require(!r.Name.empty(), "wrong Name");
  Require(!r.ShortName.empty(), "wrong ShortName");
  Require(!r.Symbol.empty(), "wrong Symbol");
  r.TotalSupply = ParamToFloat(v[3], "wrong TotalSupply");
  r.Decimals = ParamToByte(v[4], "wrong Decimals");
  r.Bounty = ParamToFloat(v[5], "wrong Bounty");
  r.FiatPrice = ParamToFloat(v[6], "wrong FiatPrice");
  r.StartDate = ParamToUnixTime(v[7], "wrong StartDate");
  r.EndDate = ParamToUnixTime(v[8], "wrong EndDate");
  r.FiatCurrency = ParamToByte(v[9], "wrong FiatCurrency");
}

// The six forging values starting at `first` ("Forging" at 0, "DoMint" at 1).
void ReadForgingValues(const TValues& v, size_t first, TDataTokenForging& r) {
  // The list must hold at least first + 6 values: with first = 1, FromTokenID is value 1 and the
  // address is value 6.
  r.FromTokenID = ParamToInt32(v[first], "wrong TokenFrom");
  r.ToTokenID = ParamToInt32(v[first + 1], "wrong TokenTo");
  r.ToClientID = ParamToInt32(v[first + 2], "wrong ClientID");
  r.Amount = ParamToFloat(v[first + 3], "wrong Amount");
  r.Commission = ParamToFloat(v[first + 4], "wrong Commission");
  r.ClientAddress = ParamToAddress(v[first + 5]);
}

}  // namespace

TDataRegistrationLight TDataRegistrationLight::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 6);
  TDataRegistrationLight r;
  r.Email = v[0];
  r.Password = v[1];
  // The pass phrase is value 3, after ReferID, and may be empty. Email and password are checked
  // before ReferID is read, so their errors come first.
  r.PassPhrase = v[3];
  Require(IsValidEmail(r.Email), "wrong email");
  Require(!r.Password.empty(), "wrong password");
  r.ReferID = ParamToInt32(v[2], "wrong ReferID");
  r.TokenAddress1 = ParamToAddress(v[4]);
  r.TokenAddress2 = ParamToAddress(v[5]);
  return r;
}

std::string TDataRegistrationLight::Format() const {
  return JoinParams({Email, Password, std::to_string(ReferID), PassPhrase, AddressToParam(TokenAddress1),
                     AddressToParam(TokenAddress2)});
}

TDataSignInto TDataSignInto::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 2);
  TDataSignInto r;
  r.AccountID = ParamToInt32(v[0], "wrong AccountID");
  r.Password = v[1];
  Require(!r.Password.empty(), "wrong password");
  return r;
}

std::string TDataSignInto::Format() const { return JoinParams({std::to_string(AccountID), Password}); }

TDataSignIntoResult TDataSignIntoResult::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 1);
  TDataSignIntoResult r;
  // What counts as a valid key is left to Create; only the count of one value is checked here.
  r.UserRandomKey = TUserRandomKey::Create(v[0]);
  return r;
}

TDataSetKey TDataSetKey::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 1);
  TDataSetKey r;
  r.AccountID = ParamToInt32(v[0], "wrong AccountID");
  return r;
}

// A single value needs no separator, so the number alone is the whole parameter text.
std::string TDataSetKey::Format() const { return std::to_string(AccountID); }

TDataSetAddress TDataSetAddress::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 2);
  TDataSetAddress r;
  r.AccountID = ParamToInt32(v[0], "wrong AccountID");
  r.Address = ParamToAddress(v[1]);
  // The parsed address is turned back into text, so the checks judge the address that the record
  // holds and not the caller's spelling of it. The length is tested first, so the decoder is given
  // only texts of 32 UTF-16 units. An address that decodes to another account fails with the same
  // message as one of the wrong length.
  const std::string text = AddressToParam(r.Address);
  Require(Utf8ToUtf16(text).size() == 32, "wrong address");
  Require(DecodeAccountAddress(text) == r.AccountID, "wrong address");
  return r;
}

std::string TDataSetAddress::Format() const {
  return JoinParams({std::to_string(AccountID), AddressToParam(Address)});
}

TDataTokenAdd TDataTokenAdd::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 3);
  TDataTokenAdd r;
  r.ClientID = ParamToInt32(v[0], "wrong ClientID");
  r.TokenSymbol = v[1];
  r.TokenAddress = ParamToAddress(v[2]);
  return r;
}

std::string TDataTokenAdd::Format() const {
  return JoinParams({std::to_string(ClientID), TokenSymbol, AddressToParam(TokenAddress)});
}

TDataIco TDataIco::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 11);
  TDataIco r;
  ReadIcoValues(v, r);
  // The address directly follows the ten shared values, as the eleventh and last.
  r.Address = ParamToAddress(v[10]);
  return r;
}

TDataIcoCategory TDataIcoCategory::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 13);
  TDataIcoCategory r;
  ReadIcoValues(v, r);
  // The image takes position 10, where "Crowdsale" has its address; the address moves to 11. The
  // two texts therefore cannot be read by each other's Parse, which the counts 11 and 13 enforce.
  r.ImageID = ParamToInt64(v[10], "wrong ImageID");
  r.Address = ParamToAddress(v[11]);
  r.PayCategory = ParamToByte(v[12], "wrong PayCategory");
  // FromIco leaves 0 here, so the text of a converted record is refused until PayCategory is set
  // to 1.
  Require(r.PayCategory == 1, "wrong PayCategory");
  return r;
}

std::string TDataIcoCategory::Format() const {
  // TotalSupply is written with the token's own number of decimals: with Decimals 2, a supply of
  // 1000.129 loses its third decimal. Bounty keeps four and FiatPrice eight, whatever Decimals is.
  return JoinParams({Name, ShortName, Symbol, FloatToParam(Decimals, TotalSupply), std::to_string(Decimals),
                     FloatToParam(4, Bounty), FloatToParam(8, FiatPrice), UnixTimeToParam(StartDate),
                     UnixTimeToParam(EndDate), std::to_string(FiatCurrency), std::to_string(ImageID),
                     AddressToParam(Address), std::to_string(PayCategory)});
}

TDataIcoFee TDataIcoFee::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 5);
  TDataIcoFee r;
  r.IcoID = ParamToInt32(v[0], "wrong ICO");
  r.AccountID = ParamToInt32(v[1], "wrong ToClientID");
  r.InnerFee = ParamToFloat(v[2], "wrong InnerFee");
  r.OuterFee = ParamToFloat(v[3], "wrong OuterFee");
  r.AccountAddress = ParamToAddress(v[4]);
  return r;
}

std::string TDataIcoFee::Format() const {
  // Fees keep two decimals, so 0.125 does not come back as the same fee.
  return JoinParams({std::to_string(IcoID), std::to_string(AccountID), FloatToParam(2, InnerFee),
                     FloatToParam(2, OuterFee), AddressToParam(AccountAddress)});
}

TDataIcoDetail TDataIcoDetail::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 4);
  TDataIcoDetail r;
  // This ID is read as 64 bits, while the fee and mining records hold theirs in 32 bits; an ID
  // that fits here may not fit there.
  r.IcoID = ParamToInt64(v[0], "wrong IcoID");
  r.Price = ParamToFloat(v[1], "wrong Price");
  r.FiatCurrency = ParamToByte(v[2], "wrong FiatCurrency");
  r.ImageID = ParamToInt64(v[3], "wrong ImageID");
  return r;
}

std::string TDataIcoDetail::Format() const {
  return JoinParams({std::to_string(IcoID), FloatToParam(10, Price), std::to_string(FiatCurrency),
                     std::to_string(ImageID)});
}

TDataMineToken TDataMineToken::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 5);
  TDataMineToken r;
  r.IcoID = ParamToInt32(v[0], "wrong coin");
  r.ToTokenID = ParamToInt32(v[1], "wrong TokenID");
  r.ToClientID = ParamToInt32(v[2], "wrong ToClientID");
  r.Amount = ParamToFloat(v[3], "wrong Amount");
  r.ClientAddress = ParamToAddress(v[4]);
  return r;
}

std::string TDataMineToken::Format() const {
  return JoinParams({std::to_string(IcoID), std::to_string(ToTokenID), std::to_string(ToClientID),
                     FloatToParam(10, Amount), AddressToParam(ClientAddress)});
}

TDataTokenBurn TDataTokenBurn::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 2);
  TDataTokenBurn r;
  r.FromTokenID = ParamToInt32(v[0], "wrong TokenFrom");
  r.Amount = ParamToFloat(v[1], "wrong Amount");
  return r;
}

std::string TDataTokenBurn::Format() const {
  return JoinParams({std::to_string(FromTokenID), FloatToParam(10, Amount)});
}

TDataTokenTransfer TDataTokenTransfer::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 5);
  TDataTokenTransfer r;
  r.FromTokenID = ParamToInt32(v[0], "wrong TokenFrom");
  // Not checked against 0, because 0 is a valid value for a receiver without a token record.
  r.ToTokenID = ParamToInt32(v[1], "wrong TokenTo");
  r.ToClientID = ParamToInt32(v[2], "wrong ClientID");
  r.Amount = ParamToFloat(v[3], "wrong Amount");
  r.ClientAddress = ParamToAddress(v[4]);
  return r;
}

std::string TDataTokenTransfer::Format() const {
  return JoinParams({std::to_string(FromTokenID), std::to_string(ToTokenID), std::to_string(ToClientID),
                     FloatToParam(10, Amount), AddressToParam(ClientAddress)});
}

TDataTokenForging TDataTokenForging::Parse(std::string_view params) {
  TDataTokenForging r;
  // The split list is a temporary that lives until the call returns; this is enough because the
  // helper stores its results in the record and keeps no reference to the list.
  ReadForgingValues(SplitParams(params, 6), 0, r);
  return r;
}

std::string TDataTokenForging::Format() const {
  return JoinParams({std::to_string(FromTokenID), std::to_string(ToTokenID), std::to_string(ToClientID),
                     FloatToParam(10, Amount), FloatToParam(10, Commission), AddressToParam(ClientAddress)});
}

TDataTokenBuy TDataTokenBuy::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 7);
  TDataTokenBuy r;
  r.Payment = ParamToInt32(v[0], "wrong Payment");
  // Payment takes position 0 and shifts the six forging values to 1 to 6, which makes the seven
  // values required above.
  ReadForgingValues(v, 1, r);
  return r;
}

std::string TDataTokenBuy::Format() const {
  // The base Format already returns six joined values, so putting Payment in front gives the seven
  // that Parse expects. The base class must be named: a plain Format() would call this method
  // again without end.
  return JoinParams({std::to_string(Payment), TDataTokenForging::Format()});
}

TDataTokenSell TDataTokenSell::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 5);
  TDataTokenSell r;
  r.Payment = ParamToInt32(v[0], "wrong Payment");
  r.ToClientID = ParamToInt32(v[1], "wrong ToClientID");
  // The symbol stands at position 2, before both amounts. It is copied last and is not checked, so
  // an empty one passes.
  r.Amount = ParamToFloat(v[3], "wrong Amount");
  r.Commission = ParamToFloat(v[4], "wrong Commission");
  r.TokenSymbol = v[2];
  return r;
}

std::string TDataTokenSell::Format() const {
  return JoinParams({std::to_string(Payment), std::to_string(ToClientID), TokenSymbol,
                     FloatToParam(10, Amount), FloatToParam(10, Commission)});
}

TDataRoyalty TDataRoyalty::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 2);
  TDataRoyalty r;
  r.TokenID = ParamToInt32(v[0], "wrong TokenID");
  r.HoldersSymbol = v[1];
  Require(!r.HoldersSymbol.empty(), "wrong holders symbol");
  return r;
}

std::string TDataRoyalty::Format() const { return JoinParams({std::to_string(TokenID), HoldersSymbol}); }

// Indexes count from 0 and match the reads in the Parse methods: "SignInto" has its password at 1,
// "RegistrationLight" its password at 1 and its pass phrase at 3, with ReferID between them left
// visible. If a value is inserted before one of these, the index must move too, or the secret
// would reach the log. Names are compared exactly, including case.
std::vector<uint16_t> SecretParamIndexes(std::string_view contract, std::string_view method) {
  if (contract != "Accounts") return {};
  // The braces make a list holding the index 1; parentheses would make a list of one zero and so
  // point at the account ID.
  if (method == "SignInto") return {1};
  if (method == "RegistrationLight") return {1, 3};
  return {};
}
