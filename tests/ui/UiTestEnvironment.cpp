// One application object for the whole program, created before the first case
// and freed after the last; the screens run offscreen also outside CTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "UI.Application.h"

namespace {

class TQtEnvironment final : public testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    FApplication = std::make_unique<TApplication>();
  }
  void TearDown() override { FApplication.reset(); }

 private:
  std::unique_ptr<TApplication> FApplication;
};

[[maybe_unused]] testing::Environment* const GEnvironment =
    testing::AddGlobalTestEnvironment(new TQtEnvironment);

}  // namespace
