/*
 * Exercises the NFT list form, with its owned, created and market tabs, through the UI object that
 * feeds it. Each test shows the form, pushes records in with the update calls, and then reads back
 * the form's lists, the rows and tiles its scroll views hold, and the recorded traffic. That
 * traffic is kept in two places: core requests such as approvals and picture loads are read
 * through CoreCalls, while toasts, copies and opened screens land in UI->Calls. Tiles are made as
 * rows come into view, so tests pump the event loop after switching tabs or scrolling before they
 * look at them.
 */
#include "Form.NftList.h"

#include <QScrollBar>
#include <QTest>

#include "NftScreensTestSupport.h"
#include "TempFolder.h"
#include "UI.Helpers.h"
#include "UI.Resources.h"

namespace {

// An item ID past 32 bits' sign, acted on as itself.
constexpr int64_t kWideItemID = (int64_t{1} << 31) + 3;

// Derives the IDs from the item ID with fixed offsets, so expectations can be written as literals:
// item 1 gets NFT 101 and picture file 1001, which appear later as "$NFT_101 1001". The number
// matters only where two items have equal times.
TNftItem Owned(int64_t itemID, TDateTime time, uint64_t number = 1) {
  TNftItem item;
  item.NftID = 100 + itemID;
  item.ItemID = itemID;
  item.ItemNumber = number;
  item.Name = "Item " + std::to_string(itemID);
  item.ImageFileID = 1000 + itemID;
  item.DataFileName = "picture.png";
  item.TimeOwned = time;
  item.TotalSupply = 1;
  return item;
}

// Uses the same offsets as Owned. The request flag decides whether the entry counts among the
// confirmations that "Confirm All" sends.
TNftMarket Market(int64_t itemID, TDateTime time, bool request) {
  TNftMarket entry;
  entry.NftID = 100 + itemID;
  entry.ItemID = itemID;
  entry.Name = "Entry " + std::to_string(itemID);
  entry.ImageFileID = 1000 + itemID;
  entry.TimeChange = time;
  entry.TotalSupply = 1;
  entry.IsRequest = request;
  entry.Symbol = "ZBTC";
  entry.MinPrice = 12.5;
  entry.DealerName = "Shop";
  return entry;
}

// Keyed by the NFT's own ID, since a created NFT has no item ID here. Picture files start from
// 2000, apart from those of owned items with small IDs.
TNftCreated Created(int64_t nftID, TDateTime time) {
  TNftCreated nft;
  nft.NftID = nftID;
  nft.Name = "NFT " + std::to_string(nftID);
  nft.ImageFileID = 2000 + nftID;
  nft.TimeCreated = time;
  nft.TotalSupply = 1;
  return nft;
}

// Fixture that registers the list screen on top of the shared NFT setup and gives tests the form
// at a fixed size, plus a look into the rows of a view.
class NftListTest : public NftScreensTest {
 protected:
  void SetUp() override {
    NftScreensTest::SetUp();
    RegisterNftListScreen();
  }
  // Returns null when the slot holds no such form, so callers must assert before using it. The
  // qualified call runs TUICore's own ShowNftList without virtual dispatch. The fixed size makes
  // the number of tiles in view repeatable, and the event pump lets the layout settle before
  // anything is measured.
  TNftListForm* Show() {
    UI->TUICore::ShowNftList();
    auto* form = Shown<TNftListForm>(TScreenSlot::NftList);
    if (form != nullptr) {
      form->resize(346, 614);
      form->show();
      QCoreApplication::processEvents();
    }
    return form;
  }
  // The controls the view holds now, by row.
  static std::vector<QWidget*> Rows(const TScrollRecyclerViewFrame* view) {
    // The result is a snapshot that mixes headers, cards and tiles, and it owns nothing. Take a
    // new one after scrolling or updating, because the view may hold other controls by then.
    std::vector<QWidget*> rows;
    for (int32_t i = 0; i < view->Content->ControlsCount(); ++i)
      rows.push_back(view->Content->Item(i).Control);
    return rows;
  }
};

// The tabs lie over no page, and the card of an empty owned list stands off
// them as far as from the window's sides.
TEST_F(NftListTest, TheNoNftCardStandsOffTheTabsAsFromTheSides) {
  TNftListForm* form = Show();
  ASSERT_NE(form, nullptr);
  const QTabBar* bar = form->TabControl->tabBar();
  // The bar's bottom edge in form coordinates, so that it can be compared with the pages and the
  // card, which have other parents.
  const int tabsEnd = bar->mapTo(form, QPoint(0, bar->height())).y();
  EXPECT_EQ(bar->height(), 45) << "the tabs keep their height";
  for (const QWidget* page : {form->CreatedTab, form->OwnedTab, form->MarketTab})
    EXPECT_GE(page->mapTo(form, QPoint(0, 0)).y(), tabsEnd);
  const QWidget* card = form->FDontHaveFrame;
  ASSERT_TRUE(card->isVisible());
  const QPoint place = card->mapTo(form, QPoint(0, 0));
  // The gap above the card must equal its left margin: with the tabs ending at y 100, a card at x
  // 12 has to start at y 112.
  EXPECT_EQ(place.y() - tabsEnd, place.x());
}

TEST_F(NftListTest, EmptyListsShowTheCardOnOwnedAndNothingElsewhere) {
  TNftListForm* form = Show();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->TabControl->currentWidget(), form->OwnedTab);
  EXPECT_EQ(form->ControlledScrollBox, form->OwnedView->ScrollBox);
  EXPECT_EQ(Rows(form->OwnedView), std::vector<QWidget*>{form->FDontHaveFrame});
  EXPECT_EQ(form->CreatedView->Content->ControlsCount(), 0);
  EXPECT_EQ(form->MarketView->Content->ControlsCount(), 0);
  EXPECT_FALSE(form->ConfirmAllButton->isVisibleTo(form));

