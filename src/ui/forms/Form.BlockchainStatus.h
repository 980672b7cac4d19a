#pragma once
// The first screen once the node starts work on a network: which network it
// runs on (a press opens the network list, a hold over 3 s the recovery
// actions), the synchronisation's progress on an arc (never less than a
// quarter turn) with a main and a status line, and an update notice. When the
// core reports the chain ready the screen hands over to the start screen,
// unless an update notice was shown: then "Next" appears once the notice is
// dismissed. It draws the network band itself.

#include <QLabel>

#include "Frame.Arc.h"
#include "Frame.List.h"
#include "Frame.Picker.h"
#include "Frame.ToolButton.h"
#include "Frame.UpdateVersion.h"
#include "UI.BaseForm.h"
#include "UI.DesignTokens.h"
#include "UI.Rectangle.h"
#include "UI.Screens.h"
#include "UI.ValueAnimation.h"

class QVBoxLayout;
class TPath;

class TBlockchainStatus : public TBaseForm, public IShowFormHandler, public IBlockchainStatus {
 public:
  static constexpr uint32_t kAccentColor = kAccent;
  static constexpr uint32_t kUpdateColor = kUpdateBand;
  static constexpr int kCardHeight = 210;
  static constexpr int kTextBlockHeight = 74;
  static constexpr int kLabel1Height = 48;
  static constexpr int kLabel2Height = 26;
  static constexpr int kButtonHeight = 53;
  static constexpr int kSignSide = 36;
  static constexpr uint32_t kHoldForActionsMs = 3000;

  TBlockchainStatus();
  ~TBlockchainStatus() override;

  TRectangle* MainRectangle;
  TRectangle* TopLayout;
  TRectangle* rctnglBackNetwork;
  QWidget* lytNetwork;
  QLabel* txtNetwork;
  QLabel* pthArrowDown;
  TToolButton* ActionButton;
  TRectangle* Layout1;
  TArcFrame* Circle;
  // In the arc's place while the chain is damaged or the node cannot execute.
  TPath* WarningIcon;
  QWidget* Layout2;
  QLabel* Label1;
  QLabel* Label2;
  TToolButton* Rectangle1;
  TToolButton* StartWorkRectangle;
  // The way out of a damaged chain: shown only while the chain is refused.
  TToolButton* RepairButton;
  // In the button's place where nothing here mends the chain: why not, and
  // what the user can do.
  QLabel* NoWayOut;
  TPickerFrame* Picker;
  TListFrame* NetworkPicker;
  TListFrame* ActionsPicker;
  TUpdateVersionFrame* UpdateVersion;
  // Why the node cannot execute requests, in the card under its lines; hidden
  // while it can.
  QLabel* ExecutionFault;

  const std::string& Network() const { return FNetwork; }
  bool UpdateShown() const { return FShown; }
  // The text of the update notice last shown.
  const QString& UpdateMessage() const { return FUpdateMessage; }

  // IBlockchainStatus.
  void SetNetwork(const std::string& networkName) override;
  void ShowNetworkSelect() override;
  void SetAvailableUpdate(const std::string& version, const std::string& description,
                          TDateTime date) override;
  void ShowWait(const std::string& action, TForm* form) override;
  void HideWait() override;
  void ShowStatus(const std::string& text) override;
  void ShowText(const std::string& text) override;
  void ShowButton(const std::string& text) override;
  void DoProcess(int64_t current, int64_t total) override;
  void ShowChainDamaged(const std::string& chain, TChainWayOut wayOut) override;
  void ShowExecutionFault(const std::string& text) override;

  // IShowFormHandler: the band is this form's top bar.
  void SetHeaderOffset(float offset, float bandHeight) override;
  void SetNetworkColors(uint32_t fillColor, uint32_t textColor) override;

  // The controls' handlers.
  void Image15MouseDown();
  void Image15Click();
  void ActionButtonClick();
  void StartWorkRectangleClick();
  void Rectangle1Click();
  void RepairButtonClick();
  // The update notice's buttons.
  void UpdateVersionUpdateClick();
  void UpdateVersionBackClick();

 private:
  void NetworkPickerChange();
  void ActionsPickerChange();
  void DoAction(int index);
  void UpdateLayout(bool animate);
  void ShowSign();
  void Spin();
  void SetNetworkText();
  // Back from the damaged chain's state to the waiting one.
  void HideChainDamaged();

  std::string FNetwork;
  // The networks as listed at creation.
  std::vector<std::string> FNetworks;
  bool FShown = false;
  QString FUpdateMessage;
  uint32_t FDownNetworkTickCount = 0;
  TValueAnimation FCardAnimation;
  TValueAnimation FTextAnimation;
  // Holds the card's buttons.
  QVBoxLayout* FButtons = nullptr;
};

// Lets the UI core make the form when the node starts work.
void RegisterBlockchainStatusScreen();
