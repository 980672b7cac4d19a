// Under the Russian language every text of the table that the node screens,
// the settings pages, the games, the payment contracts and the voting screen
// show is its Russian entry, and none of them its English one; the uptime
// carries the Russian day letter and the given-up game its Russian message.
#include <set>

#include "FeatureScreensTestSupport.h"
#include "Form.ContractCreate.h"
#include "Form.ContractList.h"
#include "Form.LastActivity.h"
#include "Form.NewNode.h"
#include "Form.NewNodeStatistics.h"
#include "Form.NodeMode.h"
#include "Form.dApps.Coin.h"
#include "Form.dApps.Dice.h"
#include "Form.dApps.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "UI.BuiltScreens.h"
#include "UI.PromptFit.h"

namespace {

using TTexts = std::set<std::string>;

TTexts ShownTexts(const QWidget* root) {
  TTexts texts;
  for (const QLabel* label : root->findChildren<QLabel*>())
    if (label->isVisibleTo(root)) texts.insert(label->text().toStdString());
  return texts;
}

class FeatureScreensRussian : public FeatureScreensTest {
 protected:
  void SetUp() override {
    SetUILanguage(kUILanguageRussian);
    FeatureScreensTest::SetUp();
    RegisterBuiltScreens();
  }
  void TearDown() override {
    FeatureScreensTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
  TTexts Texts(TScreenSlot slot) const { return ShownTexts(UI->ScreenForm(slot)); }
};

TEST_F(FeatureScreensRussian, EveryTableTextShowsItsRussianEntry) {
  UI->TUICore::ShowNode();
  // A day, an hour, a minute and a second of uptime.
  UI->SetUptime(std::chrono::milliseconds(90'061'000), true);
  const TTexts node = Texts(TScreenSlot::NewNode);
  UI->TUICore::ShowNodeStatistics();
  const TTexts statistics = Texts(TScreenSlot::NewNodeStatistics);
  UI->SetUptime(std::chrono::milliseconds(0), false);
  const TTexts offline = Texts(TScreenSlot::NewNodeStatistics);
  UI->TUICore::ShowNodeMode();
  const TTexts mode = Texts(TScreenSlot::NodeMode);
  UI->TUICore::ShowLastActivity();
  const TTexts activity = Texts(TScreenSlot::LastActivity);
  UI->TUICore::ShowdApps();
  const TTexts dApps = Texts(TScreenSlot::dApps);
  UI->TUICore::ShowGameDice();
  const TTexts dice = Texts(TScreenSlot::GameDice);
  UI->TUICore::ShowGameCoin();
  const TTexts coin = Texts(TScreenSlot::GameCoin);
  auto* coinForm = dynamic_cast<TGameCoinForm*>(UI->ScreenForm(TScreenSlot::GameCoin));
  ASSERT_NE(coinForm, nullptr);
  coinForm->WinOrLose->setWin("QVX", 10);
  const TTexts win = ShownTexts(coinForm->WinOrLose->WinLayout);
  coinForm->WinOrLose->setLose("QVX", 10);
  const TTexts lose = ShownTexts(coinForm->WinOrLose->LoseLayout);
  UI->TUICore::ShowContractStart();
  const TTexts list = Texts(TScreenSlot::ContractList);
  UI->TUICore::ShowContractCreate();
  const TTexts create = Texts(TScreenSlot::ContractCreate);

  const struct {
    const char* Where;
    const TTexts& Texts;
    std::vector<int> Numbers;
  } cases[] = {
      {"node", node, {147, 146, 152, 153, 834, 836, 154, 156, 168, 349, 441, 278, 358, 401, 238}},
      {"node statistics", statistics, {168, 180, 181, 182, 146}},
      {"node statistics offline", offline, {158}},
      {"node mode", mode, {8, 109, 116, 124, 125}},
      {"last activity", activity, {8, 99, 116, 132, 133, 101, 102, 103, 131}},
      {"dApps", dApps, {8, 104, 105, 272, 116, 130}},
      {"dice", dice, {512, 381, 497, 598}},
      {"coin", coin, {496, 494, 495, 497, 381, 498}},
      {"coin win", win, {424, 491, 357, 100, 225}},
      {"coin loss", lose, {425, 491, 100, 492, 493}},
      {"contracts", list, {856, 857}},
      {"contract creation", create, {858, 863, 864, 860, 861, 859, 866}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    ExpectRussianEntries(c.Texts, c.Numbers);
  }
  // "1д 1ч 1м 1с": the day letter of the language.
  EXPECT_EQ(node.count(FormatTimeSpan(90'061'000LL * 10'000)), 1u);
  EXPECT_EQ(FormatTimeSpan(90'061'000LL * 10'000).rfind("1" + GetUIText(TUIText::UnitDaysLetter) + " ", 0),
            0u);
  EXPECT_NE(GetUIText(TUIText::UnitDaysLetter), GetUIText(TUIText::UnitDaysLetter, kUILanguageEnglish));
  const std::string placeholder = "Введите уникальное имя контракта";
  auto* createForm = dynamic_cast<TContractCreateForm*>(UI->ScreenForm(TScreenSlot::ContractCreate));
  ASSERT_NE(createForm, nullptr);
  EXPECT_EQ(createForm->NameEdit->placeholderText().toStdString(), placeholder);

  // The given-up bet's message in Russian.
  UI->TUICore::ShowGameDice();
  auto* diceForm = dynamic_cast<TGameDiceForm*>(UI->ScreenForm(TScreenSlot::GameDice));
  ASSERT_NE(diceForm, nullptr);
  diceForm->Stake.Edit->setText("1");
  ClickThroughWindow(diceForm->Rectangle_throw);
  UI->Calls.clear();
  Advance(kGameResultBound + 0.1);
  EXPECT_EQ(UI->Calls,
            std::vector<std::string>{"ShowMessage " + GetUIText(TUIText::NoGameResult, kUILanguageRussian)});
  EXPECT_NE(GetUIText(TUIText::NoGameResult, kUILanguageRussian),
            GetUIText(TUIText::NoGameResult, kUILanguageEnglish));
}

// The vendor's prompt is longer than its field in Russian: it is drawn whole,
// a little smaller, and what is typed comes at the field's own size.
TEST_F(FeatureScreensRussian, TheContractCreationsPromptsShowWholeInTheirFields) {
  UI->TUICore::ShowContractCreate();
  auto* form = Shown<TContractCreateForm>(TScreenSlot::ContractCreate);
  ASSERT_NE(form, nullptr);
  form->resize(346, 614);
  form->show();
  QCoreApplication::processEvents();
  const int ownSize = QFontInfo(form->font()).pixelSize();
  for (QLineEdit* edit : {form->VendorEdit, form->NameEdit}) {
    const QString prompt = edit->placeholderText();
    EXPECT_EQ(QFontMetrics(edit->font()).elidedText(prompt, Qt::ElideRight, EditTextRoom(edit)).toStdString(),
              prompt.toStdString());
    ClickThroughWindow(edit);
    QTest::keyClicks(edit, "shop");
    EXPECT_EQ(QFontInfo(edit->font()).pixelSize(), ownSize);
  }
}

}  // namespace
