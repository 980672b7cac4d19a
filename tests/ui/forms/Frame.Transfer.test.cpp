#include "Frame.Transfer.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "Frame.ConfirmTransfer.h"
#include "Lib.UIText.h"
#include "UI.Helpers.h"
#include "WalletTestSupport.h"

namespace {

class TransferFrameTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    SetAppCore(Core);
    Frame = std::make_unique<TWalletsTransfer>(&Form);
    Form.resize(346, 614);
    Frame->setGeometry(Form.rect());
    Form.show();
  }
  void TearDown() override {
    Frame.reset();
    SetAppCore(nullptr);
    FramesTest::TearDown();
  }
  static std::string Balance(const std::string& amount) { return GetUIText(TUIText::Balance) + " " + amount; }
  std::string Text(const QLabel* label) const { return label->text().toStdString(); }

  std::shared_ptr<TWalletCore> Core = std::make_shared<TWalletCore>();
  TBaseForm Form;
  std::unique_ptr<TWalletsTransfer> Frame;
};

// The field's "MAX" is drawn in the accent colour, not in the field's text
// colour.
TEST_F(TransferFrameTest, TheFieldsMaxIsDrawnInTheAccentColour) {
  QCoreApplication::processEvents();
  const QImage shot = Frame->MaxLabel->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  const QColor accent = QColor::fromRgba(kAccent);
  int nearest = 3 * 255;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      nearest = std::min(nearest, std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) +
                                      std::abs(c.blue() - accent.blue()));
    }
  EXPECT_LT(nearest, 40);
}

// An amount that cannot be sent as typed counts as 0 and is shown as no
// figure at all: never rounded or read into another one.
TEST_F(TransferFrameTest, TypedAmountsTakeACommaOrAPointAndAnythingElseCountsAsZero) {
  Frame->SetSymbol("TICK", {}, false);
  Frame->SetBalance("TICK", 10);
  struct TCase {
    const char* Typed;
    long double Value;
    const char* Shown;
  };
  const TCase cases[] = {{"1,5", 1.5L, "1.5 TICK"}, {"1.5", 1.5L, "1.5 TICK"}, {"", 0, "0 TICK"},
                         {"1,5,0", 0, nullptr},     {"abc", 0, nullptr},       {"-2", 0, nullptr}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    Frame->AmountEdit->clear();
    QTest::keyClicks(Frame->AmountEdit, c.Typed);
    EXPECT_EQ(Frame->FAmountValue, c.Value);
    EXPECT_EQ(Frame->AmountToTransferLabel->isHidden(), c.Shown == nullptr);
    EXPECT_EQ(Frame->YouWillTransferLabel->isHidden(), c.Shown == nullptr);
    if (c.Shown != nullptr) {
      EXPECT_EQ(Text(Frame->AmountToTransferLabel), c.Shown);
    }
  }
}

// The send button is pinned under the rows: a total hidden while the amount
// cannot be read leaves no blank room under the amount for the rows to scroll.
TEST_F(TransferFrameTest, AHiddenTotalLeavesNoRoomBehind) {
  Frame->SetSymbol("TICK", {}, false);
  Frame->SetBalance("TICK", 10);
  const auto rowsHeight = [this] {
    QCoreApplication::processEvents();
    return Frame->VertScrollBox->widget()->sizeHint().height();
  };
  QTest::keyClicks(Frame->AmountEdit, "1.5");
  const int withTotal = rowsHeight();
  Frame->AmountEdit->clear();
  QTest::keyClicks(Frame->AmountEdit, "abc");
  ASSERT_TRUE(Frame->AmountToTransferLabel->isHidden());
  EXPECT_LT(rowsHeight(), withTotal);
}

TEST_F(TransferFrameTest, TheFeeFieldsFollowTheFeeTicker) {
  struct TCase {
    const char* Symbol;
    const char* Fee;
    bool Cloud;
    bool FeeShown;
    bool FeeBalanceShown;
  };
  const TCase cases[] = {
      {"BTC", "BTC", true, true, false}, {"ZBTC", "QVX", false, true, true}, {"QVX", "", false, false, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Symbol);
    Frame->SetSymbol(c.Symbol, c.Fee, c.Cloud);
    EXPECT_EQ(Frame->FeeLayout->isHidden(), !c.FeeShown);
    EXPECT_EQ(Frame->Label3->isHidden(), !c.FeeBalanceShown);
    EXPECT_EQ(Frame->Label1->text().toStdString(), c.Fee);
  }
}

TEST_F(TransferFrameTest, AClearedFeeIsMinusOneAndAProposedOneFillsTheEdit) {
  Frame->SetSymbol("BTC", "BTC", true);
  Frame->SetCommissionValue("ETH", 3);
  EXPECT_TRUE(Frame->FeeEdit->text().isEmpty());
  Frame->SetCommissionValue("BTC", 0.0005L);
  EXPECT_EQ(Frame->FeeEdit->text(), "0.0005");
  EXPECT_EQ(Frame->FCommissionValue, 0.0005L);
  Frame->FeeEdit->selectAll();
  QTest::keyClick(Frame->FeeEdit, Qt::Key_Backspace);
  EXPECT_EQ(Frame->FCommissionValue, -1);
  QTest::keyClicks(Frame->FeeEdit, "0,25");
  EXPECT_EQ(Frame->FCommissionValue, 0.25L);
}

