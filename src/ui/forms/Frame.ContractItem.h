#pragma once
// One payment contract of the list: the vendor's emblem (a colour of its
// name under its initials), its name over its URI, on the products' row; the
// URI wraps between its parts, not inside a word. The list gives a press its touch effect; the row has no
// click of its own.

#include "Frame.ProductItem.h"
#include "Queries.Contracts.Types.h"

class TContractItemFrame : public TProductItemFrame {
 public:
  explicit TContractItemFrame(QWidget* parent = nullptr);

  Queries::TContract Contract;
  QLabel* lblInitials;

  void SetContract(const Queries::TContract& contract);
  uint8_t Corners() const { return Background->Corners; }
  void SetCorners(uint8_t corners);
};
