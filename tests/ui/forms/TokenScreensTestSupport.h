/*
 * Screens here run against TTokenCore, which answers from plain fields, and TTokenUICore, which
 * writes onward navigation down as text instead of following it. TokenScreensTest installs both,
 * registers the screens and opens them through the real TUICore methods, so a screen under test is
 * genuine while the steps it asks for are only recorded. Cases fill Tokens first, open a screen,
 * then compare CallsFrom for navigation and JournalOf for core requests. The free functions build
 * the listings and tokens used as input, or turn pair rows into comparable text.
 */
#pragma once
// The bench of the token and staking screens: the wallet bench with those
// screens registered, a core that answers the account's tokens, balances and
// account ID as the case sets them, and the token navigation recorded.

#include <QFile>
#include <QImage>
#include <map>

#include "Form.StakingCreate.h"
#include "Form.StakingList.h"
#include "Form.ZToken.Congratulations.h"
#include "Form.ZToken.EditTokens.h"
#include "Form.ZToken.TokenCreate.h"
#include "Form.ZToken.TokenCreateCongrat.h"
#include "Form.ZToken.TokenView.h"
#include "Form.ZToken.Tokens.h"
#include "Form.ZToken.TokensList.h"
#include "Frame.Staking.h"
#include "Frame.ZToken.Message.h"
#include "Lib.UIText.h"
#include "TempFolder.h"
#include "WalletTestSupport.h"

// Most overrides record the call before answering, so a case can check that a screen asked.
// GetAccountID and GetStakingSymbol leave no line, and cannot be checked that way.
class TTokenCore : public TWalletCore {
 public:
  Queries::TIcos Icos;
  std::map<std::string, long double> Balances;
  int64_t AccountID = 2;
  bool DEXReady = false;

  std::vector<Queries::TIco> GetOwnedIcos() override {
    Record("GetOwnedIcos");
    return Icos;
  }
  // The first token with the ID is returned, so an earlier duplicate hides a later one. An unknown
  // ID gives an empty TIco and no error.
  Queries::TIco GetIco(int32_t icoID) override {
    Record("GetIco", icoID);
    for (const Queries::TIco& ico : Icos)
      if (ico.ID == icoID) return ico;
    return {};
  }
  // A symbol without an entry has a balance of 0. The available flag goes into the journal but
  // does not change the figure, so a case cannot give separate total and available balances.
  long double GetBalance(const std::string& symbol, bool available) override {
    Record("GetBalance", symbol, available);
    const auto it = Balances.find(symbol);
    return it == Balances.end() ? 0 : it->second;
  }
  int64_t GetAccountID() override { return AccountID; }
  std::string GetStakingSymbol() override { return "QVX"; }
  bool IsDEXReady() override {
    Record("IsDEXReady");
    return DEXReady;
  }
  // Raised by DoAddFile when not empty, as the core refuses an upload.
  std::string AddFileRefusal;
  // The call is forwarded before the refusal is raised, so a refused upload has still reached the
  // base and identity is already "upload-1". A screen must rely on the error and not on an empty
  // identity.
  void DoAddFile(const std::string& fileName, const std::string& name, const std::string& description,
                 const std::string& password, uint8_t category, std::string& identity) override {
    identity = "upload-1";
    TWalletCore::DoAddFile(fileName, name, description, password, category, identity);
    if (!AddFileRefusal.empty()) RaiseError(AddFileRefusal);
  }
};

