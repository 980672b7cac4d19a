// Two accounts on one node through the program's own screens, on the
// one-machine network in this process (127.0.29.19). The first types into
// every screen of the table that keeps what is typed and leaves a question
// open; after the log-out and the second account's log-in every screen of the
// table is opened again and scanned: no text of the first account's on a
// visible widget, no question open.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <fstream>
#include <functional>

#include "Form.ImportPrivateKey.h"
#include "Form.NftCreate.h"
#include "Form.StorageUpload.h"
#include "ScreensWalk.h"
#include "TempFolder.h"

namespace {

// The first account's texts; none of them may reach the next session.
constexpr char kTitleMark[] = "MarkOfAliceTitle";
constexpr char kRoyaltyMark[] = "37";
constexpr char kKeyMark[] = "MarkOfAliceKeyText";
constexpr char kPinMark[] = "86420";
constexpr char kDescriptionMark[] = "MarkOfAliceAbout";
constexpr char kFileNameMark[] = "MarkOfAliceFileName";
constexpr char kQuestionMark[] = "MarkOfAliceQuestion";

class AccountIsolationWalk : public TScreensWalkTest {
 protected:
  AccountIsolationWalk() : TScreensWalkTest(19, "isolation") {}

  // A screen of the table: how it is opened, and what the first account types.
  struct TScreenCase {
    const char* Name;
    std::function<TForm*()> Open;
    std::function<void(TForm*)> Fill;
  };
  std::vector<TScreenCase> Screens() {
    const std::string file = FFiles.File("notes.txt");
    std::ofstream(file) << "notes";
    return {
        {"NFT creation", [this] { FUI->ShowNftForgeSingle(); return Active<TForm>(); },
         [this](TForm* form) {
           auto* nft = dynamic_cast<TNftCreateForm*>(form);
           ASSERT_NE(nft, nullptr);
           Type(nft->NameEdit, kTitleMark);
           Type(nft->RoyaltyEdit, kRoyaltyMark);
         }},
        {"key import", [this] { FUI->ShowImportPrivateKey(); return Active<TForm>(); },
         [this](TForm* form) {
           auto* import = dynamic_cast<TImportPrivateKeyForm*>(form);
           ASSERT_NE(import, nullptr);
           import->MemoKey->setFocus();
           QTest::keyClicks(import->MemoKey, kKeyMark);
           Type(import->edtPin, kPinMark);
         }},
        {"upload", [this, file] { FUI->ShowAddStorageFile(file); return Active<TForm>(); },
         [this](TForm* form) {
           auto* upload = dynamic_cast<TStorageUploadForm*>(form);
           ASSERT_NE(upload, nullptr);
           Type(upload->Edit1, kDescriptionMark);
           Type(upload->Edit3, kFileNameMark);
         }},
    };
  }
  // The texts of the visible widgets of every shown window.
  static std::vector<std::string> VisibleTexts() {
    std::vector<std::string> texts;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible()) continue;
      std::vector<QWidget*> widgets = {window};
      for (QWidget* child : window->findChildren<QWidget*>()) widgets.push_back(child);
      for (QWidget* widget : widgets) {
        if (!widget->isVisible()) continue;
        if (auto* label = qobject_cast<QLabel*>(widget)) texts.push_back(label->text().toStdString());
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) texts.push_back(edit->text().toStdString());
        if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) texts.push_back(edit->toPlainText().toStdString());
        if (auto* edit = qobject_cast<QTextEdit*>(widget)) texts.push_back(edit->toPlainText().toStdString());
      }
    }
    return texts;
  }
  static bool QuestionOpen() {
    for (TKitDialog* dialog : OpenKitDialogs())
      if (dialog->isVisible()) return true;
    return false;
  }

  // The first account fills every screen of the table and leaves a question
  // open; `endSession` ends its session; every screen is then opened and
  // scanned.
  void FillEndAndScan(const std::function<void()>& endSession) {
    std::vector<std::string> answers;
    for (const TScreenCase& screen : Screens()) {
      SCOPED_TRACE(screen.Name);
      TForm* form = screen.Open();
      ASSERT_NE(form, nullptr) << Asked();
      SettleAnimations();
      ASSERT_NO_FATAL_FAILURE(screen.Fill(form));
    }
    FUI->ShowMessageOKCancel(kQuestionMark, [&](bool ok) { answers.push_back(ok ? "OK" : "Cancel"); }, false);
    ASSERT_TRUE(QuestionOpen());

    ASSERT_NO_FATAL_FAILURE(endSession());
    EXPECT_EQ(answers, std::vector<std::string>{"Cancel"}) << "the question closed with its session";
    for (const TScreenCase& screen : Screens()) {
      SCOPED_TRACE(screen.Name);
      TForm* form = screen.Open();
      ASSERT_NE(form, nullptr) << Asked();
      SettleAnimations();
      EXPECT_FALSE(QuestionOpen());
      for (const std::string& text : VisibleTexts())
        for (const char* mark :
             {kTitleMark, kRoyaltyMark, kKeyMark, kPinMark, kDescriptionMark, kFileNameMark, kQuestionMark})
          EXPECT_EQ(text.find(mark), std::string::npos) << "\"" << text << "\" shows " << mark;
      form->close();
    }
  }

  TTempFolder FFiles{"zt_isolation"};
};

TEST_F(AccountIsolationWalk, NothingTheFirstAccountLeftReachesTheNextSession) {
  TNewMainMenuForm* menu = FirstStart({"alice@example.com", "bob@example.com"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  FillEndAndScan([&] {
    // Back on the main menu, the log-out and the second account's log-in.
    FUI->ShowMenu();
    ASSERT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, 10s)) << Asked();
    SettleAnimations();
    ASSERT_NE(SwitchTo("bob@example.com"), nullptr);
    ASSERT_EQ(Core().GetAccountID(), 2);
  });
}

}  // namespace
