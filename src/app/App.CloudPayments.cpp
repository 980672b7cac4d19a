/*
 * Keeps the agreed payments in a queue ordered by age, added at the back and searched from the
 * front, so that a lookup settles on the oldest match.
 */
#include "App.CloudPayments.h"

#include <algorithm>

#include "Lib.Text.h"

void TCloudPayments::Add(TCloudPayment payment) {
  if (payment.Amount == 0) return;
  // Only this method grows the queue, one entry at a time, so testing for equality is enough to
  // hold the limit.
  if (FPayments.size() == kMaxCloudPayments) FPayments.pop_front();
  FPayments.push_back(std::move(payment));
}

std::deque<TCloudPayment>::const_iterator TCloudPayments::Find(const TCloudPayment& payment) const {
  return std::find_if(FPayments.begin(), FPayments.end(), [&](const TCloudPayment& agreed) {
    return agreed.Kind == payment.Kind && agreed.Amount == payment.Amount &&
           SameTextAscii(agreed.Symbol, payment.Symbol);
  });
}

bool TCloudPayments::Take(const TCloudPayment& payment) {
  const auto found = Find(payment);
  if (found == FPayments.end()) return false;
  FPayments.erase(found);
  return true;
}

void TCloudPayments::Drop(TCloudPaymentKind kind) {
  std::erase_if(FPayments, [kind](const TCloudPayment& agreed) { return agreed.Kind == kind; });
}
