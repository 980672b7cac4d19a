#include "Form.Products.h"

#include <QTest>

#include "Lib.UIText.h"
#include "ShellFormsTestSupport.h"

namespace {

class ProductsTest : public ShellFormsTest {
 protected:
  void SetUp() override {
    ShellFormsTest::SetUp();
    RegisterProductsScreen();
    UI->TUICore::ShowProducts();
    Form = Active<TProducts>();
    ASSERT_NE(Form, nullptr);
    QCoreApplication::processEvents();
    TakeCalls();
  }
  // The section titles and rows the list shows, in order.
  std::vector<QWidget*> Shown() const {
    std::vector<QWidget*> shown;
    for (QObject* child : Form->ScrollView->Content->children()) {
      auto* widget = qobject_cast<QWidget*>(child);
      if (widget != nullptr && widget->isVisibleTo(Form->ScrollView->Content)) shown.push_back(widget);
    }
    return shown;
  }
  void Search(const QString& text) {
    Form->SearchEdit->setFocus();
    Form->SearchEdit->selectAll();
    QTest::keyClick(Form->SearchEdit, Qt::Key_Backspace);
    QTest::keyClicks(Form->SearchEdit, text);
    QCoreApplication::processEvents();
  }
  void SeeAll() {
    ClickThroughWindow(Form->lblNewSeeAll);
    QCoreApplication::processEvents();
  }

  TProducts* Form = nullptr;
};

TEST_F(ProductsTest, TheViewAndTheSearchDecideTheRowsAndTheSections) {
  TProducts& f = *Form;
  const struct {
    const char* Case;
    bool SeeAll;
    QString Search;
    std::vector<QWidget*> Shown;
  } cases[] = {
      {"New",
       false,
       "",
       {f.lblNew, f.DexItem, f.lblGames, f.CoinItem, f.DiceItem, f.StorageItem, f.PayItem, f.ContractsItem,
        f.StakingItem, f.TokenItem, f.NftItem}},
      {"All",
       true,
       "",
       {f.lblNew, f.DexItem, f.NodeItem, f.ChatItem, f.lblGames, f.CoinItem, f.DiceItem, f.StorageItem,
        f.PayItem, f.ContractsItem, f.StakingItem, f.TokenItem, f.NftItem}},
      {"chat under New", false, "chat", {}},
      {"chat under All", true, "chat", {f.lblNew, f.ChatItem}},
      {"case is ignored, descriptions count", false, "TOSS A COIN", {f.lblGames, f.CoinItem}},
      {"no match", true, "nothing like this", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // "See all" is under the first section's title, which an empty search shows.
    Search("");
    if (f.FSeeAll != c.SeeAll) SeeAll();
    Search(c.Search);
    EXPECT_EQ(Shown(), c.Shown);
    EXPECT_EQ(f.lblNew->text().toStdString(), GetUIText(c.SeeAll ? TUIText::All : TUIText::ProductsNew));
  }
}

TEST_F(ProductsTest, StakingPromisesARoyalty) {
  EXPECT_EQ(Form->StakingItem->Label1->text().toStdString(), "Stake from 10 QVX and getting royalty");
}

// The two games are told apart: the dice's line is about the dice, and the
// coin's emblem is a coin, not the dice's.
// Tab reaches every row of the list in reading order, after the search
// field, and Enter opens the row it is on.
TEST_F(ProductsTest, TabReachesEveryRowInReadingOrderAndEnterOpensIt) {
  Form->show();
  std::vector<QWidget*> rows;
  for (QWidget* shown : Shown())
    if (dynamic_cast<TProductItemFrame*>(shown) != nullptr) rows.push_back(shown);
  ASSERT_GE(rows.size(), 5u);
  Form->SearchEdit->setFocus();
  // The other stops (See all) lie between them; a few presses more than rows.
  std::vector<QWidget*> reached;
  for (size_t i = 0; i < rows.size() + 5 && reached.size() < rows.size(); ++i) {
    ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(Form, Qt::Key_Tab));
    if (dynamic_cast<TProductItemFrame*>(Form->focusWidget()) != nullptr)
      reached.push_back(Form->focusWidget());
  }
  EXPECT_EQ(reached, rows);
  TakeCalls();
  ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(Form, Qt::Key_Return));
  EXPECT_FALSE(TakeCalls().empty()) << "Enter opens the row's feature";
}

