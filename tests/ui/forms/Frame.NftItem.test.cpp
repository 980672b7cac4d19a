/*
 * Checks the NFT tiles and the market state frames inside them, from the data they are given to
 * the calls their buttons make. SetData decides which frames, captions and buttons show; a press
 * on a state button then sends a change to the test core, which notes it in Journal and keeps its
 * ending in OpenReports. The tests end those reports by hand, so they can look at a button while
 * its change is still out. Both lists are shared by the frames of a test, hence the clearing
 * before a press is counted.
 */
#include "Frame.NftItem.h"

#include <QVBoxLayout>
#include <memory>

#include "Frame.NftCreatedItem.h"
#include "Frame.NftDontHave.h"
#include "Frame.NftMarketItem.h"
#include "Frame.NftOwnedItem.h"
#include "Lib.UIText.h"
#include "NftScreensTestSupport.h"
#include "UI.Helpers.h"

namespace {

// 2147483651, just beyond a signed 32-bit number: an ID narrowed on its way to a frame or a core
// call would come out different.
constexpr int64_t kTileItemID = (int64_t{1} << 31) + 3;

class NftTilesTest : public NftScreensTest {
 protected:
  void SetUp() override {
    NftScreensTest::SetUp();
    Window.resize(346, 614);
    Window.show();
  }
  // The tile has two owners, the window as its parent and the returned pointer. The pointer must
  // go first, as it does when it is a local of the test: the tile then leaves the window's
  // children and is not deleted twice.
  template <class TTile>
  std::unique_ptr<TTile> Make() {
    auto tile = std::make_unique<TTile>(&Window);
    tile->resize(306, tile->height());
    tile->show();
    return tile;
  }
  // Ends the reports of the changes still out, each with `refusal`.
  void EndReports(const std::string& refusal = "") {
    // The list is emptied before the reports run, so that a change sent from within one of them is
    // added to a fresh list and does not disturb this loop. It stays open for the next call.
    auto reports = std::move(Nft->OpenReports);
    Nft->OpenReports.clear();
    for (auto& ended : reports) ended(refusal);
  }
  QWidget Window;
};

// A fixed-price offer of a single NFT. The market flags and AuctionPeriod are left for each test
// to set, since they decide which frames show.
TNftMarket Entry() {
  TNftMarket entry;
  entry.NftID = 12;
  entry.ItemID = kTileItemID;
  entry.ItemNumber = 3;
  entry.Name = "Sunrise";
  entry.TotalSupply = 1;
  entry.Symbol = "ZBTC";
  entry.MinPrice = 12.5;
  entry.DealerName = "Shop";
  return entry;
}

TEST_F(NftTilesTest, ACollectionShowsItsBadgeAndMarkAndASingleNftNeither) {
  // The copies text is checked even where its bar is hidden: at a supply of 1 the owned tile, with
  // item number 2, holds "2/1". The image name follows NftID, not the item number.
  for (const uint64_t supply : {uint64_t{1}, uint64_t{2}}) {
    SCOPED_TRACE(supply);
    const bool multiple = supply > 1;
    TNftCreated nft;
    nft.NftID = 12;
    nft.CurrentNumber = 1;
    nft.TotalSupply = supply;
    nft.DataFileName = "a.png";
    auto created = Make<TNftCreatedItemFrame>();
    created->SetData(nft);
    TNftItem item;
    item.NftID = 13;
    item.ItemNumber = 2;
    item.TotalSupply = supply;
    item.Properties = multiple ? "Color: red" : "";
    auto owned = Make<TNftOwnedItemFrame>();
    owned->SetData(item);
    const struct {
      TNftItemFrame* Tile;
      std::string Copies, ImageName;
      bool Properties;
    } tiles[] = {
        {created.get(), GetUIText(TUIText::Copies) + " 1/" + std::to_string(supply), "$NFT_12", false},
        {owned.get(), GetUIText(TUIText::CopyNoun) + " 2/" + std::to_string(supply), "$NFT_13", multiple}};
    for (const auto& t : tiles) {
      EXPECT_EQ(t.Tile->Panel2->isVisibleTo(t.Tile), multiple);
      EXPECT_EQ(t.Tile->BarFrame->isVisibleTo(t.Tile), multiple);
      EXPECT_TRUE(t.Tile->Panel1->isVisibleTo(t.Tile));
      EXPECT_EQ(t.Tile->BarFrame->CopiesLabel->text().toStdString(), t.Copies);
      // A collection's preview gives up 30 at the bottom, where a single NFT's has no margin.
      EXPECT_EQ(ControlMargins(t.Tile->PreviewFrame->FileLayout).bottom(), multiple ? 30 : 0);
      EXPECT_EQ(t.Tile->PropertiesLabel->isVisibleTo(t.Tile), t.Properties);
      EXPECT_EQ(t.Tile->FImageName, t.ImageName);
      EXPECT_EQ(t.Tile->PreviewFrame->ImageName(), t.ImageName);
    }
  }
}

TEST_F(NftTilesTest, TheMarketFlagsShowTheirFramesInTheirOrder) {
  // The values index the kinds array below, so both must keep the same order.
  enum TKind { kConfirm, kRejected, kApproved, kSold, kAvailable };
  // The "all" case fills these by position: a flag inserted or moved here would change what that
  // case means.
  struct TFlags {
    bool Request = false, Rejected = false, Cancelled = false, Approved = false, Sale = false, Sold = false,
         Available = false, Owned = false, Auction = false;
  };
  // The frames stack in a fixed order, and Title and Button describe the last one. A cancelled
  // sale uses the rejected frame. Approved and Sale together give one approved frame, whose button
  // is gone when only Sale is set; a sold frame has its button only if the item is owned. An
  // auction period changes the caption, as from 828 to 802 for an offer.
  const struct {
    const char* Case;
    TFlags Flags;
    std::vector<TKind> Frames;
    int Title;    // of the last frame; 0: none
    bool Button;  // of the last frame
  } cases[] = {
      {"nothing", {}, {}, 0, false},
      {"offer", {.Request = true}, {kConfirm}, 828, true},
      {"auction offer", {.Request = true, .Auction = true}, {kConfirm}, 802, true},
      {"offer rejected", {.Request = true, .Rejected = true}, {kConfirm, kRejected}, 831, true},
      {"auction cancelled", {.Cancelled = true, .Auction = true}, {kRejected}, 805, true},
      {"sale cancelled", {.Cancelled = true}, {kRejected}, 832, true},
      {"rights and sale", {.Approved = true, .Sale = true}, {kApproved}, 830, true},
      {"rights and auction", {.Approved = true, .Sale = true, .Auction = true}, {kApproved}, 797, true},
      {"rights", {.Approved = true}, {kApproved}, 796, true},
      {"sale only", {.Sale = true}, {kApproved}, 830, false},
      {"sold", {.Sold = true}, {kSold}, 808, false},
      {"bought", {.Sold = true, .Owned = true}, {kSold}, 807, true},
      {"available", {.Available = true}, {kAvailable}, 826, true},
      {"all",
       {true, true, false, true, false, true, true},
       {kConfirm, kRejected, kApproved, kSold, kAvailable},
       826,
       true},
  };
  // One tile goes through the cases, so frames shown for an earlier entry must be hidden again by
  // the next SetData.
  auto tile = Make<TNftMarketItemFrame>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TNftMarket entry = Entry();
    entry.IsRequest = c.Flags.Request;
    entry.IsRejected = c.Flags.Rejected;
    entry.IsCancelled = c.Flags.Cancelled;
    entry.IsApproved = c.Flags.Approved;
    entry.IsSale = c.Flags.Sale;
    entry.IsSold = c.Flags.Sold;
    entry.IsAvailabe = c.Flags.Available;
    entry.IsOwned = c.Flags.Owned;
    if (c.Flags.Auction) entry.AuctionPeriod = "P30D";
    tile->SetData(entry);
    // Read anew after each SetData, because a frame's pointer can still be null; the visibility
    // check below skips those.
    const TNftMarketStateFrame* kinds[] = {tile->FConfirmFrame, tile->FRejectedFrame, tile->FApprovedFrame,
                                           tile->FSoldFrame, tile->FAvailableFrame};
    std::vector<TNftMarketStateFrame*> expected;
    for (TKind kind : c.Frames) expected.push_back(const_cast<TNftMarketStateFrame*>(kinds[kind]));
    const std::vector<TNftMarketStateFrame*> shown = tile->StateFrames();
    EXPECT_EQ(shown, expected);
    for (const TNftMarketStateFrame* frame : kinds) {
      if (frame != nullptr) {
        EXPECT_EQ(frame->isVisibleTo(tile.get()),
                  std::find(shown.begin(), shown.end(), frame) != shown.end());
      }
    }
    // back() needs at least one frame, so the case without flags ends here.
    if (shown.empty()) continue;
    EXPECT_EQ(shown.back()->Label1->text().toStdString(), GetUIText(c.Title));
    EXPECT_EQ(shown.back()->Layout3->isVisibleTo(shown.back()), c.Button);
    EXPECT_EQ(shown.back()->FNft.ItemID, kTileItemID);
  }
  // The tile is as tall as what it shows.
  EXPECT_GT(tile->height(), tile->ButtonLayout->geometry().bottom());
}

