/*
 * Tests the token contract from the issue of a token to the moving, burning and forging of its
 * coins. Most cases send a call with formatted parameters and compare the error text, where an
 * empty text means success; refused calls are also checked to leave the data files as they were.
 * Methods that other contracts use are called directly and report by exception. Amounts are given
 * in whole coins but balances count the smallest units, so expected values depend on the decimals
 * of the token.
 */
#include "Smartcontract.Token.h"

#include <gtest/gtest.h>

#include "Blockchain.Ico.h"
#include "TokenFixture.h"

namespace {

// ---------------------------------------------------------------- issue and settings

class TokenIssue : public TTokenFixture {
 protected:
  static constexpr TAmount kFee = 2000;  // 20 units of a 2-decimal fee currency

  TokenIssue() {
    Jxt = CreateToken(kAdministrator, "JXT", "Jxt", 1000000, 2, 0);
    Nubx = CreateToken(kAdministrator, "NUBX", "Nubx", 1000000, 2, 0);
    for (const int64_t ico : {Jxt, Nubx}) {
      // 5000 units are 50 coins of each fee currency, enough for account 2 to pay the fee of 20
      // twice in each. The empty holdings of the platform let the tests read its balance before
      // the first fee.
      Fund(2, ico, 5000);
      Fund(kPlatform, ico, 0);
    }
  }
  // The parameters of "CrowdsaleCategory", or of "Crowdsale" (the same without
  // the image and the pay category).
  static std::string IcoParams(const std::string& symbol, long double supply, bool category,
                               long double bounty = 10) {
    TDataIcoCategory data;
    data.Name = data.ShortName = symbol;
    data.Symbol = symbol;
    data.TotalSupply = supply;
    data.Decimals = 2;
    data.Bounty = bounty;
    data.FiatCurrency = kFiatUSD;
    data.PayCategory = 1;
    const std::string text = data.Format();
    if (category) return text;
    std::vector<std::string> fields = SplitParams(text, -1);
    // The later field goes first; erasing field 10 before it would move field 12 down to 11.
    fields.erase(fields.begin() + 12);
    fields.erase(fields.begin() + 10);
    return JoinParams(fields);
  }

