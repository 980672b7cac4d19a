#pragma once
// The account's payment requests in three tabs: All, Paid (status PAID) and
// Unpaid (those that can still be paid, a failed transfer included), one row
// per request in the order the core hands them over. A row's Pay asks the core
// to pay; a tap on a row opens its receipt, unless the list still glides.
// Pay disables that request's buttons from the tap on: until the core marks
// the request waiting (and then until its update), or until the wait ends
// (the question cancelled or an error), so that one tap is one answer.

#include <QLabel>
#include <QTabWidget>
#include <memory>
#include <vector>

#include "Form.NewMainMenu.h"
#include "Frame.NavigationTextBar.h"
#include "Frame.ZPayments.h"
#include "UI.BaseForm.h"
#include "UI.PaymentAnswers.h"
#include "UI.Screens.h"
#include "UI.TouchAnimation.h"

class TEmptyStateFrame;
class TLoadingStateFrame;

class TFormZTransactions : public TBaseForm, public IFormZTransactions {
 public:
  static constexpr int kHeaderHeight = 39;
  TFormZTransactions();
  ~TFormZTransactions() override;

  TNavigationTextBarFrame* NavigationBar;
  QLabel* lblApplications;
  QTabWidget* tbcTypeTransactions;
  QWidget* tbtmAll;
  QWidget* tbtmPaid;
  QWidget* tbtmUnpaid;
  TRectangle* rctnglBackAllField;
  QLabel* lblAllID;
  QLabel* lblAllDeFiName;
  QLabel* lblAllAmount;
  QLabel* lblAllPayNow;
  TScrollBox* lstAll;
  TRectangle* rctnglBackPaid;
  QLabel* lblPaidID;
  QLabel* lblPaidDeFiName;
  QLabel* lblPaidAmount;
  QLabel* lblPaidStatus;
  TScrollBox* lstPaid;
  TRectangle* rctnglBackUnpaid;
  QLabel* lblUnpaidId;
  QLabel* lblUnpaidDeFiName;
  QLabel* lblUnpaidAmount;
  QLabel* lblUnpaidPayNow;
  TScrollBox* lstUnpaid;
  // The last list handed in; a row's Tag is its request's index here.
  TPayments Payments;

  // IFormZTransactions
  void ShowPaymentWait(const TPayment& payment) override;
  void PaymentUpdate(const TPayment& payment) override;
  void CreateTransactionsItems(const TPayments& payments) override;
  // IScreenWait: the end of a wait (false) gives back the Pay buttons of
  // requests that are not waiting.
  void ShowWait(bool wait) override;

  // The list of the tab shown.
  TScrollBox* GetControlledScrollBox() override;
  // The rows of a list, top to bottom.
  std::vector<TListBoxItem*> Rows(const TScrollBox* list) const;
  static TFrameZPayments* Frame(const TListBoxItem* row) {
    return static_cast<TFrameZPayments*>(row->TagObject);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TTab {
    TScrollBox* List;
    TRectangle* Header;
    bool (*Filter)(const TPayment& payment);
    // In place of the list while it has no rows: before the first answer
    // and after one with nothing in it.
    TLoadingStateFrame* Loading = nullptr;
    TEmptyStateFrame* Empty = nullptr;
  };
  QWidget* MakeTab(TRectangle*& header, std::vector<QLabel*> labels, TScrollBox*& list);
  void RebuildList(const TTab& tab);
  void AddStates(TTab& tab);
  void ShowStates(const TTab& tab);
  void btnPayClick(int32_t tag);
  void ItemClick(const TScrollBox* list, int32_t tag);
  // Each row's Pay enabled exactly when its request neither waits nor has a
  // tap unanswered.
  void ApplyWait();

  std::vector<TTab> FTabs;
  bool FAnswered = false;
  TPaymentAnswers FAnswers;
  std::unique_ptr<TTouchAnimation> Ani;
};

void RegisterZTransactionsScreen();