// What can be sent is the balance less its stake, named as available; the
// staked part is named beside it.
TEST_F(TransferFrameTest, TheTokenBalanceShownIsTheBalanceLessItsStakedPart) {
  const auto available = [](const std::string& amount, const std::string& staked) {
    return GetUIText(TUIText::Available) + " " + amount +
           (staked.empty() ? "" : " · " + GetUIText(TUIText::StakingAmount) + " " + staked);
  };
  Frame->SetSymbol("TICK", "QVX", false);
  Frame->SetBalance("TICK", 10);
  EXPECT_EQ(Text(Frame->Label2), available("10 TICK", ""));
  Frame->SetStakingBalance("TICK", 4);
  EXPECT_EQ(Text(Frame->Label2), available("6 TICK", "4 TICK"));
  // Other tickers change nothing, the fee ticker's balance goes to its line.
  Frame->SetBalance("JXT", 50);
  Frame->SetStakingBalance("JXT", 1);
  Frame->SetBalance("QVX", 2);
  EXPECT_EQ(Text(Frame->Label2), available("6 TICK", "4 TICK"));
  EXPECT_EQ(Text(Frame->Label3), Balance("2 QVX"));
  // A new ticker starts again from nothing.
  Frame->SetSymbol("JXT", {}, false);
  EXPECT_EQ(Text(Frame->Label2), available("0 JXT", ""));
}

TEST_F(TransferFrameTest, InCloudModeTheExchangeReportsTheBalancesAndStakingDoesNotCount) {
  Frame->SetSymbol("BTC", "ETH", true);
  Frame->SetBalance("BTC", 1.1234567L);
  Frame->SetStakingBalance("BTC", 1);
  Frame->SetBalance("ETH", 3);
  EXPECT_EQ(Text(Frame->Label2), Balance("1.123457 BTC"));
  EXPECT_EQ(Text(Frame->Label3), Balance("3 ETH"));
  EXPECT_EQ(Frame->FBalanceAmount, 0);
  // A "MAX" on an empty wallet: shown unchanged in the field, which says it
  // cannot be sent.
  Frame->SetAmountValue(-0.5L);
  EXPECT_EQ(Frame->AmountEdit->text(), "-0.5");
  EXPECT_EQ(Frame->FAmountValue, 0);
  EXPECT_EQ(Text(Frame->AmountErrorLabel), GetUIText(TUIText::AmountNotPositive));
  Frame->SetAmountValue(0.5L);
  EXPECT_EQ(Text(Frame->AmountToTransferLabel), "0.5 BTC");
  EXPECT_TRUE(Frame->AmountErrorLabel->isHidden());
}

TEST_F(TransferFrameTest, TheKeyboardSpacerGrowsToTheKeyboardAndBackAfterItsDelay) {
  Frame->DoVirtualKeyboard(true, QRect(0, 300, 346, 250));
  Advance(TWalletsTransfer::kKeyboardDelay / 2);
  EXPECT_LT(Frame->KeyboardLayout->height(), 10);
  Advance(0.2);
  EXPECT_EQ(Frame->KeyboardLayout->height(), 250);
  Frame->DoVirtualKeyboard(false, QRect());
  Advance(0.2);
  EXPECT_EQ(Frame->KeyboardLayout->height(), TWalletsTransfer::kKeyboardRest);
}

TEST_F(TransferFrameTest, TheQuestionFormatsTheAmountWithTheTokenFormatterForEveryTicker) {
  TConfirmTransferFrame confirm(&Form);
  struct TCase {
    const char* Symbol;
    const char* Receiver;
    long double Amount;
    const char* Formatted;
  };
  const TCase cases[] = {{"QVX", "42", 1.5L, "1.5"},
                         {"BTC", "ZT7Q2M9XK4R8VB3N6PW5HC1JD0FGLSAE", 0.123456789L, "0.12345679"},
                         {"JXT", "%s 7", 0, "0"}};
  for (const TCase& c : cases) {
    confirm.StartConfirm(&Form, c.Symbol, c.Receiver, c.Amount);
    // The address may break anywhere (zero-width spaces between its characters).
    EXPECT_EQ(confirm.QuestionText->text().remove(QChar(0x200B)).toStdString(),
              FormatUIText(TUIText::ConfirmTransferQuestion, {c.Formatted, c.Symbol, c.Receiver}));
  }
  EXPECT_EQ(GetUIText(TUIText::ConfirmTransferQuestion),
            "Please confirm your transfer of %s %s to address %s");
  EXPECT_EQ(confirm.ConfirmLabel->text().toStdString(), GetUIText(TUIText::ButtonConfirm));
  EXPECT_EQ(confirm.ReturnBackLabel->text().toStdString(), GetUIText(TUIText::Back));
  confirm.StartConfirm(nullptr, "QVX", "1", 1);
  EXPECT_EQ(confirm.parentWidget(), &Form);
}

// The question draws the receiving address as its characters: an "x"
// between digits stays a letter ("0x52..." is an address, not a product).
TEST_F(TransferFrameTest, TheQuestionDrawsAnAddressAsItsCharacters) {
  TConfirmTransferFrame confirm(&Form);
  confirm.StartConfirm(&Form, "USDT", "0x529084", 1);
  QFont font = confirm.QuestionText->font();
  // The screens' type, whose contextual forms would do it.
  font.setFamilies({"Inter"});
  font.setKerning(false);
  const auto draw = [&font](const QStringList& pieces) {
    QImage image(200, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    qreal x = 4;
    for (const QString& piece : pieces) {
      painter.drawText(QPointF(x, 40), piece);
      x += QFontMetricsF(font).horizontalAdvance(piece);
    }
    return image;
  };
  // As the question shows it: free to break after any character.
  EXPECT_EQ(draw({BreakAnywhere("0x5")}), draw({"0", "x", "5"}));
}

}  // namespace
