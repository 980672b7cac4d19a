#pragma once
// The bench of the payment screens: the wallet bench with the three payment
// screens registered, and a list of requests of every kind. The screens are
// shown by the real UI core; Backward and the quick-access menu are noted.

#include <QTabBar>
#include <string>
#include <vector>

#include "Form.PaymentPaid.h"
#include "Form.ZPayments.h"
#include "Form.ZTransactions.h"
#include "WalletTestSupport.h"

// Beyond 32 bits: cut to 32 it would be another request.
inline constexpr int64_t kLargePaymentID = (int64_t{1} << 31) + 5;

inline TPayment MakePayment(int64_t id, TPaymentStatus status, bool canPay) {
  TPayment payment;
  payment.ID = id;
  payment.Status = status;
  payment.StatusText = status == TPaymentStatus::ERROR ? "TRANSFER ERROR" : "";
  payment.CanPay = canPay;
  payment.Invoice = static_cast<int32_t>(id % 1000);
  payment.Detail = "order";
  payment.PaymentContractName = "Shop";
  payment.Amount = 2.5L;
  payment.CurrencySymbol = "NUBX";
  payment.PaymentDate = 45000.5 - static_cast<double>(id % 100) / 10;
  payment.ChangeDate = 45001.25;
  return payment;
}

// Newest first, as the core hands them over: one of each kind.
inline TPayments SamplePayments() {
  return {MakePayment(10, TPaymentStatus::UNPAID, true), MakePayment(11, TPaymentStatus::PAID, false),
          MakePayment(12, TPaymentStatus::ERROR, true), MakePayment(13, TPaymentStatus::DECLAIN, false),
          MakePayment(kLargePaymentID, TPaymentStatus::UNPAID, true)};
}

class PaymentScreensTest : public WalletScreensTest {
 protected:
  void SetUp() override {
    WalletScreensTest::SetUp();
    RegisterZPaymentsScreen();
    RegisterZTransactionsScreen();
    RegisterPaymentPaidScreen();
  }
  // The request list as the core fills it.
  TFormZTransactions* ShowList(const TPayments& payments) {
    UI->TUICore::ShowZTransactions();
    UI->DoContractPayments(payments);
    QCoreApplication::processEvents();
    return dynamic_cast<TFormZTransactions*>(UI->ScreenForm(TScreenSlot::FormZTransactions));
  }
  TFormPaymentPaid* Receipt() const {
    return dynamic_cast<TFormPaymentPaid*>(UI->ScreenForm(TScreenSlot::FormPaymentPaid));
  }
  // Opens a tab as the user does, by its caption.
  static void OpenTab(TFormZTransactions* form, int index) {
    QTabBar* bar = form->tbcTypeTransactions->tabBar();
    ClickThroughWindow(bar, bar->tabRect(index).center());
  }
  // The row of request `id` in `list`; nullptr when it has none.
  static TListBoxItem* RowOf(TFormZTransactions* form, const TScrollBox* list, int64_t id) {
    for (TListBoxItem* row : form->Rows(list))
      if (form->Payments[static_cast<size_t>(row->Tag)].ID == id) return row;
    return nullptr;
  }
  // The DoPayment calls the core got ("DoPayment <id> <status>").
  std::vector<std::string> Answers() const {
    std::vector<std::string> answers;
    for (const std::string& call : Core->Journal)
      if (call.starts_with("DoPayment ")) answers.push_back(call);
    return answers;
  }
};