// The market states stand in the tile's one column: their captions and
// buttons start where its name and its Open button do.
TEST_F(NftTilesTest, TheMarketStatesLineUpWithTheTilesName) {
  auto tile = Make<TNftMarketItemFrame>();
  TNftMarket entry = Entry();
  entry.IsRequest = entry.IsAvailabe = true;
  tile->SetData(entry);
  QCoreApplication::processEvents();
  // Positions are mapped to the tile, since x() alone is relative to each control's own parent and
  // could not be compared.
  const int column = tile->lbNftName->mapTo(tile.get(), QPoint(0, 0)).x();
  EXPECT_EQ(tile->RectButtonOpen->mapTo(tile.get(), QPoint(0, 0)).x(), column);
  // The Open button spans the column as the state buttons do (20 short of
  // it on a desktop), in the pale fill of a second action.
  const int right = tile->lbNftName->mapTo(tile.get(), QPoint(tile->lbNftName->width(), 0)).x() -
                    (UI->IsDesktop() ? 20 : 0);
  EXPECT_EQ(tile->RectButtonOpen->mapTo(tile.get(), QPoint(tile->RectButtonOpen->width(), 0)).x(), right);
  EXPECT_EQ(tile->RectButtonOpen->FillColor, kSecondaryFill);
  for (const TNftMarketStateFrame* state : tile->StateFrames())
    EXPECT_EQ(state->Label1->mapTo(tile.get(), QPoint(0, 0)).x(), column)
        << state->Label1->text().toStdString();
}

