/*
 * Keeps the whole range, side margin and visible window of an axis consistent while values are
 * assigned or left automatic. A flag per value decides whether the stored number or the extended
 * range applies, so flags and numbers must change together. Public setters report through Changed
 * to the owning axis, whereas ClampVisualRange and SetDefaultSideMargin stay silent.
 */
#include "UI.xxChartRange.h"

#include <algorithm>
#include <cmath>

#include "UI.xxChartAxis.h"

bool xxSameValue(double a, double b) {
  // The relative part takes over above magnitude 1: near 1e6 the tolerance is about 1e-6, while
  // near 0 it stays at 1e-12.
  const double tolerance = std::max(1e-12 * std::min(std::fabs(a), std::fabs(b)), 1e-12);
  return std::fabs(a - b) <= tolerance;
}

bool xxIsZero(double v) { return std::fabs(v) <= 1e-12; }

bool xxIsZero(float v) { return std::fabs(v) <= 1e-4F; }

void TxxChartRange::Changed() {
  if (FAxis != nullptr) FAxis->Changed();
}

void TxxChartRange::SetAssignedValues(TxxChartRangeAssignedValues values) {
  if (values == FAssignedValues) return;
  FAssignedValues = values;
  Changed();
}

void TxxChartRange::SetWholeMax(double x) {
  FAssignedValues.Include(TxxChartRangeAssignedValue::WholeMax);
  FWholeRange.Max = x;
  // Keeps Min <= Max: with a whole range of 0 to 10, setting the maximum to -5 makes both ends -5
  // and marks both as assigned.
  if (FWholeRange.Min > x) {
    FAssignedValues.Include(TxxChartRangeAssignedValue::WholeMin);
    FWholeRange.Min = x;
  }
  ClampVisualRange();
  Changed();
}

void TxxChartRange::SetWholeMin(double x) {
  FAssignedValues.Include(TxxChartRangeAssignedValue::WholeMin);
  FWholeRange.Min = x;
  if (x > FWholeRange.Max) {
    FAssignedValues.Include(TxxChartRangeAssignedValue::WholeMax);
    FWholeRange.Max = x;
  }
  ClampVisualRange();
  Changed();
}

void TxxChartRange::SetSideMargin(double x) {
  // Setting the value the automatic margin already has still counts, since it fixes the margin
  // against later defaults.
  if (IsAssigned(TxxChartRangeAssignedValue::SideMargin) && FSideMargin == x) return;
  FAssignedValues.Include(TxxChartRangeAssignedValue::SideMargin);
  FSideMargin = x;
  Changed();
}

void TxxChartRange::SetDefaultSideMargin(double margin) {
  if (!IsAssigned(TxxChartRangeAssignedValue::SideMargin)) FSideMargin = margin;
}

double TxxChartRange::VisualMin() const {
  return IsAssigned(TxxChartRangeAssignedValue::VisualMin) ? FVisualRange.Min : ExtendedMin();
}

double TxxChartRange::VisualMax() const {
  return IsAssigned(TxxChartRangeAssignedValue::VisualMax) ? FVisualRange.Max : ExtendedMax();
}

void TxxChartRange::SetVisualMin(double x) {
  if (x > ExtendedMin() && !xxSameValue(x, ExtendedMin())) {
    // With an extended range of 0 to 100 and a visible maximum of 60, 20 is stored as given, 80
    // becomes 60, and 0 or less makes the end automatic.
    const double value = std::min(x, VisualMax());
    if (value == FVisualRange.Min && IsAssigned(TxxChartRangeAssignedValue::VisualMin)) return;
    FAssignedValues.Include(TxxChartRangeAssignedValue::VisualMin);
    FVisualRange.Min = value;
  } else {
    if (!IsAssigned(TxxChartRangeAssignedValue::VisualMin) && FVisualRange.Min == 0) return;
    FAssignedValues.Exclude(TxxChartRangeAssignedValue::VisualMin);
    FVisualRange.Min = 0;
  }
  Changed();
}

void TxxChartRange::SetVisualMax(double x) {
  if (x < ExtendedMax() && !xxSameValue(x, ExtendedMax())) {
    const double value = std::max(x, VisualMin());
    if (value == FVisualRange.Max && IsAssigned(TxxChartRangeAssignedValue::VisualMax)) return;
    FAssignedValues.Include(TxxChartRangeAssignedValue::VisualMax);
    FVisualRange.Max = value;
  } else {
    if (!IsAssigned(TxxChartRangeAssignedValue::VisualMax) && FVisualRange.Max == 0) return;
    FAssignedValues.Exclude(TxxChartRangeAssignedValue::VisualMax);
    FVisualRange.Max = 0;
  }
  Changed();
}

void TxxChartRange::ClampVisualRange() {
  const double low = ExtendedMin();
  const double high = ExtendedMax();
  if (IsAssigned(TxxChartRangeAssignedValue::VisualMin)) {
    // The end stays assigned even when moved: a window of 20 to 80 becomes 30 to 50 if the
    // extended range shrinks to that.
    FVisualRange.Min = std::max(std::min(FVisualRange.Min, high), low);
  } else {
    FVisualRange.Min = low;
  }
  if (IsAssigned(TxxChartRangeAssignedValue::VisualMax)) {
    FVisualRange.Max = std::max(std::min(FVisualRange.Max, high), low);
  } else {
    FVisualRange.Max = high;
  }
}

void TxxChartRange::Zoom(float delta) {
  // The step depends on the whole range, not the window: for a whole range of 200 and delta 1, b
  // is 10, so 20 to 100 becomes 30 to 90. The minimum moves first, and the maximum then stops at
  // it, so a window narrower than the step shrinks to a point instead of inverting.
  const double b = 0.1 * FWholeRange.Range() * delta / 2;
  SetVisualMin(VisualMin() + b);
  SetVisualMax(VisualMax() - b);
}
