/*
 * Covers the list of owned contracts and the screen that creates a payment contract, which share a
 * fixture because they meet in one flow. A test puts contracts into Feature->Contracts and then
 * calls DoContractsChange, on which the list rebuilds its rows and the creation screen, if it is
 * the one shown, goes back. Requests to the core are read through CoreCalls and navigation through
 * UI->Calls. The data must be set before the change is announced, or the screens would read the
 * old contracts.
 */
#include "Form.ContractList.h"

#include "FeatureScreensTestSupport.h"
#include "Form.ContractCreate.h"
#include "Form.NodeMode.h"
#include "Frame.AccountItem.h"
#include "SendingButtonTestSupport.h"
#include "UI.Helpers.h"

namespace {

class ContractScreensTest : public FeatureScreensTest {
 protected:
  void SetUp() override {
    FeatureScreensTest::SetUp();
    RegisterContractListScreen();
    RegisterContractCreateScreen();
    RegisterNodeModeScreen();
  }
  static Queries::TContract Contract(int64_t id, const std::string& vendor, const std::string& name) {
    Queries::TContract contract;
    contract.ID = id;
    contract.OwnerID = 2;
    contract.Name = vendor;
    contract.URI = "system://payments/" + name;
    return contract;
  }
  TContractListForm* ShowList() {
    UI->TUICore::ShowContractStart();
    return Shown<TContractListForm>(TScreenSlot::ContractList);
  }
  TContractCreateForm* ShowCreate() {
    UI->TUICore::ShowContractCreate();
    return Shown<TContractCreateForm>(TScreenSlot::ContractCreate);
  }
};

TEST_F(ContractScreensTest, TheListShowsTheOwnedContractsWithASeparatorUnderAllButTheLast) {
  TContractListForm* form = ShowList();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Rows().empty()) << "an account without contracts";
  EXPECT_TRUE(form->RectCreateNftButton->isVisible());
  // At most two words give a letter, so the long vendor name yields AV, and a single word yields
  // one letter.
  const std::map<std::string, std::string> Initials = {
      {"Corner shop", "CS"}, {"Bakery", "B"}, {"A vendor with a rather long name", "AV"}};
  // The lists go from one contract to three and then to none on the same form, so rows left over
  // from an earlier list would show up in the count.
  const struct {
    std::vector<Queries::TContract> Contracts;
  } cases[] = {
      {{Contract(4, "Corner shop", "corner")}},
      {{Contract(4, "Corner shop", "corner"), Contract(9, "Bakery", "bread_1"),
        Contract(12, "A vendor with a rather long name", "a_very_long_system_name_that_wraps_in_its_row")}},
      {{}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Contracts.size());
    Feature->Contracts = c.Contracts;
    UI->DoContractsChange();
    // Lets the layout settle, since the heights and label positions below are measured on the
    // finished rows.
    QCoreApplication::processEvents();
    const std::vector<TContractItemFrame*> rows = form->Rows();
    ASSERT_EQ(rows.size(), c.Contracts.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->Contract.ID, c.Contracts[i].ID);
      EXPECT_EQ(rows[i]->lblTitleAsset->text().toStdString(), c.Contracts[i].Name);
      // The label holds break marks that the URI itself lacks, so they are taken out before
      // comparing.
      EXPECT_EQ(rows[i]->Label1->text().remove(kBreakAnywhere).toStdString(), c.Contracts[i].URI);
      // With three rows the line shows under rows 0 and 1 but not under 2. isVisibleTo asks about
      // the line relative to its row, whether or not the row itself is on screen.
      EXPECT_EQ(rows[i]->Line->isVisibleTo(rows[i]), i + 1 < rows.size()) << i;
      EXPECT_GE(rows[i]->height(), rows[i]->Label1->geometry().bottom()) << "the row holds its URI";
      // The vendor's own emblem: its name's colour under its initials.
      EXPECT_EQ(rows[i]->imgSymbol->StyleLookup, AccountEmblemStyle(c.Contracts[i].Name));
      EXPECT_EQ(rows[i]->lblInitials->text().toStdString(), Initials.at(c.Contracts[i].Name));
      // The URI wraps between its parts, never inside a word.
      const QString uri = rows[i]->Label1->text();
      // indexOf returns -1 once no mark is left, which ends the loop. The test for at > 0 comes
      // first so that a mark at the very start fails the check instead of reading before the text.
      for (qsizetype at = uri.indexOf(kBreakAnywhere); at >= 0; at = uri.indexOf(kBreakAnywhere, at + 1))
        EXPECT_TRUE(at > 0 && (uri[at - 1] == '/' || uri[at - 1] == '_'))
            << uri.toStdString() << " at " << at;
    }
  }
  ClickThroughWindow(form->RectCreateNftButton);
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"ShowContractCreate"});
}