  int64_t Jxt = 0, Nubx = 0;
};

TEST_F(TokenIssue, CrowdsaleIssuesTheSupplyWithItsHoldAndTakesTheFee) {
  struct TCase {
    int64_t Sender;
    std::string Symbol;
    bool Category;  // pays in NUBX, else in JXT
    bool Fee;
  };
  const TCase cases[] = {
      {2, "AAA", false, true},
      {2, "BBB", true, true},
      {kAdministrator, "CCC", false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Symbol);
    const int64_t feeIco = c.Category ? Nubx : Jxt;
    // The administrator pays no fee, so its balance in the fee currency is not read and it need
    // not have one.
    const TAmount payerBefore = c.Fee ? BalanceOf(c.Sender, feeIco) : 0;
    const TAmount platformBefore = BalanceOf(kPlatform, feeIco);
    const int64_t transfers = Db.TransferChain()->Count();
    ASSERT_EQ(
        Call(c.Sender, c.Category ? "CrowdsaleCategory" : "Crowdsale", IcoParams(c.Symbol, 1000, c.Category)),
        "");

    const auto ico = Db.IcoChain()->GetBySymbol(c.Symbol);
    EXPECT_EQ(ico.Data.OwnerID, c.Sender);
    EXPECT_EQ(ico.Data.TokenType, TTokenType::Token);
    const int64_t issued = HoldingOf(c.Sender, ico.ID);
    // 1000 coins with 2 decimals are 100000 units, and the bounty of 10 percent puts 10000 of them
    // on hold.
    EXPECT_EQ(Balance(issued), 100000u);
    EXPECT_EQ(Db.OwnedTokenChain()->Get(issued).Data.HoldAmount, 10000u);
    EXPECT_EQ(Db.OwnedTokenChain()->Get(issued).Status, kStatusSupplyHolding);
    // One transfer issues the supply and a second one pays the fee.
    EXPECT_EQ(Db.TransferChain()->Count(), transfers + (c.Fee ? 2 : 1));
    EXPECT_EQ(BalanceOf(kPlatform, feeIco), platformBefore + (c.Fee ? kFee : 0));
    if (!c.Fee) continue;
    EXPECT_EQ(BalanceOf(c.Sender, feeIco), payerBefore - kFee);
    // The held tenth cannot be spent.
    EXPECT_EQ(Call(c.Sender, "Transfer", TransferParams(issued, 0, 4, 900.01)), "insufficient funds");
    EXPECT_EQ(Call(c.Sender, "Transfer", TransferParams(issued, 0, 4, 900)), "");
  }
}

TEST_F(TokenIssue, AnUnlimitedCoinIsIssuedWithATransferOfNothing) {
  const int64_t transfers = Db.TransferChain()->Count();
  // A supply of 0 makes a coin that is minted later instead of a token with a fixed supply. The
  // issue still writes its transfer, of nothing, and gives the issuer a holding.
  ASSERT_EQ(Call(kAdministrator, "Crowdsale", IcoParams("COIN", 0, false)), "");
  const auto ico = Db.IcoChain()->GetBySymbol("COIN");
  EXPECT_EQ(ico.Data.TokenType, TTokenType::Coin);
  EXPECT_EQ(Db.TransferChain()->Count(), transfers + 1);
  EXPECT_EQ(BalanceOf(kAdministrator, ico.ID), 0u);
}

TEST_F(TokenIssue, AFeeThatCannotBePaidUndoesTheWholeIssue) {
  // Account 5 holds 30 JXT of which 15 are staked; account 6 holds 10.
  Stake(Fund(5, Jxt, 3000), 1500, 30, 0);
  Fund(6, Jxt, 1000);
  struct TCase {
    int64_t Sender;
    std::string Error;
  };
  // The fee is 20 JXT. Account 4 has no holding to pay from, account 5 has 30 but only 15 that are
  // not staked, and account 6 has just 10.
  const TCase cases[] = {{4, "token not found"}, {5, "insufficient funds"}, {6, "insufficient funds"}};
  for (const TCase& c : cases) {
    const auto files = DataFiles();
    EXPECT_EQ(Call(c.Sender, "Crowdsale", IcoParams("DDD", 1000, false)), c.Error);
    // The fee fails as part of the issue, so the token, its holding and its first transfer must
    // all disappear again.
    EXPECT_EQ(DataFiles(), files);
  }
  // An ID of 0 means that no token has this symbol.
  EXPECT_EQ(Db.IcoChain()->GetBySymbol("DDD").ID, 0);
}

TEST_F(TokenIssue, ABountyIsAShareOfTheSupply) {
  const struct {
    long double Bounty;
    // Both ends of the range from 0 to 100 percent are allowed; a hundredth beyond either end is
    // refused.
    std::string Error;
  } cases[] = {{100.01L, "wrong bounty"}, {-0.01L, "wrong bounty"}, {100, ""}, {0, ""}};
  int symbol = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string((double)c.Bounty));
    // Each case gets its own symbol, BBA, BBB and so on, so that a result cannot depend on a token
    // of an earlier case.
    const std::string name = "BB" + std::string(1, char('A' + symbol++));
    const auto files = DataFiles();
    EXPECT_EQ(Call(kAdministrator, "Crowdsale", IcoParams(name, 1000, false, c.Bounty)), c.Error);
    if (!c.Error.empty()) {
      EXPECT_EQ(DataFiles(), files);
    } else {
      const auto ico = Db.IcoChain()->GetBySymbol(name);
      EXPECT_EQ(BalanceOf(kAdministrator, ico.ID), 100000u);
      EXPECT_LE(Db.OwnedTokenChain()->Get(HoldingOf(kAdministrator, ico.ID)).Data.HoldAmount, 100000u);
    }
  }
}

TEST_F(TokenIssue, TheFeeAccountNamedByTheIssuerTakesOverTheFee) {
  const int64_t ico = CreateToken(2, "FEE", "Fee", 1000, 0, 0);
  const auto feeParams = [&](int64_t account) {
    TDataIcoFee data;
    data.IcoID = int32_t(ico);
    data.AccountID = int32_t(account);
    data.InnerFee = 1.5;
    return data.Format();
  };
  // The right to set the fee moves with the fee account. The issuer, account 2, sets it until it
  // names account 5; from then on account 2 is refused and account 5 may pass the right on to
  // account 6.
  EXPECT_EQ(Call(4, "SetTokenFee", feeParams(4)), "only owner can");
  EXPECT_EQ(Call(2, "SetTokenFee", feeParams(5)), "");
  // Naming a fee account also gives it a holding of the token, where the fees can go.
  EXPECT_NE(HoldingOf(5, ico), 0);
  EXPECT_EQ(Call(2, "SetTokenFee", feeParams(2)), "only owner can");
  EXPECT_EQ(Call(5, "SetTokenFee", feeParams(6)), "");
  const auto state = Db.StateIcoChain()->Get(ico);
  EXPECT_EQ(Db.IcoFeeChain()->Get(state.Data.LastFee).Data.AccountID, 6);
  EXPECT_FLOAT_EQ(Db.IcoFeeChain()->Get(state.Data.LastFee).Data.InnerFee, 1.5f);
}

