/*
 * Checks the screen with one transaction's details: its texts, its copy buttons and the button
 * that opens a blockchain explorer. A pick goes through the UI core to the active form, whose URL
 * callback is replaced so that addresses are collected instead of opened. Where a link leads
 * depends on the token: four chains take a base address from shared settings, while QVX asks the
 * core double. The core, the UI core, the bases and the language are global, so the fixtures set
 * them up before the screen is made and put them back afterwards.
 */
#include "Form.Transaction.h"

#include "FramesRecordingUI.h"
#include "FramesTestSupport.h"
#include "Lib.UIText.h"
#include "UI.ExplorerLinks.h"
#include "WindowClick.h"

namespace {

// The platform's explorer of the network in use.
class TExplorerCore : public TAppCoreDouble {
 public:
  // Tests change this to stand for another platform explorer; empty means there is none.
  std::string Explorer = "https://zentalor.test/explorer/main";
  // Records the path asked for and appends it to the base. Without a base the answer is empty, not
  // a bare path that would look like a link.
  std::string GetExplorerURL(const std::string& path) override {
    Record("GetExplorerURL", path);
    return Explorer.empty() ? std::string() : Explorer + path;
  }
};

// Keeps the copied text in the list of calls, so a test compares it in full and in order with the
// other calls.
class TCopyUICore : public TRecordingUICore {
 public:
  void Copy(const std::string& text) override { Calls.push_back("Copy " + text); }
};

// In the order BTC, LTC, ETH, TRON. The hash is appended directly, so each base ends with its
// slash.
const TExplorerBases kBases = {"https://btc.test/btc/transaction/", "https://ltc.test/tx/",
                               "https://eth.test/tx/", "https://tron.test/#/transaction/"};

class TransactionFormTest : public FramesTest {
 protected:
  // The core and the UI core are installed before the start forms are created, and the screen is
  // registered last, before the first pick.
  void SetUp() override {
    FramesTest::SetUp();
    SetAppCore(Core);
    UI = std::make_unique<TCopyUICore>();
    SetUI(UI.get());
    Application().CreateStartForms();
    SetExplorerBases(kBases);
    RegisterTransactionScreen();
  }
  // The form goes first, while the UI core and the core still exist. The global pointer is cleared
  // before the UI core is destroyed, so it never dangles. Deleting a null form, when a test made
  // none, does nothing.
  void TearDown() override {
    delete Form;
    SetExplorerBases({});
    SetUI(nullptr);
    UI.reset();
    ClearScreenRegistry();
    SetAppCore(nullptr);
    FramesTest::TearDown();
  }
  // A pick of a last-transactions row, as the UI core passes it.
  void Show(const std::string& kind, const std::string& token, const std::string& address,
            const std::string& hash) {
    UI->TUICore::ShowTransactionDetails(kind, token, "1.5 " + token, "01.02.2024 10:00", address, hash);
    Form = dynamic_cast<TTransactionForm*>(Application().ActiveForm());
    ASSERT_NE(Form, nullptr);
    // Set again after each pick and before a click, so no test starts a real browser.
    Form->OnOpenURL = [this](const std::string& url) { Opened.push_back(url); };
    QCoreApplication::processEvents();
  }

