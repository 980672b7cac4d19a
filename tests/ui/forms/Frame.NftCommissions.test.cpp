#include <QCoreApplication>
#include <memory>
#include <set>

#include "FeatureScreensTestSupport.h"
#include "Form.ContractAnyCreate.h"
#include "Frame.NftCommissions.h"
#include "Frame.NftCreateCongratulation.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "ScrollFoldTestSupport.h"

namespace {

// The panels as the creation screen shows them: over a window of the
// screens' size, on the bench core that formats amounts and names tokens.
class NftCommissionsTest : public FeatureScreensTest {
 protected:
  void SetUp() override {
    FeatureScreensTest::SetUp();
    Window.resize(TBaseForm::kWidth, TBaseForm::kHeight);
    Window.show();
  }
  TNftCommissionsFrame* Fees() {
    auto* frame = new TNftCommissionsFrame(&Window);
    frame->setGeometry(Window.rect());
    frame->show();
    QCoreApplication::processEvents();
    return frame;
  }
  QWidget Window;
};

TEST_F(NftCommissionsTest, ThePanelShowsBothFeePartsAndTheirSumThatGetCoinsAsksFor) {
  const struct {
    long double TokenFee, FileSizeFee;
    const char *TokenFeeText, *FileSizeFeeText, *YouPay;
  } cases[] = {
      {10, 2.5L, "10 NUBX", "2.5 NUBX", "12.5 NUBX"},
      // The file-size part carries the storage fees of the uploads too.
      {10, 2.5003L, "10 NUBX", "2.5003 NUBX", "12.5003 NUBX"},
      {12, 0, "12 NUBX", "0 NUBX", "12 NUBX"},
  };
  TNftCommissionsFrame* frame = Fees();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.YouPay);
    frame->SetCommissions("NUBX", c.TokenFee, c.FileSizeFee);
    EXPECT_EQ(frame->lbTokenFee->text().toStdString(), c.TokenFeeText);
    EXPECT_EQ(frame->lbFileSizeFee->text().toStdString(), c.FileSizeFeeText);
    EXPECT_EQ(frame->lbYouPay->text().toStdString(), c.YouPay);
    EXPECT_EQ(frame->lbWalletText->text(), "NUBX token") << "the token's name until an account is named";
    EXPECT_EQ(frame->lbWalletSymbol->text(), "NUBX");
    EXPECT_EQ(frame->lbWalletForPay->text(), "Wallet to pay from");
    Feature->Journal.clear();
    // The pay token's own emblem beside its symbol, not another token's.
    EXPECT_EQ(frame->imgItemIcon->StyleLookup, "wallet_emblem_NUBX");
    Tap(frame->RectButtonGetCoins);
    const std::string youPay = c.YouPay;
    const std::string open = "OpenTokenSite NUBX " + youPay.substr(0, youPay.find(' '));
    EXPECT_EQ(CoreCalls("OpenTokenSite"), (std::vector<std::string>{open}));
    // One way to get the token is offered, not two.
    int gets = 0;
    for (const QLabel* label : frame->findChildren<QLabel*>())
      if (label->isVisibleTo(frame) && label->text().toStdString() == GetUIText(TUIText::GetNubx)) ++gets;
    EXPECT_EQ(gets, 1);
  }
}

TEST_F(NftCommissionsTest, OnlyThePayTokensBalanceIsShown) {
  TNftCommissionsFrame* frame = Fees();
  frame->SetCommissions("NUBX", 10, 1);
  frame->SetBalance("NUBX", 25.25L);
  EXPECT_EQ(frame->lbAvailableCoins->text(), "25.25 NUBX");
  frame->SetBalance("QVX", 99);
  EXPECT_EQ(frame->lbAvailableCoins->text(), "25.25 NUBX");
}

TEST_F(NftCommissionsTest, TheAddressIsShortenedInTheMiddleOnlyWhenItDoesNotFit) {
  TNftCommissionsFrame* frame = Fees();
  frame->SetCommissions("NUBX", 10, 1);
  const std::string longAddress = "ZTabcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  frame->SetAccountAddress(longAddress);
  const QString shown = frame->lbWalletText->text();
  EXPECT_TRUE(shown.startsWith("ZT") && shown.endsWith("Z") && shown.contains("...")) << shown.toStdString();
  EXPECT_LT(shown.size(), static_cast<qsizetype>(longAddress.size()));
  const qreal room =
      frame->lbWalletText->width() - frame->imgItemIcon->width() - frame->lbWalletSymbol->width() - 60;
  EXPECT_LE(frame->lbWalletText->fontMetrics().horizontalAdvance(shown), room);
  frame->SetAccountAddress("ZT12");
  EXPECT_EQ(frame->lbWalletText->text(), "ZT12");
  // A narrower panel shortens the address again.
  frame->SetAccountAddress(longAddress);
  frame->setGeometry(0, 0, 300, TBaseForm::kHeight);
  QCoreApplication::processEvents();
  EXPECT_LT(frame->lbWalletText->text().size(), shown.size());
}