TEST_F(TokenIssue, OnlyTheIssuerSetsTheDetail) {
  const int64_t ico = CreateToken(2, "DET", "Detail", 1000, 0, 0);
  const int64_t image = AddFile(2, "logo.png", 1000, {});
  const auto detailParams = [&](long double price, int64_t imageID) {
    TDataIcoDetail data;
    data.IcoID = ico;
    data.Price = price;
    data.FiatCurrency = kFiatEUR;
    data.ImageID = imageID;
    return data.Format();
  };
  EXPECT_EQ(Call(4, "SetTokenDetail", detailParams(2, image)), "only owner can");
  EXPECT_EQ(Call(2, "SetTokenDetail", detailParams(-1, image)), "wrong amount");
  // The image was the last file added, so the next number names a file that does not exist.
  const std::string past = std::to_string(image + 1);
  EXPECT_EQ(Call(2, "SetTokenDetail", detailParams(2, image + 1)), "incorrect asset image: no file " + past);
  ASSERT_EQ(Call(2, "SetTokenDetail", detailParams(2.5, image)), "");
  const auto detail = Db.IcoDetailChain()->Get(Db.StateIcoDetailChain()->Get(ico).Data.LastBlock);
  // The price is stored with ten decimals: 2.5 becomes 25000000000.
  EXPECT_EQ(detail.Data.Price, 25000000000u);
  EXPECT_EQ(detail.Data.ImageID, image);
}

TEST_F(TokenIssue, ATokensPictureIsAFileOfTheFilesChain) {
  const int64_t image = AddFile(2, "logo.png", 1000, {});
  const auto params = [](const std::string& symbol, int64_t imageID) {
    TDataIcoCategory data = TDataIcoCategory::Parse(IcoParams(symbol, 1000, true));
    data.ImageID = imageID;
    return data.Format();
  };
  const int64_t tokens = Db.IcoChain()->Count();
  // A number past the last file and a negative one are refused alike, and the message repeats the
  // number as it was given.
  for (const int64_t wrong : {image + 1, int64_t(-3)})
    EXPECT_EQ(Call(2, "CrowdsaleCategory", params("PIC", wrong)),
              "incorrect asset image: no file " + std::to_string(wrong));
  EXPECT_EQ(Db.IcoChain()->Count(), tokens) << "a refused issue makes no token";
  // The two successful issues cost 20 NUBX each out of the 50 that account 2 holds. This works
  // only because the refused issues before them took no fee.
  ASSERT_EQ(Call(2, "CrowdsaleCategory", params("PIC", image)), "");
  ASSERT_EQ(Call(2, "CrowdsaleCategory", params("NOP", 0)), "") << "0: no picture";
  const auto detail = Db.IcoDetailChain()->Get(
      Db.StateIcoDetailChain()->Get(Db.IcoChain()->GetBySymbol("PIC").ID).Data.LastBlock);
  EXPECT_EQ(detail.Data.ImageID, image);
}

// Token 999 does not exist and the royalty names no holding. Sender 0 must not pass as the owner
// just because there is no owner to compare it with.
TEST_F(TokenIssue, ASenderWithoutAccountOwnsNothing) {
  // Account 0 signs with the key it carries, as a registration does.
  TDataIcoDetail detail;
  detail.IcoID = 999;
  TDataIcoFee fee;
  fee.IcoID = 999;
  fee.AccountID = 4;
  TDataRoyalty royalty;
  royalty.HoldersSymbol = "JXT";
  struct TCase {
    std::string Method, Params, Error;
  };
  const TCase cases[] = {
      {"SetTokenDetail", detail.Format(), "only owner can"},
      {"SetTokenFee", fee.Format(), "only owner can"},
      {"Royalty", royalty.Format(), "foreign token"},
  };
  for (const TCase& c : cases) {
    const auto files = DataFiles();
    EXPECT_EQ(ErrorOf(Sign(NewRequest(0, "Token", c.Method, c.Params), 0, Key(0), PublicKey(0))), c.Error);
    EXPECT_EQ(DataFiles(), files);
  }
}