// These overrides stop at recording. The Show helpers of the fixture therefore name TUICore::
// explicitly; without it ShowTokens, for example, would add "ShowZTokenTokens ABC" and open no
// screen.
class TTokenUICore : public TWalletUICore {
 public:
  void ShowZTokenMessage(const std::string& message) override {
    Calls.push_back("ShowZTokenMessage " + message);
  }
  void ShowZTokenOpenPhoto(int32_t targetID) override {
    Calls.push_back("ShowZTokenOpenPhoto " + std::to_string(targetID));
  }
  void ShowZTokenTokens(const Queries::TIco& ico) override {
    Calls.push_back("ShowZTokenTokens " + ico.Symbol);
  }
  void ShowZTokenTokenView(const Queries::TIco& ico) override {
    Calls.push_back("ShowZTokenTokenView " + ico.Symbol);
  }
  void ShowZTokenEditTokens(const Queries::TIco& ico) override {
    Calls.push_back("ShowZTokenEditTokens " + ico.Symbol);
  }
  void ShowChangeICO(int64_t icoID) override { Calls.push_back("ShowChangeICO " + std::to_string(icoID)); }
  // The entry joins pair and flag, such as "ShowListICOSafe ABC/NUBX true".
  void ShowListICOSafe(const TDexPair& pair, bool savePoint) override {
    Calls.push_back("ShowListICOSafe " + pair.SymbolBase + "/" + pair.SymbolCounter +
                    (savePoint ? " true" : " false"));
  }
  void ShowStakingCreate() override { Calls.push_back("ShowStakingCreate"); }
  void SetFirstConnection() override { Calls.push_back("SetFirstConnection"); }
};

// Fields other than the three set here keep the defaults of TDexToken.
inline TDexToken MakeListing(const std::string& token, const std::string& counter, int32_t status) {
  TDexToken entry;
  entry.Token = token;
  entry.Counter = counter;
  entry.Status = status;
  return entry;
}

// Pair rows as "<token>/<counter>", with " box" when they can be chosen and
// " ticked" when chosen.
inline std::vector<std::string> DescribePairRows(const std::vector<TZMyPairCheckItemFrame*>& rows) {
  // A row that is ticked and can be chosen reads "ABC/NUBX box ticked". The two marks are tested
  // independently. isVisibleTo asks whether the box would show if its row did, so the answer holds
  // even while the row itself is off screen.
  std::vector<std::string> texts;
  for (const TZMyPairCheckItemFrame* row : rows) {
    std::string text = row->TokenSymbolLabel->text().toStdString();
    if (row->TokenCheckBox->isVisibleTo(row)) text += " box";
    if (row->Checked()) text += " ticked";
    texts.push_back(text);
  }
  return texts;
}

// Name and ShortName are deliberately the same text, "ABC coin" for "ABC", so a case that must
// tell them apart has to change one. The price 0.25 has an exact binary form, which keeps
// comparisons free of rounding.
inline Queries::TIco MakeIco(int64_t id, const std::string& symbol) {
  Queries::TIco ico;
  ico.ID = id;
  ico.Symbol = symbol;
  ico.ShortName = symbol + " coin";
  ico.Name = ico.ShortName;
  ico.Decimals = 4;
  ico.FiatPrice = 0.25L;
  ico.FiatCurrency = 1;
  ico.TotalSupply = 1000000;
  ico.ImageID = 40;
  return ico;
}

class TokenScreensTest : public WalletScreensTest {
 protected:
  // Set in the constructor, so the core is in place before the base SetUp runs. Tokens already
  // exists by then, as members are initialized ahead of the constructor body.
  TokenScreensTest() { Core = Tokens; }
  // The base set-up comes first, then the screens are registered; the Show helpers depend on both.
  void SetUp() override {
    WalletScreensTest::SetUp();
    RegisterZTokensTokenCreateScreen();
    RegisterZTokensTokenCreateCongratScreen();
    RegisterZTokensListScreen();
    RegisterZTokenViewScreen();
    RegisterZCongratulationsScreen();
    RegisterZTokensScreen();
    RegisterZEditTokensScreen();
    RegisterZMessageFrame();
    RegisterStakingListScreen();
    RegisterStakingCreateScreen();
    RegisterStatisticFrame();
  }
  std::unique_ptr<TWalletUICore> MakeUI() override { return std::make_unique<TTokenUICore>(); }

