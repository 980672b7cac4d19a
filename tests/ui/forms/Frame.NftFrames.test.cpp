/*
 * Drives the NFT form's smaller frames through real mouse clicks and typed text: the co-author
 * list, the parameter list, the delete question and the open bar. The fixture's window owns the
 * frames that the tests create in it, and Press and Type act on them as a user would. The two
 * lists share a pattern of an add row that hides at three rows and comes back when one is removed.
 * Tests that switch the UI language set English again at their end, because the language is shared
 * state.
 */
#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include "Frame.NftCoautors.h"
#include "Frame.NftDelete.h"
#include "Frame.NftItemOpenBar.h"
#include "Frame.NftValues.h"
#include "Lib.UIText.h"
#include "UI.KitButton.h"
#include "UiTestSupport.h"

namespace {

// Events run before the click so that pending layout has placed the button, and after it so that
// the rows it adds or removes are laid out before the caller looks. The ASSERT leaves Press alone:
// the calling test goes on after a failed press.
void Press(QWidget* button) {
  QCoreApplication::processEvents();
  ASSERT_TRUE(button->isVisible());
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  QCoreApplication::processEvents();
}

// Replaces the field's text: the selection is deleted first, because the commit inserts at the
// cursor. An empty text therefore just clears the field.
void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  // Text outside Latin-1 arrives as an input method's commit, as a
  // keyboard of that script sends it.
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QCoreApplication::sendEvent(edit, &commit);
}

class NftFramesTest : public ManualClockTest {
 protected:
  void SetUp() override {
    ManualClockTest::SetUp();
    Window.resize(346, 614);
    Window.show();
  }
  // The window is the parent and deletes the list with the fixture, so tests keep plain pointers
  // and delete nothing.
  template <class TList>
  TList* Make() {
    auto* list = new TList(&Window);
    list->setFixedWidth(326);
    list->show();
    return list;
  }
  QWidget Window;
};

TEST_F(NftFramesTest, CoautorsHoldThreeRowsAndReuseARemovedOneEmptied) {
  auto* list = Make<TNftCoautorsFrame>();
  // The height without rows is the measure for Reset, which has to bring the list back to exactly
  // this.
  const int empty = list->height();
  for (int i = 0; i < 3; ++i) Press(list->AddButton);
  ASSERT_EQ(list->Rows().size(), 3u);
  EXPECT_FALSE(list->AddAgentLayout->isVisible());
  EXPECT_GT(list->height(), empty);
  // The pointer is kept past the removal: the next added row must be this same frame, now last
  // instead of second and without the "2" typed into it.
  TNftCoautorFrame* middle = list->Rows()[1];
  Type(middle->AddressEdit, "2");
  Press(middle->ClearButton);
  EXPECT_EQ(list->Rows().size(), 2u);
  EXPECT_TRUE(list->AddAgentLayout->isVisible());
  Press(list->AddButton);
  ASSERT_EQ(list->Rows().size(), 3u);
  EXPECT_EQ(list->Rows()[2], middle);
  EXPECT_TRUE(middle->AddressEdit->text().isEmpty());
  list->Reset();
  EXPECT_TRUE(list->Rows().empty());
  EXPECT_TRUE(list->AddAgentLayout->isVisible());
  EXPECT_EQ(list->height(), empty);
}

TEST_F(NftFramesTest, CoautorsSkipBlankAddressesAndReadRoyaltiesWithEitherSeparator) {
  auto* list = Make<TNftCoautorsFrame>();
  // The blank first row is dropped even though it has a royalty, so three rows give two co-authors
  // and got[0] comes from the second row. Both "2.5" and "2,5" read as 2.5.
  const struct { QString Address, Royalty; } rows[] = {{"  ", "5"}, {"12", "2.5"}, {"ZT1abc", "2,5"}};
  for (const auto& row : rows) {
    Press(list->AddButton);
    Type(list->Rows().back()->AddressEdit, row.Address);
    Type(list->Rows().back()->RoyaltyEdit, row.Royalty);
  }
  const std::vector<TCoautor> got = list->GetCoautors();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].Address, "12");
  EXPECT_EQ(got[0].Royalty, 2.5L);
  EXPECT_EQ(got[1].Address, "ZT1abc");
  EXPECT_EQ(got[1].Royalty, 2.5L);
  // The last row still holds "ZT1abc", so it stays in the result and back() reads the royalty just
  // typed. An empty field or a lone separator counts as 0.
  const struct {
    QString Royalty;
    long double Expected;
  } royalties[] = {{"0", 0}, {"", 0}, {".", 0}, {"10", 10}};
  for (const auto& c : royalties) {
    SCOPED_TRACE(c.Royalty.toStdString());
    Type(list->Rows().back()->RoyaltyEdit, c.Royalty);
    EXPECT_EQ(list->GetCoautors().back().Royalty, c.Expected);
  }
}