TEST_F(TokenIssue, OnlyTheIssuerMinesItsCoin) {
  const int64_t coin = CreateToken(2, "CN", "Coin", 0, 8, 0);
  const int64_t fixed = CreateToken(2, "FX", "Fixed", 1000, 0, 0);
  const int64_t foreign = Fund(4, Jxt, 0);
  struct TCase {
    int64_t Sender, Ico, ToToken;
    std::string Error;
  };
  // A token with a fixed supply is refused with the same error as one that does not exist, and a
  // given target holding has to be of the mined coin. The valid case comes last and its amount is
  // checked after the loop.
  const TCase cases[] = {
      {2, fixed, 0, "unknown coin"},
      {2, 999, 0, "unknown coin"},
      {4, coin, 0, "only owner can"},
      {2, coin, foreign, "different token"},
      {2, coin, 0, ""},
  };
  for (const TCase& c : cases) {
    TDataMineToken data;
    data.IcoID = int32_t(c.Ico);
    data.ToTokenID = int32_t(c.ToToken);
    data.ToClientID = 4;
    data.Amount = 5;
    const auto files = DataFiles();
    EXPECT_EQ(Call(c.Sender, "Mine", data.Format()), c.Error);
    if (!c.Error.empty()) {
      EXPECT_EQ(DataFiles(), files);
    }
  }
  // Without a target holding the coins go to a holding of the named account. 5 coins with 8
  // decimals are 500000000 units.
  EXPECT_EQ(BalanceOf(4, coin), 500000000u);
}

TEST_F(TokenIssue, AnAccountJoinsATokenForItselfOrThroughTheAdministrator) {
  const auto addParams = [](int64_t client, const std::string& symbol) {
    TDataTokenAdd data;
    data.ClientID = int32_t(client);
    data.TokenSymbol = symbol;
    data.TokenAddress = TAddress::Create("JoinedAddress");
    return data.Format();
  };
  // An account may join a token for itself; the administrator may also do it for others.
  EXPECT_EQ(Call(4, "AddToken", addParams(5, "JXT")), "only owner can");
  EXPECT_EQ(Call(4, "AddToken", addParams(4, "NONE")), "unknown ico");
  EXPECT_EQ(Call(4, "AddToken", addParams(4, "JXT")), "");
  EXPECT_EQ(Call(kAdministrator, "AddToken", addParams(5, "JXT")), "");
  EXPECT_EQ(Db.OwnedTokenChain()->Get(HoldingOf(5, Jxt)).Data.Address.ToString(), "JoinedAddress");
  // Joining again finds the holding.
  const int64_t holdings = Db.OwnedTokenChain()->Count();
  // Symbols are compared without regard to case, so this finds the holding made above instead of
  // adding a second one.
  EXPECT_EQ(Call(4, "AddToken", addParams(4, "jxt")), "");
  EXPECT_EQ(Db.OwnedTokenChain()->Count(), holdings);
  EXPECT_EQ(Call(4, "Nothing", ""), "unknown call Nothing");
}

// ---------------------------------------------------------------- transfers

class TokenTransfer : public TTokenFixture {
 protected:
  // Account 5 takes the fee of 1.5 percent. The issuer, account 2, gets no holding of FEE here,
  // which a later test uses as its missing holding.
  TokenTransfer() {
    Fee = CreateToken(2, "FEE", "Fee", 100000, 0, 0);
    SetFee(Fee, 5, 1.5f, 0);
    Sender = Fund(4, Fee, 10000);
    FeeHolding = Fund(5, Fee, 1000);
    Other = CreateToken(2, "OTH", "Other", 1000, 0, 0);
    OtherHolding = Fund(6, Other, 10);
  }
  int64_t Fee = 0, Sender = 0, FeeHolding = 0, Other = 0, OtherHolding = 0;
};

