#pragma once
// The voting screen: the account's votes (its balance of the voting token)
// cast all at once for one side, as a transfer of the whole balance to the
// side's collecting account. When a positive balance falls to exactly 0 the
// vote is taken as completed and the confirmation slides in; a vote the
// network refuses ends the wait, and the line under Vote says so. The balance
// is forgotten on every opening and at log-out.

#include <QLabel>
#include <memory>
#include <string>

#include "Frame.Arc.h"
#include "Frame.PickerView.h"
#include "Frame.VoteCompleted.h"
#include "UI.AccountState.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"
#include "UI.ScrollBox.h"

class TVoteAForm : public TBaseForm, public IVoteAForm {
 public:
  static constexpr const char* kVoteSymbol = "ZVT01";
  TVoteAForm();

  QWidget* DataRectangle;
  TScrollBox* VertScrollBox;
  QLabel* Label3;
  QLabel* ProposalLabel;
  // The side to vote for: one of two, chosen by a tap; none at first.
  enum class TVoteSide { None, Support, Oppose };
  TClickRectangle* SupportButton;
  TClickRectangle* OpposeButton;
  QLabel* SupportLabel;
  QLabel* OpposeLabel;
  // What a vote sends and to which account, once a side is chosen.
  QLabel* ReceiverLabel;
  TVoteSide FSide = TVoteSide::None;
  TClickRectangle* CreateAccRectangle;
  // How the last vote sent went.
  QLabel* VoteStatus;
  TArcFrame* Circle;
  TPickerViewFrame* FPickerView;
  // Made on the first completed vote; its owner is the panel.
  TVoteCompletedFrame* FCompletedFrame = nullptr;

  std::string FVoteSymbol = kVoteSymbol;
  // The votes shown before the last balance: a vote sent has ended when they
  // drop to none.
  long double FVoteAmount = 0;
  std::string FAccountSupport;
  std::string FAccountOppose;

  void SetNetwork(const std::string& networkName) override;
  void ForgetVotes() override;
  // The account's balance of `symbol`, fed from the account state: the vote
  // token's is the votes to give.
  void SetWallet(const std::string& symbol, long double amount);

  void ChooseSide(TVoteSide side);
  void CreateAccRectangleClick();
  void ShowWait(bool on);
  bool Waiting() const { return !Circle->isHidden(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowReceiver();

  // Feeds SetWallet from the account state.
  TAccountSubscription FBalances;
};

void RegisterVoteAScreen();
