#pragma once
// The bench of the feature screens (node, settings pages, games, payment
// contracts, voting): the wallet screens' core with an explorer address, the
// owned contracts and balances it answers, and the UI core with the screens'
// navigation, messages and toasts recorded. The screens are made by the real
// UI core through IUI, on the manual UI clock.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Lib.UIText.h"
#include "UI.AccountFields.h"

#include "WalletTestSupport.h"

class TFeatureCore : public TWalletCore {
 public:
  std::string ExplorerURL;
  std::vector<Queries::TContract> Contracts;
  std::map<std::string, long double> Balances;
  std::string GetExplorerURL(const std::string& path) override {
    Record("GetExplorerURL", path);
    return ExplorerURL.empty() ? std::string() : ExplorerURL + path;
  }
  std::vector<Queries::TContract> GetOwnedContracts() override {
    Record("GetOwnedContracts");
    return Contracts;
  }
  long double GetBalance(const std::string& symbol, bool available) override {
    Record("GetBalance", symbol, available);
    const auto it = Balances.find(symbol);
    return it == Balances.end() ? 0 : it->second;
  }
};

class TFeatureUICore : public TWalletUICore {
 public:
  void ShowNodeStatistics() override { Calls.push_back("ShowNodeStatistics"); }
  void ShowExportPrivateKey() override { Calls.push_back("ShowExportPrivateKey"); }
  void ShowUpdate() override { Calls.push_back("ShowUpdate"); }
  void ShowContractCreate() override { Calls.push_back("ShowContractCreate"); }
  void ShowToastMessage(const std::string& text) override { Calls.push_back("ShowToastMessage " + text); }
  void ShowException(const std::string& message) override { Calls.push_back("ShowException " + message); }
};

class FeatureScreensTest : public WalletScreensTest {
 protected:
  FeatureScreensTest() { Core = Feature; }
  std::unique_ptr<TWalletUICore> MakeUI() override { return std::make_unique<TFeatureUICore>(); }
  // The journal lines of `name` calls.
  std::vector<std::string> CoreCalls(const std::string& name) const {
    std::vector<std::string> lines;
    for (const std::string& line : Feature->Journal)
      if (line == name || line.rfind(name + ' ', 0) == 0) lines.push_back(line);
    return lines;
  }
  // The screen of `slot` as the UI core made it.
  template <class TScreen>
  TScreen* Shown(TScreenSlot slot) {
    auto* form = dynamic_cast<TScreen*>(UI->ScreenForm(slot));
    if (form != nullptr) QCoreApplication::processEvents();
    return form;
  }

  // A keyboard of `keyboard` pixels along the bottom of the window, shown
  // by `show` with its rectangle while `field` is typed in: `spacer` grows
  // to `room` and `field` shows whole in `box` above the keyboard; `hide`
  // shrinks the spacer back to `hiddenRoom`.
  struct TKeyboardCase {
    std::function<void(const QRectF&)> Show;
    std::function<void()> Hide;
    TKeyboardSpacer* Spacer;
    QWidget* Field;
    TScrollBox* Box;
    int Keyboard, Room, HiddenRoom;
  };
  void ExpectKeyboardRoom(const TKeyboardCase& c) {
    EXPECT_EQ(c.Spacer->height(), c.HiddenRoom);
    ClickThroughWindow(c.Field);
    ASSERT_TRUE(c.Field->hasFocus());
    c.Show(QRectF(0, 614 - c.Keyboard, 346, c.Keyboard));
    Advance(1);
    ASSERT_TRUE(WaitForGlideEnd(*c.Box));
    EXPECT_EQ(c.Spacer->height(), c.Room);
    const QRect place(c.Field->mapTo(c.Box, QPoint(0, 0)), c.Field->size());
    EXPECT_GE(place.top(), 0);
    EXPECT_LE(place.bottom(), c.Box->height() - c.Keyboard);
    c.Hide();
    Advance(1);
    EXPECT_EQ(c.Spacer->height(), c.HiddenRoom);
  }

  std::shared_ptr<TFeatureCore> Feature = std::make_shared<TFeatureCore>();
};

// Every text `numbers` names is among `shown` in its Russian entry, which
// differs from its English one, and none in its English entry.
inline void ExpectRussianEntries(const std::set<std::string>& shown, const std::vector<int>& numbers) {
  for (int number : numbers) {
    const std::string russian = GetUIText(number, kUILanguageRussian);
    ASSERT_NE(russian, GetUIText(number, kUILanguageEnglish)) << number;
    EXPECT_TRUE(shown.count(russian) > 0) << number << " \"" << russian << "\" is not shown";
    EXPECT_EQ(shown.count(GetUIText(number, kUILanguageEnglish)), 0u) << number;
  }
}
