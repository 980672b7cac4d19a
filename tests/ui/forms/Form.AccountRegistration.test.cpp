#include "Form.AccountRegistration.h"

#include <QTest>
#include <nlohmann/json.hpp>

#include "AccountFormsTestSupport.h"
#include "FitChecks.h"
#include "Lib.UIText.h"
#include "LinkPoint.h"

namespace {

class RegistrationFormTest : public AccountFormsTest {
 protected:
  void SetUp() override {
    AccountFormsTest::SetUp();
    RegisterAccountRegistrationScreen();
    UI->TUICore::ShowRegistration();
    Form = Active<TAccountRegistrationForm>();
    ASSERT_NE(Form, nullptr);
  }
  void Fill(const char* name, const char* password, const char* repeat, bool agree) {
    Type(Form->AccNameEdit, name);
    Type(Form->PasswordEdit, password);
    Type(Form->RepeatPasswordEdit, repeat);
    // Ticked or cleared as a user does, on its square.
    if (Form->IAgreeBox->isChecked() != agree) Tap(Form->IAgreeBox, CheckBoxSquare(Form->IAgreeBox));
    ASSERT_EQ(Form->IAgreeBox->isChecked(), agree);
  }
  // A point of the agreement text that lies over a link.
  std::optional<QPoint> LinkPoint() const {
    const QPoint point = ::LinkPoint(Form->TextFrame->Label1);
    if (point.x() < 0) return std::nullopt;
    return point;
  }
  bool Waiting() const { return Form->CreateAccRectangle->Waiting() || !Form->DataRectangle->isEnabled(); }

  TAccountRegistrationForm* Form = nullptr;
};

TEST_F(RegistrationFormTest, TheCoresChecksRefuseWithoutWaitingAndKeepTheFields) {
  const struct {
    const char* Name;
    const char* Password;
    const char* Repeat;
    int Refusal;  // 0: accepted
  } cases[] = {
      {"a b@c.de", "secret", "secret", 1095},  // a space, before the pattern
      {"a@b", "secret", "secret", 1095},       // no second segment after the at sign
      {"a@bxc", "secret", "secret", 0},        // the dot matches any character
      {"a@b.c", "", "", 545},                  // empty, also with both empty
      {"a@b.c", "", "secret", 545},
      {"a@b.c", "secret ", "secret ", 544},  // a trailing space, though equal
      {"a@b.c", "secret", "Secret", 547},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name + std::string(" / ") + c.Password + " / " + c.Repeat);
    Refusals.clear();
    Form->ShowWait(false);
    Fill(c.Name, c.Password, c.Repeat, true);
    Tap(Form->CreateAccRectangle);
    EXPECT_EQ(Core->Journal.back(),
              std::string("DoRegistration ") + c.Name + " " + c.Password + " " + c.Repeat + " ");
    EXPECT_EQ(Refusals,
              c.Refusal == 0 ? std::vector<std::string>{} : std::vector<std::string>{GetUIText(c.Refusal)});
    EXPECT_EQ(Waiting(), c.Refusal == 0);
    EXPECT_EQ(Form->AccNameEdit->text().toStdString(), c.Name);
    EXPECT_EQ(Form->PasswordEdit->text().toStdString(), c.Password);
  }
}

TEST_F(RegistrationFormTest, WithoutTheAgreementTheScreenAsksForItAndCallsNothing) {
  Fill("a@b.c", "secret", "secret", false);
  Tap(Form->CreateAccRectangle);
  EXPECT_EQ(UI->Calls,
            (std::vector<std::string>{"ShowMessage " + GetUIText(TUIText::ConfirmAgreementContinue)}));
  EXPECT_EQ(Core->CallCount("DoRegistration"), 0u);
  EXPECT_FALSE(Waiting());
}

TEST_F(RegistrationFormTest, WhileWaitingTheButtonTakesNoClickAndALaterRefusalEndsTheWait) {
  Fill("a@b.c", "secret", "secret", true);
  Tap(Form->CreateAccRectangle);
  ASSERT_TRUE(Waiting());
  EXPECT_TRUE(Form->CreateAccRectangle->Circle->isVisibleTo(Form));
  Tap(Form->CreateAccRectangle);
  EXPECT_EQ(Core->CallCount("DoRegistration"), 1u);
  // "duplicate user" once the chain was ready: the core's handler ends the wait.
  UI->TUICore::WaitCancel();
  EXPECT_FALSE(Waiting());
  EXPECT_FALSE(Form->CreateAccRectangle->Circle->isVisibleTo(Form));
  EXPECT_EQ(Form->AccNameEdit->text(), "a@b.c");
}

