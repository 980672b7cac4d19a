#include "UI.KitScroll.h"

void SetUpKitCalculator(TAniCalculations& calculator) {
  calculator.TouchTracking = true;
  calculator.Horizontal = true;
  calculator.Vertical = false;
  calculator.SetAnimation(true);
  calculator.Interval = 0.008;
  calculator.Elasticity = 200;
  calculator.DecelerationRate = 3.0;
  calculator.Averaging = true;
  calculator.DeadZone = 10;
}
