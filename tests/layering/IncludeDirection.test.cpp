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
    {"nftnumbers", {"lib"}},
    {"engine", {"Crypto", "lib"}},
    {"Blockchain", {"engine", "lib"}},
    // The headers that cross layers: the core's and the screens' interfaces,
    // the services' and clients' interfaces and reports, the shared records.
    {"interfaces", {"engine", "lib"}},
    {"request", {"engine", "Crypto", "lib"}},
    {"queries", {"Blockchain", "interfaces", "engine", "Crypto", "lib"}},
    {"smartcontract", {"Blockchain", "interfaces", "request", "engine", "Crypto", "lib"}},
    {"transaction", {"queries", "Blockchain", "interfaces", "request", "engine", "Crypto", "lib"}},
    {"net", {"queries", "smartcontract", "Blockchain", "request", "lib"}},
    // The chain's records as JSON, for the web API and the webhooks alike.
    {"jsonforms", {"queries", "smartcontract", "Blockchain", "interfaces", "engine", "Crypto", "lib"}},
    {"storage", {"net", "queries", "interfaces", "engine", "Crypto", "lib"}},
    {"exchange",
     {"net", "transaction", "queries", "Blockchain", "interfaces", "request", "engine", "Crypto", "lib"}},
    {"services",
     {"jsonforms", "net", "transaction", "queries", "smartcontract", "Blockchain", "interfaces", "request",
      "Crypto", "nftnumbers", "lib"}},
    {"webapi",
     {"jsonforms", "net", "transaction", "queries", "smartcontract", "Blockchain", "interfaces", "request",
      "engine", "Crypto", "nftnumbers", "lib"}},
    {"Wallets", {"services", "interfaces", "engine", "Crypto", "lib"}},
    {"app",
     {"storage", "net", "transaction", "queries", "smartcontract", "Blockchain", "interfaces", "request",
      "engine", "Crypto", "nftnumbers", "lib"}},
    {"app/net", {"app", "net", "interfaces", "lib"}},
    // The screens know the core only by its interface and its records.
    {"ui", {"interfaces", "lib"}},
    {"ui/frames", {"ui", "interfaces", "lib"}},
    {"ui/charts", {"ui", "interfaces", "lib"}},
    {"ui/forms", {"ui/charts", "ui/frames", "ui", "interfaces", "lib"}},
    {"ui/chat", {"ui/forms", "ui/frames", "ui", "interfaces", "lib"}},
    {"main",
     {"app/net", "Wallets", "app", "ui/chat", "exchange", "services", "storage", "ui/forms", "webapi",
      "transaction", "ui", "interfaces", "nftnumbers", "lib"}},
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
