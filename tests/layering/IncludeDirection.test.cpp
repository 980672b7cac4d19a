// The direction of includes between the folders of src/: a folder includes
// only from the folders below it, as its library links only those. Includes
// name headers without a path (each library lends its folder as an include
// folder), so a header is found by its file name; there is one file of each
// name in src/.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

// One layer: a folder of src/ (its subfolders too, unless they are layers of
// their own) or a single header, and the layers it may include directly; what
// those may include it may include too.
struct TLayer {
  const char* Place;
  std::vector<const char*> Below;
};

// The layers, as the libraries' links make them.
const std::vector<TLayer> kLayers = {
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
    {"ui/UI.Intf.h", {"exchange/types", "services/types", "smartcontract", "transaction", "lib"}},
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

// What each layer may include: itself and every layer below it, however far.
std::map<std::string, std::set<std::string>> Reach(const std::vector<TLayer>& layers) {
  std::map<std::string, std::vector<std::string>> below;
  for (const TLayer& layer : layers) below[layer.Place].assign(layer.Below.begin(), layer.Below.end());
  std::map<std::string, std::set<std::string>> reach;
  for (const TLayer& layer : layers) {
    std::set<std::string>& seen = reach[layer.Place];
    std::vector<std::string> open{layer.Place};
    while (!open.empty()) {
      const std::string place = open.back();
      open.pop_back();
      if (!seen.insert(place).second) continue;
      for (const std::string& next : below[place]) open.push_back(next);
    }
  }
  return reach;
}

// The layer of `path` (relative to src/, with "/"): the longest place that is
// the path itself or a folder above it; empty when none is.
std::string LayerOf(const std::vector<TLayer>& layers, const std::string& path) {
  std::string found;
  for (const TLayer& layer : layers) {
    const std::string place = layer.Place;
    const bool holds = path == place || path.starts_with(place + "/");
    if (holds && place.size() > found.size()) found = place;
  }
  return found;
}

bool IsSource(const fs::path& file) {
  const std::string ext = file.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inc";
}

// Every include of the source files under `src` that the layers do not allow,
// one line each: "<file>:<line>: ...", naming the two places.
std::vector<std::string> CheckIncludes(const fs::path& src, const std::vector<TLayer>& layers) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(src))
    if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::map<std::string, std::string> byName;  // file name: path relative to src
  for (const fs::path& file : files)
    byName.emplace(file.filename().string(), file.lexically_relative(src).generic_string());

  const auto reach = Reach(layers);
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> faults;
  for (const fs::path& file : files) {
    const std::string from = file.lexically_relative(src).generic_string();
    const std::string fromLayer = LayerOf(layers, from);
    if (fromLayer.empty()) {
      faults.push_back("src/" + from + ": its folder is in no layer of the table");
      continue;
    }
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (line.find("include") == std::string::npos || !std::regex_search(line, match, include)) continue;
      const std::string name = match[1].str();
      // Beside the including file first, as the compiler looks; then by name.
      std::string to;
      const fs::path beside = (file.parent_path() / name).lexically_normal();
      if (fs::exists(beside)) {
        to = beside.lexically_relative(src).generic_string();
      } else if (const auto known = byName.find(fs::path(name).filename().string()); known != byName.end()) {
        to = known->second;
      } else {
        continue;  // not a header of src/ (a generated or outside one)
      }
      const std::string toLayer = LayerOf(layers, to);
      if (reach.at(fromLayer).contains(toLayer)) continue;
      faults.push_back("src/" + from + ":" + std::to_string(number) + ": \"" + name + "\" is in src/" +
                       (toLayer.empty() ? to : toLayer) + ", which src/" + fromLayer + " may not include");
    }
  }
  return faults;
}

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

// The check itself, on a small tree of the same layout.
TEST(IncludeDirection, AnUpwardIncludeIsNamedWithItsFileLineAndFolders) {
  const TTempFolder tree("zt_layering");
  const fs::path src = fs::path(tree.Path()) / "src";
  const auto write = [&](const std::string& path, const std::string& text) {
    fs::create_directories((src / path).parent_path());
    std::ofstream(src / path) << text;
  };
  write("lib/Lib.Types.h", "#pragma once\n");
  write("ui/UI.Intf.h", "#pragma once\n#include \"Lib.Types.h\"\n");
  write("ui/UI.Core.h", "#pragma once\n#include \"UI.Intf.h\"\n");
  write("services/Nft.Core.cpp",
        "#include \"Lib.Types.h\"\n\n  #  include \"UI.Intf.h\"\n#include <vector>\n");
  write("lib/Lib.Log.cpp", "#include \"UI.Core.h\"\n");
  const std::vector<TLayer> layers = {
      {"lib", {}}, {"ui/UI.Intf.h", {"lib"}}, {"ui", {"ui/UI.Intf.h", "lib"}}, {"services", {"lib"}}};

  EXPECT_EQ(CheckIncludes(src, layers),
            (std::vector<std::string>{
                "src/lib/Lib.Log.cpp:1: \"UI.Core.h\" is in src/ui, which src/lib may not include",
                "src/services/Nft.Core.cpp:3: \"UI.Intf.h\" is in src/ui/UI.Intf.h, which src/services may "
                "not include"}));

  // Allowed, the same include passes; a folder outside the table does not.
  std::vector<TLayer> allowing = layers;
  allowing[3].Below.push_back("ui/UI.Intf.h");
  write("tools/Tool.cpp", "#include \"Lib.Types.h\"\n");
  EXPECT_EQ(CheckIncludes(src, allowing),
            (std::vector<std::string>{
                "src/lib/Lib.Log.cpp:1: \"UI.Core.h\" is in src/ui, which src/lib may not include",
                "src/tools/Tool.cpp: its folder is in no layer of the table"}));
}

}  // namespace
