#include "UI.PaymentAnswers.h"

bool TPaymentAnswers::Begin(const TPayment& payment) {
  if (!CanAnswer(payment)) return false;
  FAnswering.insert(payment.ID);
  return true;
}

void TPaymentAnswers::Waiting(TPayments& payments, int64_t id) {
  for (TPayment& payment : payments)
    if (payment.ID == id) payment.Waiting = true;
  FAnswering.erase(id);
}
