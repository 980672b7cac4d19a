#include "UI.StakingScreens.h"

#include "App.Intf.h"
#include "Lib.Format.h"
#include "UI.Application.h"
#include "UI.Helpers.h"

namespace {

constexpr int kRoyaltyDay = 15;

}  // namespace

int32_t RoyaltyDaysLeft(QDate today) {
  const int day = today.day();
  if (day <= kRoyaltyDay) return kRoyaltyDay - day;
  return today.daysInMonth() - day + 1;
}

int32_t StakeDaysForMonths(const QDateTime& from, int months) {
  return static_cast<int32_t>(from.date().daysTo(from.date().addMonths(months)));
}

QString USDValueText(const std::string& symbol, long double amount) {
  const long double rate = AppCore().GetRate(symbol, "USD");
  return rate > 0 ? QString::fromStdString(FormatDollars(amount * rate)) : UIText(TUIText::NoRate);
}

void AskStakingBalances(QObject* screen) {
  AskOnceMade(screen, [] {
    AppCore().UpdateWallets();
    AppCore().UpdateStaking();
  });
}