TEST_F(NftTilesTest, TheAuctionShowsItsPeriodAndStartPriceAndAFixedSaleItsPrice) {
  TNftMarketApprovedFrame frame(&Window);
  TNftMarket entry = Entry();
  entry.IsApproved = true;
  frame.SetData(entry);
  EXPECT_EQ(frame.Label5->text().toStdString(), GetUIText(TUIText::Price));
  EXPECT_EQ(frame.Label6->text().toStdString(), "12.5 ZBTC");
  EXPECT_EQ(frame.Label4->text().toStdString(), "Shop");
  EXPECT_FALSE(frame.Label7->isVisibleTo(&frame));
  EXPECT_EQ(frame.lbButtonShare->text().toStdString(), GetUIText(TUIText::CancelSale));
  // A period is what makes the same entry an auction: "P30D" is shown as 30 days, and the price
  // becomes the start price.
  entry.AuctionPeriod = "P30D";
  frame.SetData(entry);
  EXPECT_EQ(frame.Label5->text().toStdString(), GetUIText(TUIText::StartPrice));
  EXPECT_TRUE(frame.Label7->isVisibleTo(&frame));
  EXPECT_EQ(frame.Label8->text().toStdString(), "30 days");
  EXPECT_EQ(frame.lbButtonShare->text().toStdString(), GetUIText(TUIText::CancelAuction));
}

