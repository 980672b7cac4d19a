#pragma once
// One timer drives every running animation and inertial glide. While anything
// is registered and an application object exists, a Qt timer calls
// ProcessAniTicks about every 8 ms; tests call it themselves after moving the
// UI clock. Main thread only.

class IAniTickable {
 public:
  virtual ~IAniTickable() = default;
  // Reads the UI clock and brings the object up to date.
  virtual void AniTick() = 0;
};

constexpr int kAniTimerIntervalMs = 8;

// Registering twice is harmless; an object must remove itself before it dies.
void AddAniTick(IAniTickable* item);
void RemoveAniTick(IAniTickable* item);
bool HasAniTick(const IAniTickable* item);
// Ticks every registered object once, in registration order. Objects added or
// removed by a tick are taken into account from the next call on.
void ProcessAniTicks();