  std::shared_ptr<TExplorerCore> Core = std::make_shared<TExplorerCore>();
  std::unique_ptr<TCopyUICore> UI;
  // Deleted in TearDown. A test that makes its own form must delete it before Show overwrites this
  // pointer.
  TTransactionForm* Form = nullptr;
  std::vector<std::string> Opened;
};

// Before a pick the screen has nothing to show or act on: dashes, no copy
// buttons, the explorer off; the pick brings them.
TEST_F(TransactionFormTest, BeforeAPickItShowsDashesAndKeepsItsActionsOff) {
  // Built directly, without the UI core, because a pick through the core would fill the fields at
  // once.
  Form = new TTransactionForm;
  Form->OnOpenURL = [this](const std::string& url) { Opened.push_back(url); };
  Form->show();
  QCoreApplication::processEvents();
  for (const QLabel* value :
       std::initializer_list<const QLabel*>{Form->lblAmount, Form->DateTimeValueLabel,
                                            Form->SenderAddressValueText, Form->TransactionHashValueText})
    EXPECT_EQ(value->text(), QString(QChar(0x2014)));
  EXPECT_FALSE(Form->CopySenderAddressLayout->isVisible());
  EXPECT_FALSE(Form->CopyTransactionHashLayout->isVisible());
  EXPECT_FALSE(Form->OpenExplorerRectangle->isEnabled());
  ClickThroughWindow(Form->OpenExplorerRectangle);
  EXPECT_TRUE(Opened.empty());
  delete Form;
  Form = nullptr;
  Show("In", "QVX", "ZT7Q2M9XK4R8VB3N6PW5HC1JD0FGLSAE", std::string(64, 'a'));
  EXPECT_TRUE(Form->CopySenderAddressLayout->isVisible());
  EXPECT_TRUE(Form->CopyTransactionHashLayout->isVisible());
  EXPECT_TRUE(Form->OpenExplorerRectangle->isEnabled());
}

// An incoming transaction names the sender and an outgoing one the receiver, each with its own
// picture. The third case has no address, and its whole row must disappear instead of standing
// empty.
TEST_F(TransactionFormTest, TheDirectionNamesTheAddressAndItsPicture) {
  const struct {
    const char* Kind;
    int KindText;
    const char* Address;
    int Label;
    const char* Picture;
  } cases[] = {
      {"In", 197, "AbCdEfGhIjKlMnOpQrStUvWxYz123456", 214, "image_deposit"},
      {"Out", 268, "AbCdEfGhIjKlMnOpQrStUvWxYz123456", 600, "image_withdraw"},
      {"In", 197, "", 214, "image_deposit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Kind) + " " + c.Address);
    Show(c.Kind, "QVX", c.Address, "77aa");
    // The direction in the reader's words, not the row's code.
    EXPECT_EQ(Form->lblEnrolled->text().toStdString(), GetUIText(c.KindText));
    // Zero-width spaces (U+200B) in the label are invisible break points; without removing them
    // the comparison with the plain text could fail.
    EXPECT_EQ(Form->lblAmount->text().remove(QChar(0x200B)), "1.5 QVX");
    EXPECT_EQ(Form->DateTimeValueLabel->text(), "01.02.2024 10:00");
    EXPECT_EQ(Form->SenderAddressLabel->text().toStdString(), GetUIText(c.Label));
    EXPECT_EQ(Form->glyph2->StyleLookup, c.Picture);
    EXPECT_EQ(Form->SenderAddressLayout->isVisible(), *c.Address != '\0');
    EXPECT_FALSE(Form->ConfirmationsLayout->isVisible());
  }
}

// The tokens on a shared chain use its base: USDT goes where ETH goes, and TRON_USDT where TRX
// goes. Only the Ethereum hashes carry "0x", which stays in the link. For QVX the path is
// /transactions/ plus the hash, and its capital letters are kept.
TEST_F(TransactionFormTest, TheExplorerOpensTheChainsPageOfTheHash) {
  // 2 + 62 = 64 digits, the full length the screen requires.
  const std::string hash = "9f" + std::string(62, 'a');
  const struct {
    const char* Token;
    std::string Hash, Url;
  } cases[] = {
      {"BTC", hash, "https://btc.test/btc/transaction/" + hash},
      {"LTC", hash, "https://ltc.test/tx/" + hash},
      {"ETH", "0x" + hash, "https://eth.test/tx/0x" + hash},
      {"USDT", "0x" + hash, "https://eth.test/tx/0x" + hash},
      {"TRX", hash, "https://tron.test/#/transaction/" + hash},
      {"TRON_USDT", hash, "https://tron.test/#/transaction/" + hash},
      {"QVX", "9F" + std::string(62, 'A'),
       "https://zentalor.test/explorer/main/transactions/9F" + std::string(62, 'A')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Token);
    Opened.clear();
    Show("In", c.Token, "", c.Hash);
    ASSERT_TRUE(Form->OpenExplorerRectangle->isEnabled());
    // A whole hash pushes the button down the page: scrolled to, as a user does.
    Form->VertScrollBox->ensureWidgetVisible(Form->OpenExplorerRectangle);
    QCoreApplication::processEvents();
    ClickThroughWindow(Form->OpenExplorerRectangle);
    EXPECT_EQ(Opened, std::vector<std::string>{c.Url});
  }
}

// Only 64 hexadecimal digits (after "0x" where the chain writes it) are a
// transaction's hash: anything else could name another page of the explorer.
TEST_F(TransactionFormTest, AHashNotOfTheChainsFormOpensNothing) {
  const std::string hex = std::string(64, 'a');
  // Some entries have the right length and fail only by content: 62 digits plus "%2" or "./" make
  // 64 characters. Others miss by one digit, 63 or 65. The last ends in a line break, which a
  // pattern anchored with "$" can let through in some regex dialects.
  const std::string hashes[] = {".",
                                "..",
                                "",
                                "0x9f/../c?d=1#e f",
                                hex.substr(1),
                                hex + "a",
                                "0x",
                                "0x" + hex.substr(1),
                                std::string(64, 'g'),
                                hex.substr(2) + "%2",
                                "./" + hex.substr(2),
                                hex + "\n"};
  for (const char* token : {"BTC", "ETH", "QVX"}) {
    for (const std::string& hash : hashes) {
      SCOPED_TRACE(std::string(token) + " " + hash);
      Opened.clear();
      Show("In", token, "", hash);
      EXPECT_FALSE(Form->OpenExplorerRectangle->isEnabled());
      Form->VertScrollBox->ensureWidgetVisible(Form->OpenExplorerRectangle);
      QCoreApplication::processEvents();
      // The click is made although the button is disabled, so the test covers the action and not
      // just the look.
      ClickThroughWindow(Form->OpenExplorerRectangle);
      EXPECT_TRUE(Opened.empty());
    }
  }
}

// The hash is valid in each case, so only the address can switch the button off: a base that is
// empty, one with a scheme other than the web's, or a platform without an explorer. The first case
// has an LTC base, which must not be used for BTC.
TEST_F(TransactionFormTest, AnExplorerWithoutAWebAddressOffersNothing) {
  const struct {
    TExplorerBases Bases;
    std::string Platform;
    const char* Token;
  } cases[] = {
      {{"", "https://ltc.test/tx/", "", ""}, "https://zentalor.test", "BTC"},
      {{"javascript:alert(1)//", "", "", ""}, "https://zentalor.test", "BTC"},
      {{"", "", "file:///etc/", ""}, "https://zentalor.test", "ETH"},
      {kBases, "", "QVX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Token);
    SetExplorerBases(c.Bases);
    Core->Explorer = c.Platform;
    Show("In", c.Token, "", std::string(64, '7'));
    EXPECT_FALSE(Form->OpenExplorerRectangle->isEnabled());
    Form->VertScrollBox->ensureWidgetVisible(Form->OpenExplorerRectangle);
    QCoreApplication::processEvents();
    ClickThroughWindow(Form->OpenExplorerRectangle);
    EXPECT_TRUE(Opened.empty());
  }
}

TEST_F(TransactionFormTest, CopyTakesTheWholeAddressOrHashAndBackLeaves) {
  const std::string address = "AbCdEfGhIjKlMnOpQrStUvWxYz123456";
  const std::string hash = std::string(64, 'f');
  Show("Out", "QVX", address, hash);
  ClickThroughWindow(Form->CopySenderAddressLayout);
  ClickThroughWindow(Form->CopyTransactionHashLayout);
  ClickThroughWindow(Form->NavigationBar->BackButton);
  // The calls were not cleared after the pick, so the list also shows that the pick itself copied
  // nothing. Address and hash appear in full, however the labels break them.
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"Copy " + address, "Copy " + hash, "Backward"}));
}