TEST_F(NftTilesTest, TheOfferHighlightsExactlyTheFormattedPrice) {
  TNftMarketConfirmFrame frame(&Window);
  TNftMarket entry = Entry();
  // The dealer's name repeats the price, so the sentence holds "12.5 ZBTC" twice, at 4 and at 17.
  // Exactly one range may be marked.
  entry.DealerName = "12.5 ZBTC Shop";
  frame.SetData(entry);
  const QString text = frame.Label2->Text();
  EXPECT_EQ(text.toStdString(), "for 12.5 ZBTC on 12.5 ZBTC Shop");
  ASSERT_EQ(frame.Label2->Attributes().size(), 1);
  const QTextLayout::FormatRange& range = frame.Label2->Attributes()[0];
  EXPECT_EQ(range.start, frame.TextRange.Start);
  EXPECT_EQ(range.length, frame.TextRange.Length);
  EXPECT_EQ(text.mid(range.start, range.length).toStdString(), "12.5 ZBTC");
  EXPECT_EQ(range.format.foreground().color(), ArgbColor(kHeadline));
  // A new entry moves the highlight with it.
  entry.MinPrice = 7;
  frame.SetData(entry);
  // Still one range: the new one replaces the old instead of joining it. Its length shrinks from 9
  // to 6 with the price "7 ZBTC".
  ASSERT_EQ(frame.Label2->Attributes().size(), 1);
  EXPECT_EQ(frame.Label2->Text()
                .mid(frame.Label2->Attributes()[0].start, frame.Label2->Attributes()[0].length)
                .toStdString(),
            "7 ZBTC");
}

