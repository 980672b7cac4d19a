#include "Main.InactiveServices.h"

#include "UI.Intf.h"

namespace {

void NotBuiltYet() {
  if (HasUI()) UI().ShowUnderConstruction();
}

class TInactiveChat final : public IChatCore {
 public:
  void Show() override { NotBuiltYet(); }
};

}  // namespace

std::unique_ptr<IChatCore> InactiveChatCore() { return std::make_unique<TInactiveChat>(); }