// The language is set before the base fixture creates any form, since forms take their texts when
// built. English returns only after the base teardown, so later tests start with it.
class TransactionFormRussianTest : public TransactionFormTest {
 protected:
  void SetUp() override {
    SetUILanguage(kUILanguageRussian);
    TransactionFormTest::SetUp();
  }
  void TearDown() override {
    TransactionFormTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
};

TEST_F(TransactionFormRussianTest, EveryTextIsTheRussianEntry) {
  Show("Out", "QVX", "AbCd", "77aa");
  const std::pair<QLabel*, int> texts[] = {
      {Form->TransactionLabel, 212},     {Form->DateTimeLabel, 213},    {Form->SenderAddressLabel, 600},
      {Form->TransactionHashLabel, 215}, {Form->OpenExplorerText, 154},
  };
  for (const auto& [label, number] : texts)
    EXPECT_EQ(label->text().toStdString(), GetUIText(number, kUILanguageRussian));
  // The second pick flips the direction: the address label has to change from the receiver's text
  // to the sender's, in Russian too.
  Show("In", "QVX", "AbCd", "77aa");
  EXPECT_EQ(Form->SenderAddressLabel->text().toStdString(),
            GetUIText(TUIText::TransactionSenderAddress, kUILanguageRussian));
}

}  // namespace