  UI->NftOwnedUpdate({Owned(1, 46000)});
  UI->NftCreatedUpdate({Created(2, 46000)});
  UI->NftMarketUpdate({Market(3, 46000, false)});
  const struct {
    TScrollRecyclerViewFrame* View;
    QWidget* Header;
    QWidget* Tab;
  } tabs[] = {{form->OwnedView, form->OwnedLabel, form->OwnedTab},
              {form->CreatedView, form->CreatedLabel, form->CreatedTab},
              {form->MarketView, form->MarketLabel, form->MarketTab}};
  // With one entry per list, each view must hold exactly its header followed by one tile; on the
  // owned tab the empty card has to be gone. The scroll box the form controls must follow the
  // current tab.
  for (const auto& tab : tabs) {
    form->TabControl->setCurrentWidget(tab.Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->ControlledScrollBox, tab.View->ScrollBox);
    const std::vector<QWidget*> rows = Rows(tab.View);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], tab.Header);
    EXPECT_NE(dynamic_cast<TNftItemFrame*>(rows[1]), nullptr);
  }
  // The market tab is current now and has an entry, but that entry is no request, so there is
  // nothing to confirm.
  EXPECT_FALSE(form->ConfirmAllButton->isVisibleTo(form));
}

TEST_F(NftListTest, ConfirmAllApprovesInArrivalOrderAndStopsAtTheFirstRefusal) {
  TNftListForm* form = Show();
  ASSERT_NE(form, nullptr);
  // Arrival order differs from the shown order (newest first).
  UI->NftMarketUpdate({Market(kWideItemID, 46000, true), Market(5, 46002, false), Market(7, 46003, true),
                       Market(9, 46001, true)});
  // Entry 5 is left out because it is no request. The others keep the order of the update,
  // although by time the list shows 7, 5, 9 and then the wide ID.
  EXPECT_EQ(form->ConfirmationsAll(), (std::vector<int64_t>{kWideItemID, 7, 9}));
  EXPECT_EQ(form->MarketNfts()[0].ItemID, 7);
  form->TabControl->setCurrentWidget(form->MarketTab);
  QCoreApplication::processEvents();
  ASSERT_TRUE(form->ConfirmAllButton->isVisible());
  form->ConfirmAllButton->Click();
  EXPECT_EQ(CoreCalls("NftApprove"),
            (std::vector<std::string>{"NftApprove 2147483651", "NftApprove 7", "NftApprove 9"}));
  // Ends the first round of approvals. Until then the button is busy and the second press below
  // would send nothing.
  Nft->OpenReports.back()("");

  // Cleared so that the comparison after the second press sees that round alone.
  Nft->Journal.clear();
  // Refuses when the approval count reads 2. The round must stop there, so the approval of 9 does
  // not appear in the journal.
  Nft->RaiseOn["NftApprove"] = [this] {
    if (Nft->CallCount("NftApprove") == 2) Require(false, "wrong condition");
  };
  form->ConfirmAllButton->Click();
  EXPECT_EQ(CoreCalls("NftApprove"), (std::vector<std::string>{"NftApprove 2147483651", "NftApprove 7"}));
  // A refused round leaves requests waiting, so the button has to stay available.
  EXPECT_TRUE(form->ConfirmAllButton->isVisible());
}