// With long fees, in both languages, the sum keeps one line with its unit,
// the scrolled part ends on a whole row above the pinned fees (the Russian
// fee captions wrap and leave it less room) and the balance is in view
// without scrolling.
TEST_F(NftCommissionsTest, TheSumKeepsOneLineAndTheScrolledPartEndsOnAWholeRow) {
  struct TEnglishAfter {
    ~TEnglishAfter() { SetUILanguage(kUILanguageEnglish); }
  } englishAfter;
  for (const int32_t language : {kUILanguageEnglish, kUILanguageRussian}) {
    SetUILanguage(language);
    std::unique_ptr<TNftCommissionsFrame> frame(Fees());
    frame->SetCommissions("NUBX", 10009, 200.00030517578125L);
    frame->SetAccountAddress("ZT7fJq2bX9mLk3VtWc8RyHs4NpDa6GeUo1iQzE5");
    // The figures' new widths are laid out in a second pass.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(RowsCutAtTheFold(frame->VertScrollBox), std::vector<std::string>{}) << GetUILanguageCode();
    const QLabel* sum = frame->lbYouPay;
    EXPECT_LT(sum->heightForWidth(sum->width()), 2 * QFontMetrics(sum->font()).height())
        << GetUILanguageCode();
    frame->SetBalance("NUBX", 1234567.12345678L);
    QCoreApplication::processEvents();
    const QLabel* balance = frame->lbAvailableCoins;
    EXPECT_TRUE(balance->isVisibleTo(frame.get())) << GetUILanguageCode();
    EXPECT_EQ(balance->visibleRegion().boundingRect(), balance->rect()) << GetUILanguageCode();
  }
}

TEST_F(NftCommissionsTest, PayIsTheOwnersAndLeavesThePanelOpenWhileEditAndCloseEdit) {
  TNftCommissionsFrame* frame = Fees();
  frame->SetCommissions("NUBX", 10, 1);
  // Pay and Edit NFT do nothing until the owner binds them.
  Tap(frame->RectButtonPay);
  Tap(frame->RectButtonEditNft);
  // The creation screen's binding: too little in the wallet keeps the panel
  // for another try, which goes to the core again.
  std::vector<std::string> edits;
  frame->FOnPayClick = [] { AppCore().ConfirmResult(true, 95); };
  frame->FOnEditClick = [&] { edits.push_back("edit"); };
  Tap(frame->RectButtonPay);
  EXPECT_TRUE(frame->isVisible());
  Tap(frame->RectButtonPay);
  EXPECT_EQ(CoreCalls("ConfirmResult"),
            (std::vector<std::string>{"ConfirmResult 1 95", "ConfirmResult 1 95"}));
  Tap(frame->RectButtonEditNft);
  Tap(frame->ClosedBar->BackButton);
  EXPECT_EQ(edits.size(), 2u);
  EXPECT_EQ(CoreCalls("ConfirmResult").size(), 2u);
}

TEST_F(NftCommissionsTest, TheCongratulationsContinueAndCloseRunItsOwnersAction) {
  auto* frame = new TNftCreateCongratulationFrame(&Window);
  frame->setGeometry(Window.rect());
  frame->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(frame->lbResultTextHead->text().toStdString(), GetUIText(TUIText::Congratulations));
  EXPECT_EQ(frame->lbButtonOK->text().toStdString(), GetUIText(TUIText::ButtonContinue));
  Tap(frame->RectButtonOK);  // no owner yet: nothing
  int clicks = 0;
  frame->FOnButtonClick = [&] { ++clicks; };
  Tap(frame->RectButtonOK);
  Tap(frame->ClosedBar->BackButton);
  EXPECT_EQ(clicks, 2);
}

// Under the Russian language each table text of the fee panel, the
// congratulation and the marketplace screen is its Russian entry, never its
// English one.
TEST_F(NftCommissionsTest, UnderRussianEveryTableTextShowsItsRussianEntry) {
  struct TRussian {
    TRussian() { SetUILanguage(kUILanguageRussian); }
    ~TRussian() { SetUILanguage(kUILanguageEnglish); }
  } russian;
  RegisterContractAnyCreateScreen();
  auto* fees = new TNftCommissionsFrame(&Window);
  auto* congratulation = new TNftCreateCongratulationFrame(&Window);
  UI->TUICore::ShowAddAnyContract();
  const struct {
    const char* What;
    const QWidget* Root;
    std::vector<int> Texts;
  } screens[] = {
      {"fee panel", fees, {750, 751, 752, 753, 354, 754, 755, 756, 757, 526, 758}},
      {"congratulation", congratulation, {750, 771, 772, 225}},
      {"marketplace", UI->ScreenForm(TScreenSlot::ContractAnyCreate), {8, 866, 745, 123, 1090, 121}},
  };
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.What);
    ASSERT_NE(screen.Root, nullptr);
    std::set<std::string> shown;
    // The second link to the pay token keeps its design text in every language.
    for (const QLabel* label : screen.Root->findChildren<QLabel*>())
      if (label != fees->lbGetCoins2) shown.insert(label->text().toStdString());
    for (const int text : screen.Texts) {
      const std::string russian = GetUIText(text), english = GetUIText(text, kUILanguageEnglish);
      EXPECT_TRUE(shown.count(russian)) << text << " " << russian;
      if (russian != english) {
        EXPECT_FALSE(shown.count(english)) << text << " " << english;
      }
    }
  }
}

}  // namespace