  TZTokensTokenCreateForm* ShowCreate() {
    UI->TUICore::ShowCreateICO();
    return dynamic_cast<TZTokensTokenCreateForm*>(UI->ScreenForm(TScreenSlot::ZTokensTokenCreate));
  }
  // Pending events are processed before the form is looked up, so work the list has queued is done
  // when the case reads it. The result is null if the slot is empty or holds another type.
  TZTokensListForm* ShowList() {
    UI->TUICore::ShowListICO();
    QCoreApplication::processEvents();
    return dynamic_cast<TZTokensListForm*>(UI->ScreenForm(TScreenSlot::ZTokensList));
  }
  TZTokenViewForm* ShowTokenView(const Queries::TIco& ico) {
    UI->TUICore::ShowZTokenTokenView(ico);
    return dynamic_cast<TZTokenViewForm*>(UI->ScreenForm(TScreenSlot::ZTokenView));
  }
  TZTokensForm* ShowTokens(const Queries::TIco& ico) {
    UI->TUICore::ShowZTokenTokens(ico);
    return dynamic_cast<TZTokensForm*>(UI->ScreenForm(TScreenSlot::ZTokens));
  }
  TZEditTokensForm* ShowEditTokens(const Queries::TIco& ico) {
    UI->TUICore::ShowZTokenEditTokens(ico);
    return dynamic_cast<TZEditTokensForm*>(UI->ScreenForm(TScreenSlot::ZEditTokens));
  }
  // The DEX's answer with these counter currencies and a listing price of 20.
  void AnswerCounters(const std::vector<std::string>& symbols) {
    // The pair list stays empty: this answer carries only counters and the listing terms. The
    // price of 20 in NUBX is what the expected listing costs are worked out from.
    TDexCounters counters;
    for (const std::string& symbol : symbols) counters.push_back(TDexCounter{symbol, 0});
    TDexConfig config;
    config.ListingPrice = 20;
    config.ListingCurrency = "NUBX";
    UI->TUICore::SetDEXPairs({}, config, counters);
  }
  TStakingListForm* ShowStakingList() {
    UI->TUICore::ShowStakingList();
    return dynamic_cast<TStakingListForm*>(UI->ScreenForm(TScreenSlot::StakingList));
  }
  TStakingCreateForm* ShowStakingCreate() {
    UI->TUICore::ShowStakingCreate();
    auto* form = dynamic_cast<TStakingCreateForm*>(UI->ScreenForm(TScreenSlot::StakingCreate));
    // Events are processed only for a form that exists; a null goes straight back for the case to
    // assert on.
    if (form != nullptr) QCoreApplication::processEvents();
    return form;
  }
  // A PNG picture of `side` pixels padded to exactly `bytes` (0: as written).
  std::string MakePicture(const std::string& name, int side, qint64 bytes) {
    const QString path = QString::fromStdString(Folder.File(name));
    // The picture is saved first because its compressed size is not known beforehand. Zeros are
    // then appended up to the target: 300 bytes written and 1000 asked for means 700 zeros. PNG
    // data ends with its own end mark, so the tail does not change the image. A target below the
    // written size leaves the file as it is, so a case must check that its side is small enough.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.save(path, "PNG");
    QFile file(path);
    file.open(QIODevice::Append);
    if (bytes > file.size()) file.write(QByteArray(static_cast<int>(bytes - file.size()), '\0'));
    file.close();
    return path.toStdString();
  }
  // The calls of the navigation the screens made, from `from` on.
  std::vector<std::string> CallsFrom(size_t from) const {
    // A case notes UI->Calls.size() before an action and passes it here. The start is capped at
    // the current size, so with 3 calls a start of 5 gives an empty list instead of an iterator
    // past the end.
    return {UI->Calls.begin() + static_cast<std::ptrdiff_t>(std::min(from, UI->Calls.size())),
            UI->Calls.end()};
  }
  std::vector<std::string> JournalOf(const std::string& name) const {
    // A line counts if it is the bare name or the name followed by a blank, so "GetIco" finds
    // "GetIco 3" but not "GetIcons". Searching with rfind from position 0 tests the beginning of
    // the line only.
    std::vector<std::string> lines;
    for (const std::string& line : Tokens->Journal)
      if (line.rfind(name + ' ', 0) == 0 || line == name) lines.push_back(line);
    return lines;
  }

  // Shares its object with Core, so fields set here are what the screens are answered with.
  std::shared_ptr<TTokenCore> Tokens = std::make_shared<TTokenCore>();
  TTempFolder Folder;
};
