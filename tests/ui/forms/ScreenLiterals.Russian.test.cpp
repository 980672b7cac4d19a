// Under Russian the screens that once wrote their captions, prompts and
// buttons in English show none of those English words.
#include <QAction>
#include <QLabel>
#include <functional>
#include <memory>

#include "FeatureScreensTestSupport.h"
#include "Form.CloudExchange.h"
#include "Form.Explorer.h"
#include "Form.LockScreen.h"
#include "Form.NewMerchant.h"
#include "Form.Terminated.h"
#include "Form.ViewJSON.h"
#include "Form.VoteA.h"
#include "Form.dApps.h"
#include "Lib.UIText.h"

namespace {

class ScreenLiteralsRussian : public FeatureScreensTest {
 protected:
  void SetUp() override {
    // Set ahead of the base SetUp so that whatever it or the case constructs takes its captions in
    // Russian.
    SetUILanguage(kUILanguageRussian);
    FeatureScreensTest::SetUp();
  }
  void TearDown() override {
    FeatureScreensTest::TearDown();
    // English comes back last, once the base has finished its own teardown, so later cases start
    // from it.
    SetUILanguage(kUILanguageEnglish);
  }
};

TEST_F(ScreenLiteralsRussian, NoScreenShowsTheEnglishWordsItOnceWroteItself) {
  struct TCase {
    const char* Screen;
    // A factory rather than a ready widget: each screen is built only when its turn comes and is
    // destroyed at the end of that pass.
    std::function<std::unique_ptr<QWidget>()> Make;
    std::vector<const char*> English;
  };
  const TCase cases[] = {
      {"file explorer",
       [] { return std::make_unique<TExplorerForm>(); },
       {"Select", "Back", "Home", "Pictures", "Downloads", "Documents"}},
      {"vote",
       [] { return std::make_unique<TVoteAForm>(); },
       {"Your votes", "Vote", "Congratulations!", "Voting completed", "Continue"}},
      {"merchant", [] { return std::make_unique<TNewMerchantForm>(); }, {"Card number", "MM/YY"}},
      {"terminated", [] { return std::make_unique<TTerminatedForm>(); }, {"Application Terminated"}},
      {"JSON view", [] { return std::make_unique<TViewJSONForm>(); }, {"Transactions"}},
      {"applications",
       [] { return std::make_unique<TdAppsForm>(); },
       {"ExChange", "Chat", "Storage", "Node"}},
      {"lock screen", [] { return std::make_unique<TLockScreenForm>(); }, {"Show"}},
      {"cloud exchange", [] { return std::make_unique<TCloudExchangeForm>(); }, {"Exchange"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Screen);
    const std::unique_ptr<QWidget> screen = c.Make();
    // What labels show and what actions (an edit's eye) are named.
    std::vector<std::string> shown;
    // The search is recursive and takes hidden labels too, so the screen is read straight after
    // construction, without being shown.
    for (const QLabel* label : screen->findChildren<QLabel*>()) shown.push_back(label->text().toStdString());
    for (const QAction* action : screen->findChildren<QAction*>())
      shown.push_back(action->text().toStdString());
    // Texts are compared whole and case-sensitively: a label reading exactly "Vote" fails the vote
    // screen, while a longer caption containing that word passes unless it is listed itself, as
    // "Your votes" is.
    for (const std::string& text : shown)
      for (const char* english : c.English) EXPECT_NE(text, english);
  }
}

}  // namespace