std::vector<std::string> Names(const TNftValuesFrame* list) {
  std::vector<std::string> names;
  for (const TNftValueFrame* row : list->Rows()) names.push_back(row->ParameterLabel->text().toStdString());
  return names;
}

TEST_F(NftFramesTest, EditableParametersAreNumberedAndGiveKeysAndValuesAsJSON) {
  auto* list = Make<TNftValuesFrame>();
  list->SetCanChange(true);
  for (int i = 0; i < 3; ++i) Press(list->AddButton);
  EXPECT_FALSE(list->AddValueLayout->isVisible());
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Parameter #1", "Parameter #2", "Parameter #3"}));
  const struct {
    std::vector<QString> Texts;
    std::string Keys, Values;
  } cases[] = {
      {{"Color", "", "Size"}, R"({"a":"Color","b":"Size"})", R"({"a":"Color","c":"Size"})"},
      {{"red", "", "L"}, R"({"a":"red","b":"L"})", R"({"a":"red","c":"L"})"},
      {{"", "Цвет", " q\"x "},
       R"({"a":"\u0426\u0432\u0435\u0442","b":"q\"x"})",
       R"({"b":"\u0426\u0432\u0435\u0442","c":"q\"x"})"},
      {{"", "", ""}, "{}", "{}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keys);
    for (size_t i = 0; i < 3; ++i) Type(list->Rows()[i]->ParameterEdit, c.Texts[i]);
    EXPECT_EQ(list->GetKeys(), c.Keys);
    EXPECT_EQ(list->GetValues(), c.Values);
  }
  // The rows left after a removal are numbered anew, so no gap stays at #1.
  Press(list->Rows()[0]->ClearButton);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Parameter #1", "Parameter #2"}));
  EXPECT_TRUE(list->AddValueLayout->isVisible());
}