// "Confirm All" is busy until the approvals it sent have ended: a second
// press sends nothing. The header has no room for a line: toasts tell it.
TEST_F(NftListTest, ConfirmAllIsBusyUntilItsApprovalsEndAndToastsSayHowThatWent) {
  TNftListForm* form = Show();
  ASSERT_NE(form, nullptr);
  UI->NftMarketUpdate({Market(7, 46003, true), Market(9, 46001, true)});
  form->TabControl->setCurrentWidget(form->MarketTab);
  QCoreApplication::processEvents();
  const std::string sending = "ShowToastMessage " + GetUIText(TUIText::RequestSending);
  const std::string done = "ShowToastMessage " + GetUIText(TUIText::RequestDone);
  // Each case pairs the way the round ends with the toasts it must leave: the "done" toast may
  // follow only when no refusal is reported.
  const struct {
    std::string Refusal;
    std::vector<std::string> Toasts;
  } cases[] = {{"", {sending, done}}, {"condition forbidden", {sending}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Refusal);
    Nft->Journal.clear();
    UI->Calls.clear();
    ClickThroughWindow(form->ConfirmAllButton);
    EXPECT_EQ(CoreCalls("NftApprove"), (std::vector<std::string>{"NftApprove 7", "NftApprove 9"}));
    EXPECT_FALSE(form->ConfirmAllButton->isEnabled());
    // This press comes while the first round is still open, so the count must stay at two.
    ClickThroughWindow(form->ConfirmAllButton);
    EXPECT_EQ(CoreCalls("NftApprove").size(), 2u) << "sent twice";
    // Two approvals went out, yet one report covers them both: the round ends as a whole.
    ASSERT_EQ(Nft->OpenReports.size(), 1u);
    // Moved out and the list emptied before the call, so that the next case again finds exactly
    // one open report.
    auto ended = std::move(Nft->OpenReports.back());
    Nft->OpenReports.clear();
    ended(c.Refusal);
    EXPECT_TRUE(form->ConfirmAllButton->isEnabled());
    EXPECT_EQ(UI->Calls, c.Toasts);
  }
}

TEST_F(NftListTest, ListsSortNewestFirstAndEqualTimesByTheHigherItemNumber) {
  TNftListForm* form = Show();
  ASSERT_NE(form, nullptr);
  // A TDateTime counts days, and a day has 24 * 60 * 60 * 1000 = 86400000 milliseconds.
  const TDateTime milli = 1.0 / 86400000;
  // Item 2 is a quarter of a millisecond later than items 1 and 4, which must count as the same
  // time, so the item numbers decide: 2^63, then 9, then 2. An exact comparison of times would put
  // item 2 before item 4, and a signed comparison of numbers would put item 4 last.
  UI->NftOwnedUpdate({Owned(1, 46000, 2), Owned(2, 46000 + milli / 4, 9), Owned(3, 46001, 1),
                      Owned(4, 46000, uint64_t{1} << 63)});
  std::vector<int64_t> order;
  for (const TNftItem& item : form->OwnedNfts()) order.push_back(item.ItemID);
  EXPECT_EQ(order, (std::vector<int64_t>{3, 4, 2, 1}));
  UI->NftCreatedUpdate({Created(1, 46000), Created(2, 46005), Created(3, 46001)});
  order.clear();
  for (const TNftCreated& nft : form->CreatedNfts()) order.push_back(nft.NftID);
  EXPECT_EQ(order, (std::vector<int64_t>{2, 3, 1}));
}