TEST_F(TokenTransfer, TheReceiverGetsTheAmountLessTheTruncatedFee) {
  struct TCase {
    int64_t From, FromAccount, ToAccount;
    long double Amount;
    // Paid is what leaves the source, Received what reaches the target, and Fee what the fee
    // account gains, in units.
    TAmount Paid, Received, Fee;
  };
  // A fee of 1.5 percent on 1000 is 15. On 999 it is 14.985 and is cut to 14, so the receiver gets
  // 985 both times. From the fee account's own holding, 100 carry a fee of 1 that does not move,
  // so 99 leave and 99 arrive.
  const TCase cases[] = {
      {Sender, 4, 6, 1000, 1000, 985, 15},
      {Sender, 4, 6, 999, 999, 985, 14},
      {Sender, 4, 5, 1000, 1000, 1000, 0},  // to the fee account's own holding
      {FeeHolding, 5, 6, 100, 99, 99, 0},   // the fee account's fee stays with it
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.FromAccount << "->" << c.ToAccount << " " << double(c.Amount));
    // The cases share their holdings and run one after another, so changes are compared and not
    // final balances.
    const TAmount from = Balance(c.From), fee = Balance(FeeHolding);
    const TAmount to = HoldingOf(c.ToAccount, Fee) ? BalanceOf(c.ToAccount, Fee) : 0;
    ASSERT_EQ(Call(c.FromAccount, "Transfer", TransferParams(c.From, 0, c.ToAccount, c.Amount)), "");
    EXPECT_EQ(Balance(c.From), from - c.Paid);
    EXPECT_EQ(BalanceOf(c.ToAccount, Fee), to + c.Received);
    // When the fee account is the sender or the receiver, its balance also changes by the transfer
    // itself, and the comparison with the fee alone would not hold.
    if (c.From != FeeHolding && c.ToAccount != 5) {
      EXPECT_EQ(Balance(FeeHolding), fee + c.Fee);
    }
  }
}

TEST_F(TokenTransfer, ARefusedTransferWritesNothing) {
  struct TCase {
    int64_t Account;
    std::string Params, Error;
  };
  const TCase cases[] = {
      {4, TransferParams(Sender, OtherHolding, 6, 10), "different token"},
      {4, TransferParams(Sender, Sender, 4, 10), "transfer yourself"},
      {4, TransferParams(Sender, 0, 6, 0.4), "wrong amount"},
      {6, TransferParams(Sender, 0, 6, 10), "foreign token"},
      {4, TransferParams(0, 0, 6, 10), "unknown token"},
      {4, TransferParams(Sender, 0, 6, 10001), "insufficient funds"},
      {4, TransferParams(Sender, 0, 99, 10), "unknown account"},
  };
  for (const TCase& c : cases) {
    const auto files = DataFiles();
    EXPECT_EQ(Call(c.Account, "Transfer", c.Params), c.Error);
    EXPECT_EQ(DataFiles(), files);
  }
}

