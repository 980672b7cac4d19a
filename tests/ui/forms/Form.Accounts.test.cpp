#include "Form.Accounts.h"

#include "AccountFormsTestSupport.h"

namespace {

using Queries::TAccountItem;

std::vector<TAccountItem> Accounts(std::initializer_list<std::pair<const char*, bool>> rows) {
  std::vector<TAccountItem> accounts;
  for (const auto& [name, hidden] : rows) accounts.push_back({0, name, hidden});
  return accounts;
}

class AccountsFormTest : public AccountFormsTest {
 protected:
  void SetUp() override {
    AccountFormsTest::SetUp();
    RegisterAccountsScreen();
    UI->TUICore::ShowSelectAccount();
    Form = Active<TAccountsForm>();
    ASSERT_NE(Form, nullptr);
  }
  std::vector<TAccItemFrame*> VisibleRows() const {
    std::vector<TAccItemFrame*> rows;
    for (TAccItemFrame* row : Form->Rows()) {
      if (row->isVisibleTo(Form->Content)) rows.push_back(row);
    }
    return rows;
  }
  bool ShowsNoAccounts() const {
    return Form->NoAccLayout->isVisibleTo(Form) && !Form->YesAccLayout->isVisibleTo(Form);
  }
  // The bar's buttons clicked, with their cross-fade run to its end.
  void Edit() { ClickBar(Form->NavigationBar->NavigationBar->ActionButton); }
  void Cancel() { ClickBar(Form->NavigationBar->EditNavigationBar->BackButton); }
  void Ready() { ClickBar(Form->NavigationBar->EditNavigationBar->ActionButton); }
  void ClickBar(QWidget* button) {
    ASSERT_NO_FATAL_FAILURE(Tap(button));
    Advance(0.3);
  }

  TAccountsForm* Form = nullptr;
};

TEST_F(AccountsFormTest, WhatTheListShowsOutsideAndInsideEditMode) {
  const struct {
    const char* Case;
    std::vector<TAccountItem> Accounts;
    bool EditMode;
    size_t VisibleRows;  // 0: the no-accounts picture
  } cases[] = {
      // Without accounts there is nothing to edit.
      {"empty", {}, false, 0},
      {"all hidden", Accounts({{"a@b.c", true}, {"d@e.f", true}}), false, 0},
      {"all hidden, editing", Accounts({{"a@b.c", true}, {"d@e.f", true}}), true, 2},
      {"one of three hidden", Accounts({{"a@b.c", false}, {"d@e.f", true}, {"g@h.i", false}}), false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Form->SetAccounts(c.Accounts);
    EXPECT_EQ(Form->NavigationBar->NavigationBar->ActionButton->isVisibleTo(Form), !c.Accounts.empty());
    if (c.EditMode) Edit();
    EXPECT_EQ(VisibleRows().size(), c.VisibleRows);
    EXPECT_EQ(ShowsNoAccounts(), c.VisibleRows == 0);
    for (size_t i = 0; i < c.Accounts.size(); ++i) {
      EXPECT_EQ(Form->Rows()[i]->Checked(), !c.Accounts[i].IsHidden);
      EXPECT_FLOAT_EQ(Form->Rows()[i]->AnimationValue(), c.EditMode ? 1 : 0);
    }
    if (c.EditMode) Cancel();
  }
  EXPECT_TRUE(Core->HiddenAccountsSent.empty());
}

TEST_F(AccountsFormTest, TheVisibleRowsMakeOneRoundedCardWithoutALineUnderTheLast) {
  const struct {
    const char* Case;
    std::vector<TAccountItem> Accounts;
    std::vector<uint8_t> Corners;  // of the visible rows
  } cases[] = {
      {"one row", Accounts({{"a@b.c", false}}), {kAllCorners}},
      {"a hidden last row",
       Accounts({{"a@b.c", false}, {"d@e.f", false}, {"g@h.i", true}}),
       {kCornerTopLeft | kCornerTopRight, kCornerBottomLeft | kCornerBottomRight}},
      {"three rows",
       Accounts({{"a@b.c", false}, {"d@e.f", false}, {"g@h.i", false}}),
       {kCornerTopLeft | kCornerTopRight, 0, kCornerBottomLeft | kCornerBottomRight}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Form->SetAccounts(c.Accounts);
    const std::vector<TAccItemFrame*> rows = VisibleRows();
    ASSERT_EQ(rows.size(), c.Corners.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->MainRectangle->Corners, c.Corners[i]) << i;
      EXPECT_EQ(rows[i]->Line1->isVisibleTo(rows[i]), i + 1 < rows.size()) << i;
    }
    EXPECT_EQ(Form->AccountsRectangle->height(), Form->Content->height() + 40);
  }
}

// The rows are the one card: the room around them shows the page itself,
// not a second card the rows lie in.
TEST_F(AccountsFormTest, TheRoomAroundTheRowsIsThePagesOwn) {
  Form->SetAccounts(Accounts({{"a@b.c", false}, {"d@e.f", false}}));
  Form->resize(346, 614);
  Form->show();
  QCoreApplication::processEvents();
  const QImage picture = Form->grab().toImage();
  const QPoint band = Form->AccountsRectangle->mapTo(Form, QPoint(Form->AccountsRectangle->width() / 2, 8));
  const QPoint page = Form->ExistingAccountsLabel->mapTo(Form, QPoint(0, 0)) - QPoint(8, 0);
  EXPECT_EQ(QColor(picture.pixel(band)).name().toStdString(),
            QColor(picture.pixel(page)).name().toStdString());
}

TEST_F(AccountsFormTest, CancelDropsTheTicksAndReadySendsTheWholeListOnce) {
  Form->SetAccounts(Accounts({{"a@b.c", false}, {"d@e.f", true}, {"g@h.i", false}}));
  Edit();
  Tap(Form->Rows()[0]);
  EXPECT_FALSE(Form->Rows()[0]->Checked());
  Cancel();
  EXPECT_TRUE(Core->HiddenAccountsSent.empty());
  EXPECT_TRUE(Form->Rows()[0]->Checked()) << "rebuilt from the list as it was";
  EXPECT_EQ(VisibleRows().size(), 2u);

  Edit();
  Tap(Form->Rows()[0]);
  Tap(Form->Rows()[1]);
  Ready();
  ASSERT_EQ(Core->HiddenAccountsSent.size(), 1u);
  const std::vector<TAccountItem>& sent = Core->HiddenAccountsSent[0];
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].Email, "a@b.c");
  EXPECT_TRUE(sent[0].IsHidden);
  EXPECT_FALSE(sent[1].IsHidden);
  EXPECT_FALSE(sent[2].IsHidden);
  // The core has not answered yet: a second round without changes sends nothing.
  Edit();
  Ready();
  EXPECT_EQ(Core->HiddenAccountsSent.size(), 1u);
  EXPECT_EQ(Core->CallCount("SetAccount"), 0u);
  EXPECT_TRUE(UI->Calls.empty()) << "a click in edit mode never logs in";
}