TEST_F(ContractScreensTest, CreateHandsTheTypedNamesToTheCoreAndARefusalKeepsThem) {
  TContractCreateForm* form = ShowCreate();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->VendorEdit->text().isEmpty());
  EXPECT_EQ(form->NameEdit->placeholderText(), UIText(TUIText::EnterUniqueContractName));
  ClickThroughWindow(form->VendorEdit);
  QTest::keyClicks(form->VendorEdit, " My shop ");
  ClickThroughWindow(form->NameEdit);
  // Proves the cut only while kMaxLength stays below the fifty letters typed.
  QTest::keyClicks(form->NameEdit, QString(50, 'a'));
  EXPECT_EQ(form->NameEdit->text().size(), TContractCreateForm::kMaxLength);
  // Replaces the letters with a name whose hyphen the refusal text forbids. The form still passes
  // it on, as judging the name is left to the core.
  form->NameEdit->setText("my-shop");
  const std::string refusal =
      "Invalid contract name: use \"0..9\", \"a..z\" and \"_\" symbols and must length>3";
  // Capturing by reference is enough here because the refusal lives until the end of the test,
  // after the click that raises it.
  Feature->RaiseOn["DoAddPaymentContract"] = [&] { throw std::runtime_error(refusal); };
  TCaughtExceptions caught;
  ClickThroughWindow(form->CreateButton);
  EXPECT_EQ(caught.Messages(), std::vector<std::string>{refusal});
  // The doubled blanks around the shop are one from the journal and one typed, which shows that
  // the vendor is sent untrimmed.
  EXPECT_EQ(CoreCalls("DoAddPaymentContract"),
            std::vector<std::string>{"DoAddPaymentContract  My shop  my-shop "});
  EXPECT_EQ(form->VendorEdit->text(), " My shop ");
  EXPECT_EQ(form->NameEdit->text(), "my-shop");
  EXPECT_TRUE(UI->Calls.empty()) << "the screen stays";
}

TEST_F(ContractScreensTest, CreateIsBusyUntilTheContractsRequestEndsAndThenSaysHowItEnded) {
  TContractCreateForm* form = ShowCreate();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->CreateStatus->isVisible()) << "nothing sent yet";
  form->VendorEdit->setText("My shop");
  form->NameEdit->setText("my_shop");
  ExpectBusyUntilTheRequestEnds(
      *Feature, [form] { ClickThroughWindow(form->CreateButton); }, form->CreateButton, form->CreateStatus,
      "DoAddPaymentContract");
  EXPECT_TRUE(UI->Calls.empty()) << "the screen stays until the chain holds the contract";
}

TEST_F(ContractScreensTest, ANewContractSendsBackOnlyFromTheCreationScreenItself) {
  // The list has to be opened first, because its form is looked up at the end to see that it was
  // updated while covered.
  ShowList();
  TContractCreateForm* form = ShowCreate();
  ASSERT_NE(form, nullptr);
  // Another screen over it: a contract added by anyone changes nothing there.
  UI->TUICore::ShowNodeMode();
  // No Backward may come from this, although the creation form still exists beneath the node mode
  // screen.
  UI->DoContractsChange();
  EXPECT_TRUE(UI->Calls.empty());
  form = ShowCreate();
  Feature->Contracts = {Contract(4, "Corner shop", "corner")};
  UI->DoContractsChange();
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"Backward"});
  // The cast gives null if the slot holds no form or one of another type, so the assertion stands
  // before the rows are read.
  auto* list = dynamic_cast<TContractListForm*>(UI->ScreenForm(TScreenSlot::ContractList));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Rows().size(), 1u);
}

// The keyboard takes the bottom of the window: the spacer makes room for it
// and the field typed in is scrolled above it; hidden, the spacer shrinks back.
TEST_F(ContractScreensTest, TheKeyboardMakesRoomAndTheFieldStaysAboveIt) {
  TContractCreateForm* form = ShowCreate();
  ASSERT_NE(form, nullptr);
  // Showing and hiding the keyboard go in as functions so that the helper picks the moment of
  // each. Hiding passes an empty rectangle, as no bounds are left to keep clear of.
  ExpectKeyboardRoom({[form](const QRectF& bounds) { form->FormVirtualKeyboardShown(true, bounds); },
                      [form] { form->FormVirtualKeyboardShown(false, QRectF()); }, form->KeyboardLayout,
                      form->NameEdit, form->ScrollContent, 380, 400, TContractCreateForm::kKeyboardGap});
}

}  // namespace