TEST_F(TokenTransfer, AccountToAccountTransfersOfOtherContracts) {
  ChangeAddress(6, "SixthAccountAddress");
  TContractToken contract = ContractOf(4);
  const int64_t transfers = Db.TransferChain()->Count();
  // Sending nothing is accepted and writes no transfer.
  contract.Transfer(4, 6, "FEE", 0);
  contract.Transfer(4, 4, "FEE", 50);  // within one holding: nothing moves
  EXPECT_EQ(Db.TransferChain()->Count(), transfers);
  EXPECT_EQ(Balance(Sender), 10000u);

  // No fee; a missing holding is made with the receiver's current address.
  contract.Transfer(4, 6, "fee", 100);
  EXPECT_EQ(BalanceOf(6, Fee), 100u);
  EXPECT_EQ(Db.OwnedTokenChain()->Get(HoldingOf(6, Fee)).Data.Address.ToString(), "SixthAccountAddress");
  // An address given by the caller is used for the new holding in place of the account's current
  // one.
  contract.Transfer(4, 1, "FEE", "GivenAddress", 10);
  EXPECT_EQ(Db.OwnedTokenChain()->Get(HoldingOf(1, Fee)).Data.Address.ToString(), "GivenAddress");
  // 10000 less 100 and 10: unlike the "Transfer" call, these transfers charge no fee.
  EXPECT_EQ(Balance(Sender), 9890u);

  const auto failure = [&](auto&& operation) {
    try {
      operation();
    } catch (const ERequireException& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(failure([&] { contract.Transfer(4, 6, "NONE", 1); }), "unknown symbol: NONE");
  // Account 2 issued the token but has no holding of it. A missing holding is made for a receiver
  // and not for a sender.
  EXPECT_EQ(failure([&] { contract.Transfer(2, 6, "FEE", 1); }), "token not found");
  EXPECT_EQ(failure([&] { contract.Transfer(4, 6, "FEE", 9891); }), "insufficient funds");
  // The system contracts ask for forty times the stake.
  EXPECT_EQ(failure([&] { contract.CheckBalance(4, "FEE", 40, 247); }), "");
  // The balance is 9890. 40 * 247 = 9880 is covered, 40 * 248 = 9920 is not.
  EXPECT_EQ(failure([&] { contract.CheckBalance(4, "FEE", 40, 248); }), "insufficient funds");
  EXPECT_EQ(failure([&] { contract.CheckBalance(2, "FEE", 1, 1); }), "token not found");
}

TEST_F(TokenTransfer, TheIssuerBurnsFromAnyHoldingAndNobodyElse) {
  EXPECT_EQ(Call(6, "Burn", BurnParams(Sender, 50)), "foreign token");
  // Both the issuer and the holder may burn from this holding, so 10000 falls by 50 twice to 9900.
  EXPECT_EQ(Call(2, "Burn", BurnParams(Sender, 50)), "");
  EXPECT_EQ(Call(4, "Burn", BurnParams(Sender, 50)), "");
  EXPECT_EQ(Call(4, "Burn", BurnParams(Sender, 0.2)), "wrong amount");
  EXPECT_EQ(Call(4, "Burn", BurnParams(0, 1)), "unknown token");
  EXPECT_EQ(Balance(Sender), 9900u);
  const auto burn = Db.TransferChain()->Get(Db.TransferChain()->Count() - 1);
  // Burning is a transfer to token 0, with the burnt amount in Delta.
  EXPECT_EQ(burn.Data.Tkn[1].TokenID, 0);
  EXPECT_EQ(burn.Data.Delta, 50u);
}

TEST_F(TokenTransfer, TheIssuerForgesAndSplitsTheCommission) {
  const int64_t coin = CreateToken(2, "CN", "Coin", 0, 0, 0);
  const int64_t source = Fund(2, coin, 0);
  const int64_t platform = Fund(kPlatform, coin, 0);
  EXPECT_EQ(Call(4, "Forging", ForgingParams(source, 0, 4, 10)), "foreign token");
  EXPECT_EQ(Call(2, "Forging", ForgingParams(source, Sender, 4, 10)), "different token");
  EXPECT_EQ(Call(2, "Forging", ForgingParams(source, source, 2, 10)), "transfer yourself");
  // A coin is minted into the source first; the commission is not forging's.
  ASSERT_EQ(Call(2, "Forging", ForgingParams(source, 0, 4, 10, 5)), "");
  EXPECT_EQ(BalanceOf(4, coin), 10u);
  // Exactly the 10 coins passed on were minted. If the commission of 5 had been minted too, it
  // would be left here.
  EXPECT_EQ(Balance(source), 0u);
  // Fixed tokens are forged out of the issuer's holding.
  const int64_t issuer = Fund(2, Fee, 100);
  EXPECT_EQ(Call(2, "Forging", ForgingParams(issuer, 0, 6, 101)), "insufficient funds");
  // The full 100 arrive although the token has a fee of 1.5 percent, so forging takes no fee.
  EXPECT_EQ(Call(2, "Forging", ForgingParams(issuer, 0, 6, 100)), "");
  EXPECT_EQ(BalanceOf(6, Fee), 100u);

  struct TCase {
    long double Commission;
    TAmount Platform;  // two thirds, to the nearest unit
  };
  // Two thirds of 10 are 6.67, so the platform gets 7 and the source keeps 3. Of 1 the platform
  // gets the whole unit, and of 2 it gets 1.33 rounded down to 1.
  const TCase cases[] = {{10, 7}, {1, 1}, {2, 1}, {3, 2}, {0, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(double(c.Commission));
    const TAmount platformBefore = Balance(platform), sourceBefore = Balance(source);
    TContractToken contract = ContractOf(2);
    contract.ForgingWithCommission(TDataTokenForging::Parse(ForgingParams(source, 0, 5, 20, c.Commission)));
    EXPECT_EQ(Balance(platform), platformBefore + c.Platform);
    // Here the commission is minted on top of the 20 coins for account 5. The source passes on the
    // coins and the platform's part and keeps the rest, so it gains the commission less that part.
    EXPECT_EQ(Balance(source), sourceBefore + TAmount(c.Commission) - c.Platform);
  }
  // Five cases of 20 coins each: the commission does not reduce what the receiver gets.
  EXPECT_EQ(BalanceOf(5, coin), 100u);
}

}  // namespace