TEST_F(ProductsTest, TheCoinAndTheDiceHaveEachTheirOwnLineAndEmblem) {
  EXPECT_EQ(Form->CoinItem->Label1->text(), UIText(TUIText::TossCoinToIncome));
  EXPECT_EQ(Form->DiceItem->Label1->text(), UIText(TUIText::GuessDieFace));
  const QImage coin(QString(":/artwork/pictures/Resources/%1.svg")
                        .arg(QString::fromStdString(Form->CoinItem->imgSymbol->StyleLookup)));
  const QImage dice(QString(":/artwork/pictures/Resources/%1.svg")
                        .arg(QString::fromStdString(Form->DiceItem->imgSymbol->StyleLookup)));
  ASSERT_FALSE(coin.isNull());
  ASSERT_FALSE(dice.isNull());
  EXPECT_NE(coin, dice);
}

TEST_F(ProductsTest, ASectionsLastRowHasNoLineAndAGapBelow) {
  for (TProductItemFrame* row : {Form->DexItem, Form->NftItem, Form->CoinItem}) {
    const bool last = row != Form->CoinItem;
    EXPECT_EQ(row->Line->isVisibleTo(row), !last);
    EXPECT_EQ(ControlMargins(row).bottom(), last ? 10 : 0);
  }
}

TEST_F(ProductsTest, EachListedRowOpensItsFeature) {
  Form->lblNewSeeAllClick();
  const struct {
    TProductItemFrame* Row;
    const char* Call;
  } cases[] = {
      {Form->DexItem, "UI.ShowDEXStart \"\" true"},
      {Form->NodeItem, "UI.ShowNode"},
      {Form->ChatItem, "ShowChat"},
      {Form->CoinItem, "UI.ShowGameCoin"},
      {Form->DiceItem, "UI.ShowGameDice"},
      {Form->StorageItem, "UI.ShowStorage"},
      {Form->PayItem, "UI.ShowZPayments"},
      {Form->ContractsItem, "UI.ShowContractStart"},
      {Form->StakingItem, "UI.ShowStakingList"},
      {Form->TokenItem, "UI.ShowListICO"},
      {Form->NftItem, "UI.ShowNftStart"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Call);
    ClickThroughWindow(c.Row);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{c.Call}));
  }
  for (TProductItemFrame* detached : {Form->ImportItem, Form->VoteAItem, Form->rEDOItem})
    EXPECT_NE(detached->parentWidget(), Form->ScrollView->Content);
}

TEST_F(ProductsTest, TheMenuButtonOpensQuickAccessAndTheClearButtonEmptiesTheSearch) {
  ClickThroughWindow(Form->NavigationBar->ActionButton);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"UI.ShowQuickAccess"}));
  Search("dice");
  ClickThroughWindow(Form->ClearEditButton1);
  EXPECT_TRUE(Form->SearchEdit->text().isEmpty());
  EXPECT_EQ(Shown().size(), 11u);
}

TEST_F(ProductsTest, BackspaceInTheSearchDeletesACharacterAndTheScreenStays) {
  Search("dice");
  QTest::keyClick(Form->SearchEdit, Qt::Key_Backspace);
  QCoreApplication::processEvents();
  EXPECT_EQ(Form->SearchEdit->text().toStdString(), "dic");
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(ProductsTest, BackspaceOrTheBackKeyOutsideAnEditOpensTheMainMenu) {
  const struct {
    const char* Case;
    Qt::Key Key;
  } cases[] = {{"Backspace", Qt::Key_Backspace}, {"Back", Qt::Key_Back}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Form->SearchEdit->clearFocus();
    QTest::keyClick(Form, c.Key);
    QCoreApplication::processEvents();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"UI.ShowMenu"}));
  }
}

TEST_F(ProductsTest, TheViewAndTheSearchStayAcrossShowingsAndNetworks) {
  Form->lblNewSeeAllClick();
  Search("node");
  Form->SetNetwork("testnet");
  UI->TUICore::ShowProducts();
  EXPECT_TRUE(Form->FSeeAll);
  EXPECT_EQ(Shown(), (std::vector<QWidget*>{Form->lblNew, Form->NodeItem}));
}

}  // namespace
