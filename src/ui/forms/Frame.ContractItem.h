#pragma once
// One payment contract of the list: its name (the vendor) over its URI, on
// the products' row. The list gives a press its touch effect; the row has no
// click of its own.

#include "Frame.ProductItem.h"
#include "Queries.Contracts.Types.h"

class TContractItemFrame : public TProductItemFrame {
 public:
  explicit TContractItemFrame(QWidget* parent = nullptr);

  Queries::TContract Contract;

  void SetContract(const Queries::TContract& contract);
  uint8_t Corners() const { return Background->Corners; }
  void SetCorners(uint8_t corners);
};
