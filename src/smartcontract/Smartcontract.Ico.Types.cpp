/*
 * Creates a token definition, loads it by index or symbol, and replaces its fee or detail. A new
 * fee or detail is appended as a block of its own, and the state block is then updated to point at
 * it, so earlier values stay in their chains. The state chains are read with the ICO's own index,
 * which needs one state block per definition in both of them. Get or Add has to fill the members
 * before SetFee or SetDetail, which take their target from the blocks held in memory.
 */
#include "Smartcontract.Ico.Types.h"

#include "Smartcontract.Types.h"

namespace Smartcontract {

namespace {

// Decimals of a stored price.
constexpr uint8_t kPriceDecimals = 10;

}  // namespace

TIco::TIco(TBlockchain& blockchain, TUnixTime timeEvent)
    : Blockchain(blockchain),
      TimeEvent(timeEvent),
      Ico(blockchain.IcoChain()->NewBlock()),
      StateIco(blockchain.StateIcoChain()->NewBlock()),
      IcoFee(blockchain.IcoFeeChain()->NewBlock()),
      IcoDetail(blockchain.IcoDetailChain()->NewBlock()),
      StateIcoDetail(blockchain.StateIcoDetailChain()->NewBlock()) {}

void TIco::Add(int64_t ownerID, const TDataIcoCategory& data) {
  Require(TIcoChain::IsValidSymbol(data.Symbol));
  TIcoChain::TBlock existing;
  Require(!Blockchain.IcoChain()->GetLikeBySymbol(data.Symbol, existing), "duplicate ico");
  Require(data.TotalSupply >= 0, "wrong amount");
  // The issuer's holding starts at its hold: a bounty past 100 % is a hold above the supply.
  Require(data.Bounty >= 0 && data.Bounty <= 100, "wrong bounty");

  Ico = Blockchain.IcoChain()->NewBlock();
  Ico.Data.TokenType = data.TotalSupply != 0 ? TTokenType::Token : TTokenType::Coin;
  Ico.Data.OwnerID = ownerID;
  Ico.Data.Name = TString<255>::Create(data.Name);
  Ico.Data.ShortName = TString<32>::Create(data.ShortName);
  Ico.Data.Symbol = TString<8>::Create(data.Symbol);
  Ico.Data.Decimals = data.Decimals;
  // Keep Decimals assigned above this line: ToAmount is called on the record being filled and is
  // given no decimals of its own.
  Ico.Data.TotalSupply = Ico.Data.ToAmount(data.TotalSupply);
  Ico.Data.Bounty = float(data.Bounty);
  Ico.Data.RegDate = TimeEvent;
  Ico.Data.StartDate = data.StartDate;
  Ico.Data.EndDate = data.EndDate;
  Ico.Data.FiatPrice = float(data.FiatPrice);
  Ico.Data.FiatCurrency = data.FiatCurrency;
  AppendBlock(Blockchain, *Blockchain.IcoChain(), Ico, TimeEvent);

  // Both states are added once per ICO, in step with the ICO chain, because Get looks them up by
  // the ICO's index.
  StateIco = Blockchain.StateIcoChain()->NewBlock();
  StateIco.Status = 1;
  Blockchain.StateIcoChain()->Add(StateIco);
  IcoFee = Blockchain.IcoFeeChain()->NewBlock();

  StateIcoDetail = Blockchain.StateIcoDetailChain()->NewBlock();
  StateIcoDetail.Status = 1;
  Blockchain.StateIcoDetailChain()->Add(StateIcoDetail);
  IcoDetail = Blockchain.IcoDetailChain()->NewBlock();

  // Comes last: it needs Ico.ID for the detail and updates the detail state, which must already be
  // in its chain.
  SetDetail(data.FiatCurrency, data.ImageID, data.FiatPrice);
}

// A missing index returns before any member is assigned, so the previously loaded ICO stays in
// place.
TBoolean TIco::Get(int64_t icoID) {
  if (!Blockchain.IcoChain()->Exists(icoID)) return TBoolean::Create(false, "not found");
  Ico = Blockchain.IcoChain()->Get(icoID);
  StateIco = Blockchain.StateIcoChain()->Get(icoID);
  // Without a recorded fee there is no block to read, and a new block that is not appended stands
  // in.
  IcoFee = StateIco.Data.LastFee > 0 ? Blockchain.IcoFeeChain()->Get(StateIco.Data.LastFee)
                                     : Blockchain.IcoFeeChain()->NewBlock();
  StateIcoDetail = Blockchain.StateIcoDetailChain()->Get(icoID);
  IcoDetail = StateIcoDetail.Data.LastBlock != 0
                  ? Blockchain.IcoDetailChain()->Get(StateIcoDetail.Data.LastBlock)
                  : Blockchain.IcoDetailChain()->NewBlock();
  return TBoolean::Create(true);
}

TBoolean TIco::Get(const std::string& symbol) {
  TIcoChain::TBlock found;
  if (!Blockchain.IcoChain()->GetBySymbol(symbol, found))
    return TBoolean::Create(false, "unknown symbol: " + symbol);
  return Get(found.ID);
}

void TIco::SetFee(int64_t accountID, float innerFee, float outerFee) {
  IcoFee = Blockchain.IcoFeeChain()->NewBlock();
  IcoFee.Data.AccountID = accountID;
  IcoFee.Data.IcoID = Ico.ID;
  IcoFee.Data.InnerFee = innerFee;
  IcoFee.Data.OuterFee = outerFee;
  StateIco.Data.LastFee = AppendBlock(Blockchain, *Blockchain.IcoFeeChain(), IcoFee, TimeEvent);
  Blockchain.StateIcoChain()->Update(StateIco.ID, StateIco);
}

void TIco::SetDetail(uint8_t fiatCurrency, int64_t imageID, long double price) {
  IcoDetail = Blockchain.IcoDetailChain()->NewBlock();
  IcoDetail.Data.IcoID = Ico.ID;
  // With 10 decimals, a price of 1.5 is stored as 15000000000.
  TAmountHelper::SafeSet(IcoDetail.Data.Price, price, kPriceDecimals);
  IcoDetail.Data.FiatCurrency = fiatCurrency;
  IcoDetail.Data.ImageID = imageID;
  StateIcoDetail.Data.LastBlock = AppendBlock(Blockchain, *Blockchain.IcoDetailChain(), IcoDetail, TimeEvent);
  Blockchain.StateIcoDetailChain()->Update(StateIcoDetail.ID, StateIcoDetail);
}

}  // namespace Smartcontract
