#pragma once
// The on-chain payments the user agreed to in the cloud exchange's flows. The
// exchange asks for each payment later and names its coin and amount itself,
// so a payment is made only against an agreement it matches, and each
// agreement pays once.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "Blockchain.Types.h"

enum class TCloudPaymentKind : uint8_t {
  Exchange,  // an accepted exchange of the account's coins
  Offer,     // the on-chain side of an offer the user created
};

struct TCloudPayment {
  TCloudPaymentKind Kind = TCloudPaymentKind::Exchange;
  std::string Symbol;  // ASCII case ignored
  TAmount Amount = 0;  // in the token's smallest units
};

// Agreements kept at most; the oldest is forgotten first.
constexpr size_t kMaxCloudPayments = 64;

class TCloudPayments {
 public:
  // An agreement to pay nothing is not kept.
  void Add(TCloudPayment payment);
  // Whether an agreement matches `payment`: the same kind, symbol and amount.
  bool Has(const TCloudPayment& payment) const { return Find(payment) != FPayments.end(); }
  // Removes the oldest agreement that `payment` matches and returns true;
  // returns false and changes nothing when there is none.
  bool Take(const TCloudPayment& payment);
  // Forgets the agreements of `kind`.
  void Drop(TCloudPaymentKind kind);
  void Clear() { FPayments.clear(); }
  bool Empty() const { return FPayments.empty(); }

 private:
  std::deque<TCloudPayment>::const_iterator Find(const TCloudPayment& payment) const;

  std::deque<TCloudPayment> FPayments;
};