TEST_F(NftListTest, EachPictureFileIsAskedForOnceUnderTheNameThatAskedFirst) {
  TNftListForm* form = Show();
  ASSERT_NE(form, nullptr);
  TNftItem first = Owned(1, 46002);
  TNftItem second = Owned(2, 46001);
  // Both items now point to file 1001. The request goes out under "$NFT_101", the name of the
  // newer item, and none may follow under "$NFT_102".
  second.ImageFileID = first.ImageFileID;
  QScrollBar* bar = form->OwnedView->ScrollBox->verticalScrollBar();
  // The second round repeats the same update and the whole scroll, which must add no request to
  // those of the first.
  for (int round = 0; round < 2; ++round) {
    UI->NftOwnedUpdate({first, second, Owned(3, 46000)});
    for (int step = 0; step <= 10; ++step) {
      bar->setValue(bar->maximum() * step / 10);
      QCoreApplication::processEvents();
    }
    bar->setValue(0);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(CoreCalls("LoadSymbolImage"),
            (std::vector<std::string>{"LoadSymbolImage $NFT_101 1001", "LoadSymbolImage $NFT_103 1003"}));
  EXPECT_EQ(form->Files(), (std::map<std::string, int64_t>{{"$NFT_101", 1001}, {"$NFT_103", 1003}}));

  // The picture arrives: the tiles of its name show it, the other keeps its icon.
  QImage picture(30, 30, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  ResourcesForm->CacheSymbolImage("$NFT_101", picture);
  form->UpdateSymbolImage("$NFT_101");
  for (TNftOwnedItemFrame* tile : form->OwnedFrames()) {
    // The form's frames can include hidden ones; only tiles on show are judged.
    if (tile->isHidden()) continue;
    EXPECT_EQ(tile->PreviewFrame->ShowsPicture(), tile->ItemID == 1) << tile->ItemID;
  }
  // Replaces the red picture with a null image, so that it does not stay cached under a name the
  // next test uses too.
  ResourcesForm->CacheSymbolImage("$NFT_101", QImage());
}

// A phone photo (4032 x 3024), which the NFT wizard takes as a cover, is
// shown on the tiles once downloaded.
TEST_F(NftListTest, ALargePhotoIsShownOnItsTiles) {
  TNftListForm* form = Show();
  ASSERT_NE(form, nullptr);
  UI->NftOwnedUpdate({Owned(1, 46002)});
  QCoreApplication::processEvents();
  ASSERT_EQ(CoreCalls("LoadSymbolImage"), std::vector<std::string>{"LoadSymbolImage $NFT_101 1001"});
  const TTempFolder folder("zt_nft_list");
  const std::string path = folder / "photo.png";
  QImage photo(4032, 3024, QImage::Format_RGB32);
  photo.fill(Qt::darkCyan);
  ASSERT_TRUE(photo.save(QString::fromStdString(path)));
  UI->TUICore::DoEndDownloadSymbolImage("$NFT_101", path);
  // Polled rather than checked once, as the picture need not be on the tile when the download call
  // returns. qWaitFor keeps events running and stops as soon as this is true, or after 30 seconds.
  const auto shown = [&] {
    for (TNftOwnedItemFrame* tile : form->OwnedFrames())
      if (!tile->isHidden() && tile->ItemID == 1 && tile->PreviewFrame->ShowsPicture()) return true;
    return false;
  };
  EXPECT_TRUE(QTest::qWaitFor(shown, 30000));
  UI->TUICore::DoEndDownloadSymbolImage("$NFT_101", "");
}

TEST_F(NftListTest, ScrollingAThousandEntriesKeepsThePoolAtTheTilesInView) {
  TNftListForm* form = Show();
  ASSERT_NE(form, nullptr);
  TNftItems items;
  // Each item is a day older than the one before, so the sorted list keeps the order 1 to 1000.
  for (int64_t i = 0; i < 1000; ++i) items.push_back(Owned(i + 1, 46000 - i));
  UI->NftOwnedUpdate(items);
  QScrollBar* bar = form->OwnedView->ScrollBox->verticalScrollBar();
  size_t mostInView = 0;
  // Goes down the list and back up. With a range of at least 100000, one step moves 1666 pixels or
  // more, beyond the form's height of 614, so the tiles in view are exchanged at each step.
  for (int pass = 0; pass < 2; ++pass) {
    for (int step = 0; step <= 60; ++step) {
      bar->setValue(pass == 0 ? bar->maximum() * step / 60 : bar->maximum() * (60 - step) / 60);
      QCoreApplication::processEvents();
      size_t inView = 0;
      for (QWidget* row : Rows(form->OwnedView))
        inView += dynamic_cast<TNftItemFrame*>(row) != nullptr ? 1 : 0;
      mostInView = std::max(mostInView, inView);
    }
  }
  // Proves that the range spans the whole list, about 100 pixels or more per entry, and not just
  // the tiles that exist.
  EXPECT_GE(bar->maximum(), 100000);
  EXPECT_GE(mostInView, 1u);
  // The tiles in view at once plus those entering while others leave.
  EXPECT_LE(form->OwnedFrames().size(), mostInView + 2);
  // At most one request per entry, even though the list was passed twice.
  EXPECT_LE(CoreCalls("LoadSymbolImage").size(), 1000u);
}

// Tab goes through the tiles in reading order, each tile's picture and its
// "Open NFT"; Enter opens the tile.
TEST_F(NftListTest, TabReachesEveryTileInReadingOrderAndEnterOpensIt) {
  TNftListForm* form = Show();
  ASSERT_NE(form, nullptr);
  UI->NftOwnedUpdate({Owned(1, 46005), Owned(2, 46004), Owned(3, 46003), Owned(4, 46002), Owned(5, 46001)});
  QCoreApplication::processEvents();
  // The tiles are made as they scroll into view: each stop is known by its
  // tile's item and whether it is the picture or "Open NFT".
  std::vector<std::string> reached;
  // Ten stops are expected, two for each of five tiles. The limit of 40 presses leaves room for
  // controls outside the tiles and ends the loop if focus never gets there.
  for (int i = 0; i < 40 && reached.size() < 10; ++i) {
    ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(form, Qt::Key_Tab));
    QCoreApplication::processEvents();
    QWidget* focused = form->focusWidget();
    // Climbs from the focused control to the tile around it. Focus outside the tiles reaches the
    // top of the chain and records nothing.
    for (QWidget* w = focused; w != nullptr; w = w->parentWidget()) {
      auto* tile = dynamic_cast<TNftOwnedItemFrame*>(w);
      if (tile == nullptr) continue;
      const std::string stop =
          std::to_string(tile->ItemID) + (focused == tile->RectButtonOpen ? " open" : " picture");
      if (reached.empty() || reached.back() != stop) reached.push_back(stop);
      break;
    }
  }
  EXPECT_EQ(reached, (std::vector<std::string>{"1 picture", "1 open", "2 picture", "2 open", "3 picture",
                                               "3 open", "4 picture", "4 open", "5 picture", "5 open"}));
  // The loop stopped at the tenth stop, so focus rests on "Open NFT" of item 5, which is the one
  // Enter must open.
  UI->Calls.clear();
  ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(form, Qt::Key_Return));
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"ShowNftItem 5"});
}

