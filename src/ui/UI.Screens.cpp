#include "UI.Screens.h"

#include <array>

namespace {

std::array<TScreenFactory, kScreenSlotCount>& ScreenFactories() {
  static std::array<TScreenFactory, kScreenSlotCount> factories;
  return factories;
}

std::array<TFrameFactory, kFrameSlotCount>& FrameFactories() {
  static std::array<TFrameFactory, kFrameSlotCount> factories;
  return factories;
}

}  // namespace

void RegisterScreen(TScreenSlot slot, TScreenFactory factory) {
  ScreenFactories()[static_cast<size_t>(slot)] = std::move(factory);
}

void RegisterFrame(TFrameSlot slot, TFrameFactory factory) {
  FrameFactories()[static_cast<size_t>(slot)] = std::move(factory);
}

const TScreenFactory& ScreenFactory(TScreenSlot slot) { return ScreenFactories()[static_cast<size_t>(slot)]; }

const TFrameFactory& FrameFactory(TFrameSlot slot) { return FrameFactories()[static_cast<size_t>(slot)]; }

void ClearScreenRegistry() {
  for (auto& factory : ScreenFactories()) factory = nullptr;
  for (auto& factory : FrameFactories()) factory = nullptr;
}