TEST_F(RegistrationFormTest, LeavingAndComingBackStartsBlankAndNotWaiting) {
  Fill("a@b.c", "secret", "secret", true);
  Tap(Form->CreateAccRectangle);
  Form->hide();
  UI->TUICore::ShowRegistration();
  EXPECT_EQ(Active<TAccountRegistrationForm>(), Form);
  for (QLineEdit* edit : {Form->AccNameEdit, Form->PasswordEdit, Form->RepeatPasswordEdit}) {
    EXPECT_TRUE(edit->text().isEmpty());
  }
  EXPECT_FALSE(Form->IAgreeBox->isChecked());
  EXPECT_FALSE(Waiting());
}

TEST_F(RegistrationFormTest, PasswordsTakeAtMost32CharactersAndTheNameAnyLength) {
  const QString typed(40, 'x');
  for (QLineEdit* edit : {Form->AccNameEdit, Form->PasswordEdit, Form->RepeatPasswordEdit}) {
    edit->setFocus();
    QTest::keyClicks(edit, typed);
  }
  EXPECT_EQ(Form->AccNameEdit->text().size(), 40);
  EXPECT_EQ(Form->PasswordEdit->text().size(), 32);
  EXPECT_EQ(Form->RepeatPasswordEdit->text().size(), 32);
}

TEST_F(RegistrationFormTest, TheAgreementLinkOpensAndTheMenuIsUnderConstruction) {
  std::vector<std::string> opened;
  Form->OnOpenURL = [&](const std::string& url) { opened.push_back(url); };
  const std::optional<QPoint> link = LinkPoint();
  ASSERT_TRUE(link.has_value()) << "the agreement text shows no link";
  Tap(Form->TextFrame->Label1, *link);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://zentalor.com/disclaimer-and-risk"}));
  Tap(Form->NavigationBar->ActionButton);
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowUnderConstruction"}));
}

// The Russian prompts are the longest: every one stays whole in its field at
// the window's size, and what is typed has the type of the other fields.
class RussianRegistrationFormTest : public RegistrationFormTest {
 protected:
  void SetUp() override {
    SetUILanguage(kUILanguageRussian);
    RegistrationFormTest::SetUp();
  }
  void TearDown() override {
    RegistrationFormTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
  // The prompts the fit test finds cut, each with its widths.
  std::string CutPrompts() const {
    TFitContext context;
    context.Russian = true;
    std::string cut;
    for (const TFitFault& fault : FitFaults(Form, context))
      if (fault.Rule == TFitRule::PromptCut) cut += fault.Widget + " " + fault.Detail + "\n";
    return cut;
  }
};

TEST_F(RussianRegistrationFormTest, EveryPromptIsWholeAndTypedTextHasTheFieldsType) {
  Form->resize(346, 614);
  Form->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(CutPrompts(), "");
  const int fieldType = Form->PasswordEdit->font().pixelSize();
  Form->AccNameEdit->setFocus();
  QTest::keyClicks(Form->AccNameEdit, "ann@mail.io");
  EXPECT_EQ(Form->AccNameEdit->font().pixelSize(), fieldType);
  QTest::keyClick(Form->AccNameEdit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Form->AccNameEdit, Qt::Key_Delete);
  ASSERT_TRUE(Form->AccNameEdit->text().isEmpty());
  EXPECT_EQ(CutPrompts(), "");
}

// No Russian prompt needs a smaller type to stay whole: each reads at the
// size of what is typed in its field.
TEST_F(RussianRegistrationFormTest, EveryPromptReadsAtTheSizeOfTypedText) {
  Form->resize(346, 614);
  Form->show();
  QCoreApplication::processEvents();
  for (QLineEdit* edit : {Form->AccNameEdit, Form->PasswordEdit, Form->RepeatPasswordEdit}) {
    SCOPED_TRACE(edit->placeholderText().toStdString());
    const int prompt = edit->font().pixelSize();
    Type(edit, "a");
    EXPECT_EQ(prompt, edit->font().pixelSize());
  }
}

// Under the network's banner the card with its four-line Russian agreement
// ends whole above the pinned Create.
TEST_F(RussianRegistrationFormTest, TheCardEndsWholeAboveCreate) {
  UI->SetNetwork("local", nlohmann::json());
  Form->resize(346, 614);
  Form->show();
  QCoreApplication::processEvents();
  ASSERT_GT(Form->contentsRect().top(), 0);
  const QWidget* view = Form->VertScrollBox->viewport();
  EXPECT_LE(Form->DataRectangle->mapTo(view, QPoint(0, Form->DataRectangle->height())).y(), view->height());
}

}  // namespace
