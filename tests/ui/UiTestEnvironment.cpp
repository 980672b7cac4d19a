// One application object for the whole program, created before the first case
// and freed after the last; the screens run offscreen also outside CTest. The
// cases see the program's font from the first on, not only once some case has
// made a UI core, which installs it for good.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "UI.Application.h"
#include "UI.PlatformServices.h"

namespace {

class TQtEnvironment final : public testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    FApplication = std::make_unique<TApplication>();
    InstallDefaultFontFamily(kDefaultFontFamily);
  }
  void TearDown() override { FApplication.reset(); }

 private:
  std::unique_ptr<TApplication> FApplication;
};

[[maybe_unused]] testing::Environment* const GEnvironment =
    testing::AddGlobalTestEnvironment(new TQtEnvironment);

}  // namespace