TEST_F(NftFramesTest, FixedParametersTakeTheirNamesFromTheNft) {
  auto* list = Make<TNftValuesFrame>();
  // The names come either as a comma list or as a JSON object. First letters are capitalised, a
  // fourth name is dropped, and no names at all still give one numbered row.
  const struct {
    std::string Keys;
    std::vector<std::string> Names;
  } cases[] = {
      {"", {"Parameter #1"}},
      {"color,size", {"Color", "Size"}},
      {R"({"a":"color","b":"Size"})", {"Color", "Size"}},
      {"a,b,c,d", {"A", "B", "C"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keys);
    list->SetKeys(c.Keys);
    QCoreApplication::processEvents();
    EXPECT_EQ(Names(list), c.Names);
    EXPECT_FALSE(list->AddValueLayout->isVisible());
    for (const TNftValueFrame* row : list->Rows()) {
      EXPECT_FALSE(row->ClearButton->isVisible());
      EXPECT_EQ(row->ParameterEdit->placeholderText().toStdString(), GetUIText(TUIText::EnterParameterValue));
    }
  }
  // Values keep the letter of their row here too: with the first row empty, the second gives "b"
  // and not "a".
  list->SetKeys("color,size");
  Type(list->Rows()[1]->ParameterEdit, "L");
  EXPECT_EQ(list->GetValues(), R"({"b":"L"})");
}

TEST_F(NftFramesTest, TheListsShowTheirRussianTexts) {
  SetUILanguage(kUILanguageRussian);
  auto* coautors = Make<TNftCoautorsFrame>();
  auto* values = Make<TNftValuesFrame>();
  values->SetCanChange(true);
  Press(coautors->AddButton);
  Press(values->AddButton);
  const TNftCoautorFrame* row = coautors->Rows()[0];
  const struct {
    QString Shown;
    int32_t Text;
  } cases[] = {
      {coautors->AddLabel->text(), 872},
      {values->AddLabel->text(), 876},
      {row->AddressLabel->text(), 867},
      {row->AddressEdit->placeholderText(), 869},
      {row->RoyaltyLabel->text(), 868},
      {row->RoyaltyPromptLabel->text(), 748},
      {values->Rows()[0]->ParameterEdit->placeholderText(), 852},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.Shown.toStdString(), GetUIText(c.Text, kUILanguageRussian)) << c.Text;
  EXPECT_EQ(values->Rows()[0]->ParameterLabel->text().toStdString(),
            FormatUIText(TUIText::ParameterNumber, {std::string("#1")}, kUILanguageRussian));
  SetUILanguage(kUILanguageEnglish);
}

TEST_F(NftFramesTest, TheDeleteQuestionReportsTheAnswerAndEndsUnderCancelInEitherLanguage) {
  for (int32_t language : {kUILanguageEnglish, kUILanguageRussian}) {
    SCOPED_TRACE(language);
    SetUILanguage(language);
    auto* card = new TNftDeleteFrame(&Window);
    card->setFixedWidth(306);
    card->show();
    // Declared inside the loop and captured by reference, so the card that holds the callbacks is
    // deleted before this goes out of scope.
    std::vector<std::string> answers;
    card->FOnDeleteClick = [&] { answers.push_back("delete"); };
    card->FOnCancelClick = [&] { answers.push_back("cancel"); };
    Press(card->RectButtonCancel);
    Press(card->RectButtonDelete);
    EXPECT_EQ(answers, (std::vector<std::string>{"cancel", "delete"}));
    EXPECT_EQ(card->RectButtonDelete->FillColor, kDanger) << "the destructive action in the danger colour";
    EXPECT_NE(card->RectButtonCancel->FillColor, kDanger);
    // QRect's bottom() is the last row inside the rectangle, hence the 1; the 20 is the space left
    // under Cancel.
    EXPECT_EQ(card->height(), card->RectButtonCancel->geometry().bottom() + 1 + 20);
    for (const auto& [label, text] : {std::pair{card->lbDeleteText, 759},
                                      {card->lbDeleteText2, 760},
                                      {card->lbButtonDelete, 761},
                                      {card->lbButtonCancel, 282}}) {
      EXPECT_EQ(label->text().toStdString(), GetUIText(text, language));
      // No cut text: a wrapped text has the height its lines need.
      if (label->wordWrap())
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << text;
      else
        EXPECT_LE(label->sizeHint().width(), label->width()) << text;
    }
    delete card;
  }
  SetUILanguage(kUILanguageEnglish);
}

TEST_F(NftFramesTest, TheOpenButtonWaitsWithItsArcAndIgnoresClicksMeanwhile) {
  auto* bar = new TNftItemOpenBarFrame(&Window);
  bar->setFixedWidth(326);
  bar->show();
  bar->CopiesLabel->setText("Copy 2/5");
  int opened = 0;
  bar->FOnOpenClick = [&] { ++opened; };
  QCoreApplication::processEvents();
  // The button and the badge are sized from their texts: 30 wider than the label for the one, 10
  // past the label's right edge for the other.
  EXPECT_EQ(bar->OpenButton->width(), bar->OpenLabel->width() + 30);
  EXPECT_EQ(bar->CopiesRectangle->width(), bar->CopiesLabel->geometry().right() + 1 + 10);
  EXPECT_EQ(bar->OpenLabel->text().toStdString(), GetUIText(TUIText::ButtonOpen));
  EXPECT_FALSE(bar->Circle->isVisible());
  Press(bar->OpenButton);
  EXPECT_EQ(opened, 1);
  bar->ShowOpenWait(true);
  EXPECT_TRUE(bar->Circle->isVisible());
  EXPECT_FALSE(bar->OpenLabel->isVisible());
  EXPECT_EQ(bar->Circle->EndAngle(), TNftItemOpenBarFrame::kLeastSweep);
  // A mouse click and a direct Click() are both tried, since the wait must hold back either way of
  // pressing.
  QTest::mouseClick(bar->OpenButton, Qt::LeftButton, {}, bar->OpenButton->rect().center());
  bar->OpenButton->Click();
  EXPECT_EQ(opened, 1);
  // The sweep is the done share of 360, kept between 10 and 360. 1 of 100 would be 3.6 and shows
  // 10, 1 of 4 gives 90, and 20 of 10 stops at 360. A total of 0 gives the least sweep whatever
  // has been done.
  const struct {
    int64_t Total, Done;
    double Sweep;
  } cases[] = {{100, 1, 10}, {100, 50, 180}, {0, 0, 10}, {0, 5, 10}, {10, 20, 360}, {4, 1, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Done);
    bar->DoProcess(c.Total, c.Done);
    Advance(0.3);
    EXPECT_DOUBLE_EQ(bar->Circle->EndAngle(), c.Sweep);
    EXPECT_TRUE(bar->Waiting());
  }
  // Ending the wait must stop the rotation as well as hide the arc, and let clicks through to the
  // owner again.
  bar->ShowOpenWait(false);
  EXPECT_FALSE(bar->Circle->isVisible());
  EXPECT_FALSE(bar->Circle->Rotating());
  Press(bar->OpenButton);
  EXPECT_EQ(opened, 2);
}

}  // namespace
