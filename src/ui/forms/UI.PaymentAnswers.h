#pragma once
// One answer per payment request on a screen that lists requests: a Pay tap
// holds that request's buttons from the tap until the core marks the request
// waiting (then its update gives them back) or the wait ends (the question
// cancelled, or an error), so that two quick taps ask once.

#include <cstdint>
#include <set>

#include "ContractsResult.Payments.Types.h"

class TPaymentAnswers {
 public:
  // Whether the request's buttons take a tap: it neither waits nor has a tap
  // unanswered.
  bool CanAnswer(const TPayment& payment) const {
    return !payment.Waiting && !FAnswering.contains(payment.ID);
  }
  // Notes a tap on the request; false (and nothing noted) when it cannot take one.
  bool Begin(const TPayment& payment);
  // The core marked request `id` waiting: so are its entries in `payments`,
  // and its tap is answered.
  void Waiting(TPayments& payments, int64_t id);
  // The wait ended: every tap unanswered is given back.
  void Clear() { FAnswering.clear(); }

 private:
  std::set<int64_t> FAnswering;
};