TEST_F(NftListTest, OpeningATileAsksForItsRecordByItsFullID) {
  TNftListForm* form = Show();
  ASSERT_NE(form, nullptr);
  // The three lists get 2147483651, 2147483652 and 2147483653, so each call below can be traced to
  // its tile. Cut to 32 signed bits, the first would turn into -2147483645.
  UI->NftOwnedUpdate({Owned(kWideItemID, 46000)});
  UI->NftCreatedUpdate({Created(kWideItemID + 1, 46000)});
  UI->NftMarketUpdate({Market(kWideItemID + 2, 46000, true)});
  auto* owned = form->OwnedFrames().at(0);
  owned->RectButtonOpen->Click();
  form->TabControl->setCurrentWidget(form->CreatedTab);
  QCoreApplication::processEvents();
  form->CreatedFrames().at(0)->PreviewLayout->Click();
  form->TabControl->setCurrentWidget(form->MarketTab);
  QCoreApplication::processEvents();
  TNftMarketItemFrame* market = form->MarketFrames().at(0);
  market->RectButtonOpen->Click();
  // A market tile has this frame when its entry is a request; the presses below depend on it.
  ASSERT_NE(market->FConfirmFrame, nullptr);
  // Between them the two presses must give one NftApprove and one NftReject, both with the market
  // entry's full ID.
  market->FConfirmFrame->RectButtonSendNft->Click();
  market->FConfirmFrame->RectButtonShare->Click();
  EXPECT_EQ(CoreCalls("GetNftItem"),
            (std::vector<std::string>{"GetNftItem 2147483651", "GetNftItem 2147483653"}));
  EXPECT_EQ(CoreCalls("GetNftCreated"), std::vector<std::string>{"GetNftCreated 2147483652"});
  EXPECT_EQ(CoreCalls("NftApprove"), std::vector<std::string>{"NftApprove 2147483653"});
  EXPECT_EQ(CoreCalls("NftReject"), std::vector<std::string>{"NftReject 2147483653"});
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowNftItem 2147483651", "ShowNftCreated 2147483652",
                                                 "ShowNftItem 2147483653"}));
}

