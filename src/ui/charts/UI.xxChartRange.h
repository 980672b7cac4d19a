#pragma once
// The value range of one chart axis: the whole range of the data (or as
// assigned), the side margin added beyond each end of it (the extended
// range), and the visible window inside the extended range. Each end and the
// margin are automatic until assigned; assigned values survive the axis's
// recalculation and only return to automatic when a visible end is moved
// beyond the extended range or the assigned set is replaced. Main thread only.

#include <cstdint>
#include <initializer_list>

class TxxChartCustomAxis;

enum class TxxChartDataType { Float, DateTime, Date, Time };
// X axis: Near below the diagram, Far above. Y axis: Near left, Far right.
enum class TxxChartAxisAlignment { Near, Far };
enum class TxxTickStyle { Line, Rect };
enum class TxxChartRangeAssignedValue : uint8_t {
  WholeMin = 1,
  WholeMax = 2,
  SideMargin = 4,
  VisualMin = 8,
  VisualMax = 16
};

// Which range values were set explicitly.
class TxxChartRangeAssignedValues {
 public:
  TxxChartRangeAssignedValues() = default;
  TxxChartRangeAssignedValues(std::initializer_list<TxxChartRangeAssignedValue> values) {
    for (TxxChartRangeAssignedValue v : values) Include(v);
  }
  bool Has(TxxChartRangeAssignedValue v) const { return (FBits & static_cast<uint8_t>(v)) != 0; }
  void Include(TxxChartRangeAssignedValue v) { FBits |= static_cast<uint8_t>(v); }
  void Exclude(TxxChartRangeAssignedValue v) { FBits &= static_cast<uint8_t>(~static_cast<uint8_t>(v)); }
  bool operator==(const TxxChartRangeAssignedValues&) const = default;

 private:
  uint8_t FBits = 0;
};

// Two doubles are the same when they differ by at most 1e-12 times the
// smaller magnitude, and never less than 1e-12.
bool xxSameValue(double a, double b);
// |v| <= 1e-12.
bool xxIsZero(double v);
// |v| <= 1e-4, for canvas sizes.
bool xxIsZero(float v);

struct TxxChartDataRange {
  double Min = 0;
  double Max = 0;
  double Range() const { return Max - Min; }
  void Empty() { Min = Max = 0; }
};

class TxxChartRange {
 public:
  explicit TxxChartRange(TxxChartCustomAxis* axis) : FAxis(axis) {}

  TxxChartRangeAssignedValues AssignedValues() const { return FAssignedValues; }
  void SetAssignedValues(TxxChartRangeAssignedValues values);
  bool IsAssigned(TxxChartRangeAssignedValue v) const { return FAssignedValues.Has(v); }

  double WholeMin() const { return FWholeRange.Min; }
  double WholeMax() const { return FWholeRange.Max; }
  // Assigns the end; the other end follows when it would cross, then the
  // visible window is clamped into the new extended range.
  void SetWholeMin(double x);
  void SetWholeMax(double x);
  double SideMargin() const { return FSideMargin; }
  void SetSideMargin(double x);
  double ExtendedMin() const { return FWholeRange.Min - FSideMargin; }
  double ExtendedMax() const { return FWholeRange.Max + FSideMargin; }
  // The assigned end, else the extended one.
  double VisualMin() const;
  double VisualMax() const;
  // Assigns the end when it lies inside the extended range (the two ends
  // never cross); at or beyond the extended end it becomes automatic again.
  void SetVisualMin(double x);
  void SetVisualMax(double x);
  // The window as stored (the effective ends once clamped).
  const TxxChartDataRange& StoredVisualRange() const { return FVisualRange; }
  // +1 narrows the window by a tenth of the whole range, 5 % at each end; -1
  // widens it likewise.
  void Zoom(float delta);

 private:
  friend class TxxChartCustomAxis;
  void Changed();
  // The visible ends inside the extended range; automatic ends store it.
  void ClampVisualRange();
  void SetDefaultSideMargin(double margin);

  TxxChartRangeAssignedValues FAssignedValues;
  TxxChartCustomAxis* FAxis;
  double FSideMargin = 0;
  TxxChartDataRange FVisualRange;
  TxxChartDataRange FWholeRange;
};