TEST_F(AccountsFormTest, ATapOnARowSelectsTheAccountAndOpensTheLogIn) {
  Form->SetAccounts(Accounts({{"a@b.c", false}, {"d@e.f", false}}));
  QCoreApplication::processEvents();
  TAccItemFrame* second = Form->Rows()[1];
  EXPECT_EQ(second->width(), Form->Content->width()) << "rows span the card";
  EXPECT_GT(second->width(), 0);
  Tap(second);
  EXPECT_EQ(Core->Journal, (std::vector<std::string>{"SetAccount d@e.f"}));
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowEnterPassword"}));
}

// However long the list, the buttons lie whole in the window under it,
// and clicks reach them there.
TEST_F(AccountsFormTest, TheButtonsCreateAnAccountOrImportAKey) {
  Form->resize(346, 614);
  Form->SetAccounts(Accounts({{"ann@mail.io", false},
                              {"bob@mail.io", false},
                              {"carol@mail.io", false},
                              {"dan@mail.io", false},
                              {"eve@mail.io", false},
                              {"frank@mail.io", false}}));
  QCoreApplication::processEvents();
  for (QWidget* button :
       {static_cast<QWidget*>(Form->CreateAccRectangle), static_cast<QWidget*>(Form->ImportAccRectangle)}) {
    const QRect place(button->mapTo(Form, QPoint(0, 0)), button->size());
    EXPECT_TRUE(Form->rect().contains(place)) << KitCaption(button).toStdString();
    EXPECT_FALSE(Form->VertScrollBox->isAncestorOf(button)) << KitCaption(button).toStdString();
  }
  Tap(Form->CreateAccRectangle);
  Tap(Form->ImportAccRectangle);
  EXPECT_EQ(Core->Journal, (std::vector<std::string>{"ShowRegistration", "ShowImportPrivateKey"}));
}

}  // namespace