TEST_F(NftListTest, TheAddressIsShortenedInTheMiddleAndCopiedWhole) {
  TNftListForm* form = Show();
  ASSERT_NE(form, nullptr);
  // 83 characters with distinct ends, so the label can be checked for keeping both ends while the
  // copy must carry the full string.
  const std::string address = "ZT" + std::string(80, 'x') + "Q";
  UI->DoSetAccountAddress(address);
  const QString shown = form->AddressLabel->text();
  EXPECT_TRUE(shown.startsWith("ZT")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("Q")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("...")) << shown.toStdString();
  form->CopyButton->Click();
  form->CreateButton->Click();
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"Copy " + address, "ShowNftCreateType"}));
}

TEST_F(NftListTest, UpdatesOfOneNftReachOnlyItsTiles) {
  TNftListForm* form = Show();
  ASSERT_NE(form, nullptr);
  TNftItem item = Owned(1, 46000);
  item.IsUploading = true;
  UI->NftOwnedUpdate({item});
  TNftOwnedItemFrame* tile = form->OwnedFrames().at(0);
  EXPECT_TRUE(tile->UploadingRectangle->isVisibleTo(tile));
  // Uploads are matched by NFT ID, which is 101 for this item; 999 fits no record and must change
  // neither the tile nor the list.
  UI->NftUploaded(999);
  EXPECT_TRUE(tile->UploadingRectangle->isVisibleTo(tile));
  EXPECT_TRUE(form->OwnedNfts()[0].IsUploading);
  UI->NftUploaded(item.NftID);
  EXPECT_FALSE(tile->UploadingRectangle->isVisibleTo(tile));
  EXPECT_FALSE(form->OwnedNfts()[0].IsUploading);

  UI->NftCreatedUpdate({Created(5, 46000)});
  form->TabControl->setCurrentWidget(form->CreatedTab);
  QCoreApplication::processEvents();
  TNftCreated renamed = Created(6, 46000);
  renamed.Name = "Other";
  // NFT 6 is not in the list, so the update must leave NFT 5 alone. Sent again under ID 5, it has
  // to reach both the stored record and the tile's label.
  UI->UpdateNftCreated(renamed);
  EXPECT_EQ(form->CreatedNfts()[0].Name, "NFT 5");
  renamed.NftID = 5;
  UI->UpdateNftCreated(renamed);
  EXPECT_EQ(form->CreatedNfts()[0].Name, "Other");
  EXPECT_EQ(form->CreatedFrames().at(0)->lbNftName->text().toStdString(), "Other");

  // Downloads reach the tile whose picture file it is.
  UI->DoProcessDownloadFile(tile->FPreviewFileID + 1, 100, 50);
  // The created tab is current, so the owned tile is off screen and isVisible() would be false in
  // any case. isVisibleTo(tile) asks only about the circle's state within its tile.
  EXPECT_FALSE(tile->PreviewFrame->Circle->isVisibleTo(tile));
  UI->DoProcessDownloadFile(tile->FPreviewFileID, 100, 50);
  EXPECT_TRUE(tile->PreviewFrame->Circle->isVisibleTo(tile));
  Queries::TFileItem file;
  file.FileID = tile->FPreviewFileID;
  UI->DoEndDownloadFile(file);
  EXPECT_FALSE(tile->PreviewFrame->Circle->isVisibleTo(tile));
}

}  // namespace
