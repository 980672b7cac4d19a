#pragma once
// What the shell screen tests share (quick access, update, products and the
// screens nothing shows): the UI core with the calls of those screens
// recorded instead of performed and a core that knows its running version and
// makes account addresses.

#include "AccountFormsTestSupport.h"
#include "Crypto.Address.h"

class TShellUICore : public TAccountsUICore {
 public:
  void ShowDEXStart(const std::string& symbolBase, bool savePointFlag) override {
    Calls.push_back("ShowDEXStart \"" + symbolBase + "\" " + (savePointFlag ? "true" : "false"));
  }
  void ShowImportQVX() override { Calls.push_back("ShowImportQVX"); }
  void ShowGameCoin() override { Calls.push_back("ShowGameCoin"); }
  void ShowGameDice() override { Calls.push_back("ShowGameDice"); }
  void ShowStorage() override { Calls.push_back("ShowStorage"); }
  void ShowZPayments() override { Calls.push_back("ShowZPayments"); }
  void ShowContractStart() override { Calls.push_back("ShowContractStart"); }
  void ShowStakingList() override { Calls.push_back("ShowStakingList"); }
  void ShowListICO() override { Calls.push_back("ShowListICO"); }
  void ShowNftStart() override { Calls.push_back("ShowNftStart"); }
  void ShowVoteA() override { Calls.push_back("ShowVoteA"); }
  void ShowCloudExchange(const std::string& symbol) override {
    Calls.push_back("ShowCloudExchange " + symbol);
  }
};

class TShellCore : public TAppCoreDouble {
 public:
  static constexpr const char* kVersion = "2.4.1";
  std::string GetAppVersion() override {
    TAppCoreDouble::GetAppVersion();
    return kVersion;
  }
  // A window's first activation arms the screen lock; nobody is logged in.
  void LockScreen() override {}
  std::string NewAccountAddress(int64_t accountID) override { return EncodeAccountAddress(accountID, 32); }
  int64_t GetAddressAccountID(const std::string& address) override { return DecodeAccountAddress(address); }
};

// The account screens' fixture, with these two cores.
class ShellFormsTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    Application().CreateStartForms();
    FFormsBefore = Application().Forms();
    SetAppCore(Core);
    UI = std::make_unique<TShellUICore>();
    SetUI(UI.get());
  }
  void TearDown() override {
    const std::vector<TForm*> forms = Application().Forms();
    for (TForm* form : forms) {
      if (std::find(FFormsBefore.begin(), FFormsBefore.end(), form) == FFormsBefore.end()) delete form;
    }
    SetUI(nullptr);
    UI.reset();
    ClearScreenRegistry();
    SetAppCore(nullptr);
    FramesTest::TearDown();
  }
  template <class T>
  T* Active() {
    auto* form = dynamic_cast<T*>(Application().ActiveForm());
    EXPECT_NE(form, nullptr);
    return form;
  }
  // The application core's journal and the UI core's calls since the last
  // look; the core's queries left out.
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> calls;
    for (const std::string& line : Core->Journal)
      if (!line.starts_with("Get") && line != "IsConnected") calls.push_back(line);
    for (const std::string& line : UI->Calls) calls.push_back("UI." + line);
    Core->Journal.clear();
    UI->Calls.clear();
    return calls;
  }

  std::shared_ptr<TShellCore> Core = std::make_shared<TShellCore>();
  std::unique_ptr<TShellUICore> UI;

 private:
  std::vector<TForm*> FFormsBefore;
};
