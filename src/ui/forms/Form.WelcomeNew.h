#pragma once
// The five welcome pages of the first run: a welcome, three pages about the
// passphrase and phishing, and a last page whose three agreements must be
// ticked before "Start work" asks the core to start the node's work ("Start
// work" is off, and looks so, until all three are ticked). Every
// showing starts on the first page with nothing agreed; Back on the last page
// returns to the page the user skipped from. No network banner is drawn. The
// pages after the first (and their members here) are made once the first has
// been painted, or when the user first leaves it.

#include <QCheckBox>
#include <QStackedWidget>
#include <array>
#include <functional>

#include "Frame.NewNavigationBar.h"
#include "Frame.Text.h"
#include "UI.BaseForm.h"
#include "UI.DesignTokens.h"
#include "UI.Screens.h"

class TWelcomeNew : public TBaseForm, public IShowFormHandler, public IWelcomeNew {
 public:
  static constexpr int kPageCount = 5;
  static constexpr int kLastPage = kPageCount - 1;
  static constexpr uint32_t kLinkColor = kAccent;

  TWelcomeNew();

  QStackedWidget* TabControl;
  std::array<TNewNavigationBarFrame*, kPageCount> NavigationBars{};
  std::array<TScrollBox*, kPageCount> ScrollContents{};
  std::array<TToolButton*, kPageCount> NextButtons{};
  std::array<QCheckBox*, 3> TermsAndRulesCheckBoxes{};
  TTextFrame* TextFrameOne = nullptr;
  TTextFrame* TextFrameTwo = nullptr;
  // Opens a clicked agreement link (the system browser by default).
  std::function<void(const std::string& url)> OnOpenURL;

  int ActiveTab() const { return TabControl->currentIndex(); }
  int ReturnTab() const { return FTab; }

  void SetHeaderOffset(float offset, float bandHeight) override;
  void SetNetworkColors(uint32_t, uint32_t) override {}

  void FormShow();
  void NextButtonClick(int page);
  void SkipClick(int page);
  void BackButtonClick(int page);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void TabControlChange(int index);
  // "Start work" is on exactly while the three agreements are ticked.
  void UpdateStartWork();
  QWidget* MakePage(int index);
  // Makes the pages after the first; once.
  void MakeLaterPages();
  void FillPage(int index, class QVBoxLayout* content);

  int FTab = 0;
};

// Lets the UI core make the form when it first shows the welcome pages (a
// registration the program's entry makes: a static library drops unused
// initialisers).
void RegisterWelcomeScreen();
