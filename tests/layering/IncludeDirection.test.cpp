// The direction of includes between the places of src/: the files of a place
// include from the places its row lists and from nowhere else, as its library
// links exactly those. The rows are the libraries' links, which CMake lists
// for this test; every header of src/ has a name of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Layering.Includes.h"
#include "Layering.Links.h"
#include "Layering.Table.h"

namespace {

namespace fs = std::filesystem;

// The layers, bottom-up, as the libraries link them.
const TLayers kLayers = {
    {"lib", {}},
    {"Crypto", {"lib"}},
    {"Blockchain/engine", {"Crypto", "lib"}},
    {"Blockchain", {"Blockchain/engine", "Crypto", "lib"}},
    {"transaction/request", {"Blockchain/engine", "Crypto", "lib"}},
    {"transaction/queries", {"Blockchain", "Blockchain/engine", "lib"}},
    {"transaction", {"transaction/queries", "transaction/request", "Blockchain", "Crypto", "lib"}},
    {"smartcontract", {"transaction/request", "Blockchain", "Blockchain/engine", "Crypto", "lib"}},
    {"net", {"smartcontract", "transaction/queries", "Blockchain", "Blockchain/engine", "lib"}},
    {"exchange/types", {"lib"}},
    {"services/types", {"lib"}},
    {"services/numbers", {"lib"}},
    {"app/api",
     {"exchange/types", "services/types", "smartcontract", "transaction", "transaction/queries", "lib"}},
    {"ui/UI.Intf.h",
     {"exchange/types", "services/types", "smartcontract", "transaction", "lib"},
     "zt_ui_intf"},
    {"webapi",
     {"services/numbers", "app/api", "transaction", "smartcontract", "transaction/queries", "Blockchain",
      "net", "Crypto", "lib"}},
    {"storage", {"app/api", "net", "transaction/queries", "Blockchain/engine", "Crypto", "lib"}},
    {"exchange",
     {"exchange/types", "app/api", "transaction", "transaction/queries", "net", "Blockchain/engine", "lib"}},
    {"services",
     {"services/types", "services/numbers", "app/api", "webapi", "net", "transaction", "Blockchain", "lib"}},
    {"Wallets", {"services", "Blockchain", "Crypto", "lib"}},
    {"ui", {"ui/UI.Intf.h", "app/api", "lib"}},
    {"ui/frames", {"ui"}},
    {"ui/charts", {"ui"}},
    {"ui/forms", {"ui/frames", "ui/charts"}},
    {"ui/chat", {"ui/forms", "services"}},
    {"app",
     {"app/api", "ui/UI.Intf.h", "webapi", "storage", "exchange", "services", "net", "smartcontract",
      "transaction", "transaction/queries", "Blockchain", "lib"}},
    {"app/net", {"app", "net"}},
    {"main",
     {"app", "app/net", "ui", "ui/frames", "ui/forms", "ui/chat", "storage", "exchange", "Wallets",
      "services", "webapi", "lib"}},
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(IncludeDirection, EveryIncludeOfTheSourcesGoesDown) {
  const fs::path src = fs::path(ZT_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  const std::vector<std::string> faults = CheckIncludes(src, kLayers);
  EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(IncludeDirection, EveryRowIsItsLibrariesLinks) {
  const std::vector<std::string> faults = CheckLinks(ZT_LIBRARIES, kLayers);
  EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(IncludeDirection, EveryLayerIsInTheTreeAndNoneReachesUpToItself) {
  const fs::path src = fs::path(ZT_SOURCE_DIR) / "src";
  std::set<std::string> places;
  for (const TLayer& layer : kLayers) {
    EXPECT_TRUE(places.insert(layer.Place).second) << layer.Place << " is listed twice";
    EXPECT_TRUE(fs::exists(src / layer.Place)) << layer.Place << " is not in src/";
  }
  for (const TLayer& layer : kLayers)
    for (const char* below : layer.Below) EXPECT_TRUE(places.contains(below)) << below << " has no row";
  // A cycle would let two folders include each other.
  const auto reach = Reach(kLayers);
  for (const TLayer& layer : kLayers)
    for (const char* below : layer.Below)
      EXPECT_FALSE(reach.contains(below) && reach.at(below).contains(layer.Place))
          << layer.Place << " and " << below << " reach each other";
}

}  // namespace