TEST_F(NftTilesTest, TheStateButtonsChangeTheConditionOfTheItemAsItself) {
  TNftMarket entry = Entry();
  TNftMarketConfirmFrame confirm(&Window);
  TNftMarketRejectedFrame rejected(&Window);
  TNftMarketApprovedFrame approved(&Window);
  TNftMarketSoldFrame sold(&Window);
  TNftMarketAvailableFrame available(&Window);
  // The same RectButtonShare means something else in each frame: it rejects an offer or an
  // approved sale, puts a rejected item up again with 1, and takes a sold or available one off
  // with 0.
  const struct {
    TNftMarketStateFrame* Frame;
    TClickRectangle* Button;
    std::string Call;
  } cases[] = {
      {&confirm, confirm.RectButtonSendNft, "NftApprove 2147483651"},
      {&confirm, confirm.RectButtonShare, "NftReject 2147483651"},
      {&rejected, rejected.RectButtonShare, "NftSetAvailable 2147483651 1"},
      {&approved, approved.RectButtonShare, "NftReject 2147483651"},
      {&sold, sold.RectButtonShare, "NftSetAvailable 2147483651 0"},
      {&available, available.RectButtonShare, "NftSetAvailable 2147483651 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Call);
    c.Frame->SetData(entry);
    // Cleared after SetData, so the comparison covers just what the click sends.
    Nft->Journal.clear();
    c.Button->Click();
    EXPECT_EQ(Nft->Journal, std::vector<std::string>{c.Call});
    // The confirm frame is pressed in two cases running, and a change still out would keep its
    // buttons busy.
    EndReports();
  }
  // A refused change leaves the frame as it was.
  Nft->RaiseOn["NftApprove"] = [] { Require(false, "wrong condition"); };
  confirm.RectButtonSendNft->Click();
  EXPECT_EQ(confirm.FNft.ItemID, kTileItemID);
  EXPECT_EQ(confirm.Label1->text().toStdString(), GetUIText(TUIText::ConfirmationOfSale));
}

// A state button is busy from its press until the change it sent has ended:
// a second press sends nothing; then the line under the buttons says how it
// ended, and the button sends again.
TEST_F(NftTilesTest, AStateButtonIsBusyUntilItsChangeEndsAndThenSaysHowItEnded) {
  TNftMarketConfirmFrame confirm(&Window);
  TNftMarketRejectedFrame rejected(&Window);
  TNftMarketApprovedFrame approved(&Window);
  TNftMarketSoldFrame sold(&Window);
  TNftMarketAvailableFrame available(&Window);
  TNftMarketStateFrame* frames[] = {&confirm, &rejected, &approved, &sold, &available};
  // Laid out as in a tile: the frame's height follows its status line.
  auto* column = new QVBoxLayout(&Window);
  for (TNftMarketStateFrame* frame : frames) column->addWidget(frame);
  column->addStretch(1);
  // A press where the control is once the frames have been laid out anew.
  const auto press = [column](TClickRectangle* button) {
    // The status line changes a frame's height. Pending layout requests are delivered and the
    // column is laid out at once, as otherwise the click could go to the button's former place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    column->activate();
    ClickThroughWindow(button);
  };
  TNftMarket entry = Entry();
  // Without IsApproved and IsOwned the approved and sold frames would hide the buttons that are
  // pressed here.
  entry.IsApproved = entry.IsOwned = true;
  const std::string done = GetUIText(TUIText::RequestDone);
  const struct {
    TNftMarketStateFrame* Frame;
    TClickRectangle* Button;
    std::string Refusal, Shown;
  } cases[] = {
      {&confirm, confirm.RectButtonSendNft, "", done},
      {&confirm, confirm.RectButtonShare, "condition forbidden", "condition forbidden"},
      {&rejected, rejected.RectButtonShare, "", done},
      {&approved, approved.RectButtonShare, "not owned", "not owned"},
      {&sold, sold.RectButtonShare, "", done},
      {&available, available.RectButtonShare, "", done},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    // Hidden frames take no room in the column, so the frame under test stands alone at its top.
    for (TNftMarketStateFrame* frame : frames) frame->setVisible(frame == c.Frame);
    c.Frame->SetData(entry);
    Nft->Journal.clear();
    press(c.Button);
    EXPECT_EQ(Nft->Journal.size(), 1u);
    EXPECT_FALSE(c.Button->isEnabled());
    EXPECT_EQ(c.Frame->SendingStatus->text().toStdString(), GetUIText(TUIText::RequestSending));
    EXPECT_TRUE(c.Frame->SendingStatus->isVisible());
    // Goes through the window like a user's press, so it is the disabled state that has to stop
    // it.
    press(c.Button);
    EXPECT_EQ(Nft->Journal.size(), 1u) << "sent twice";
    ASSERT_EQ(Nft->OpenReports.size(), 1u);
    // An empty refusal means success and shows the done text; any other is shown word for word.
    EndReports(c.Refusal);
    EXPECT_TRUE(c.Button->isEnabled());
    EXPECT_EQ(c.Frame->SendingStatus->text().toStdString(), c.Shown);
  }
  // A tile that shows another item frees its buttons, and the end of what
  // they sent for the first one is not shown on them.
  press(available.RectButtonShare);
  TNftMarket other = entry;
  other.ItemID = 9;
  available.SetData(other);
  EXPECT_TRUE(available.RectButtonShare->isEnabled());
  EXPECT_FALSE(available.SendingStatus->isVisible());
  press(available.RectButtonShare);
  EXPECT_EQ(Nft->Journal.back(), "NftSetAvailable 9 0");
  // Two changes are out now, the first item's in front and item 9's behind it. Ending the front
  // one must neither free the button nor replace the sending text, because item 9's change has not
  // ended.
  ASSERT_EQ(Nft->OpenReports.size(), 2u);
  Nft->OpenReports.front()("not owned");
  EXPECT_FALSE(available.RectButtonShare->isEnabled());
  EXPECT_EQ(available.SendingStatus->text().toStdString(), GetUIText(TUIText::RequestSending));
}

// Without a market site's address (the core's is empty here) the button says so.
TEST_F(NftTilesTest, TheEmptyCardsButtonSaysNoMarketplaceIsConfigured) {
  TNftDontHaveFrame card(&Window);
  card.resize(306, card.height());
  card.show();
  // Drops whatever was noted while the card was built and shown, so that the address request is
  // the press's own.
  Nft->Journal.clear();
  Window.show();
  QCoreApplication::processEvents();
  ClickThroughWindow(card.RectButtonGetCoins);
  EXPECT_EQ(Nft->Journal, std::vector<std::string>{"GetNftMarketAddress"});
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"ShowMessage " + GetUIText(TUIText::NoAddressForLink)});
  // The caption must not push the button beyond the card's content width of a 306 wide tile.
  EXPECT_LE(card.RectButtonGetCoins->width(), card.Layout1->width());
}

}  // namespace
