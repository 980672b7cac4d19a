/*
 * Runs CheckIncludes on small source trees written to temporary folders and compares the complete
 * list of faults, so an extra, missing or reordered message fails as well. The first test follows
 * one tree through a change of its table. The second lays the files of each case over a tree
 * without faults, so that each expected fault comes from that case alone.
 */
#include "Layering.Includes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

using TFiles = std::vector<std::pair<std::string, std::string>>;  // path under src/, text

// An existing file is replaced, which lets a case change a file of the base tree. The temporary
// stream closes at the end of its statement, so the text is on disk before the check reads it.
void Write(const fs::path& src, const TFiles& files) {
  for (const auto& [path, text] : files) {
    fs::create_directories((src / path).parent_path());
    std::ofstream(src / path) << text;
  }
}

TEST(IncludeCheck, AnUpwardIncludeIsNamedWithItsFileLineAndFolders) {
  const TTempFolder tree("zt_layering");
  const fs::path src = fs::path(tree.Path()) / "src";
  Write(src, {{"lib/Lib.Types.h", "#pragma once\n"},
              {"ui/UI.Intf.h", "#pragma once\n#include \"Lib.Types.h\"\n"},
              {"ui/UI.Core.h", "#pragma once\n#include \"UI.Intf.h\"\n#include \"Lib.Types.h\"\n"},
              {"services/Nft.Core.cpp",
               "#include \"Lib.Types.h\"\n\n  #  include \"UI.Intf.h\"\n#include <vector>\n"},
              {"lib/Lib.Log.cpp", "#include \"UI.Core.h\"\n"}});
  // A row may name a single header: UI.Intf.h is a place of its own, apart from the rest of ui.
  const TLayers layers = {
      {"lib", {}}, {"ui/UI.Intf.h", {"lib"}}, {"ui", {"ui/UI.Intf.h", "lib"}}, {"services", {"lib"}}};

  // Faults follow the sorted paths, so lib comes before services whatever the order of writing.
  EXPECT_EQ(CheckIncludes(src, layers),
            (std::vector<std::string>{
                "src/lib/Lib.Log.cpp:1: \"UI.Core.h\" is in src/ui, which src/lib may not include",
                "src/services/Nft.Core.cpp:3: \"UI.Intf.h\" is in src/ui/UI.Intf.h, which src/services may "
                "not include"}));

  // Allowed, the same include passes; a folder outside the table does not.
  TLayers allowing = layers;
  // Index 3 is the services row, so this depends on the order of the table above. Nft.Core.cpp
  // includes the header, so the new entry is not reported as unused.
  allowing[3].Below.push_back("ui/UI.Intf.h");
  Write(src, {{"tools/Tool.cpp", "#include \"Lib.Types.h\"\n"}});
  EXPECT_EQ(CheckIncludes(src, allowing),
            (std::vector<std::string>{
                "src/lib/Lib.Log.cpp:1: \"UI.Core.h\" is in src/ui, which src/lib may not include",
                "src/tools/Tool.cpp: its folder is in no layer of the table"}));
}

// Each case adds its files to a tree that keeps its rows exactly, with a
// place (app) that reaches lib only through ui.
TEST(IncludeCheck, EachBreakOfTheRowsIsNamed) {
  // Each entry of the rows is needed by some file here, or the check would report it as unused.
  // The outside headers in Nft.Core.cpp must pass without a fault.
  const TFiles kTree = {
      {"lib/Lib.Types.h", "#pragma once\n"},
      {"ui/UI.Intf.h", "#pragma once\n#include \"Lib.Types.h\"\n"},
      {"ui/UI.Core.h", "#pragma once\n#include \"UI.Intf.h\"\n#include <Lib.Types.h>\n"},
      {"services/Nft.Core.cpp",
       "#include \"Lib.Types.h\"\n#include <vector>\n#include <QWidget>\n#include <nlohmann/json.hpp>\n"},
      {"app/App.Core.cpp", "#include \"UI.Core.h\"\n"}};
  // A row is not transitive: app lists ui alone, so it may not include lib although ui does.
  const TLayers kLayers = {{"lib", {}},
                           {"ui/UI.Intf.h", {"lib"}},
                           {"ui", {"ui/UI.Intf.h", "lib"}},
                           {"services", {"lib"}},
                           {"app", {"ui"}}};
  // Files are added to the base tree or replace one of its files; Faults is the whole expected
  // result, empty for the tree alone.
  const struct {
    const char* What;
    TFiles Files;
    std::vector<std::string> Faults;
  } kCases[] = {
      {"the tree alone keeps its rows", {}, {}},
      {"a header of src/ in angle brackets, with a path and a comment after",
       {{"services/Nft.View.cpp", "#include <vector>\n#include <ui/UI.Core.h>  // the screens\n"}},
       {"src/services/Nft.View.cpp:2: \"ui/UI.Core.h\" is in src/ui, which src/services may not include"}},
      {"an include inside #if, spaced out, with a comment after",
       {{"services/Nft.Io.cpp",
         "#if defined(ZT_SCREENS)\n  #  include <UI.Intf.h> /* the view */\n#endif\n"}},
       {"src/services/Nft.Io.cpp:2: \"UI.Intf.h\" is in src/ui/UI.Intf.h, which src/services may not "
        "include"}},
      {"a path beside the including file",
       {{"services/parts/Nft.Parts.cpp", "#include \"../../ui/UI.Intf.h\"\n"}},
       {"src/services/parts/Nft.Parts.cpp:1: \"../../ui/UI.Intf.h\" is in src/ui/UI.Intf.h, which "
        "src/services may not include"}},
      {"a place that only a listed place reaches",
       {{"app/App.Log.cpp", "#include \"Lib.Types.h\"\n"}},
       {"src/app/App.Log.cpp:1: \"Lib.Types.h\" is in src/lib, which src/app may not include"}},
      {"a row's place that none of its files includes",
       {{"ui/UI.Core.h", "#pragma once\n#include \"UI.Intf.h\"\n"}},
       {"src/ui: its row lists src/lib, which none of its files includes"}},
      {"two headers of one name",
       {{"lib/Lib.Log.h", "#pragma once\n"}, {"services/Lib.Log.h", "#pragma once\n"}},
       {"src/services/Lib.Log.h: src/lib/Lib.Log.h has the same name"}},
  };
  for (const auto& test : kCases) {
    // A new folder for each case keeps the files of one from reaching the next.
    const TTempFolder tree("zt_layering");
    const fs::path src = fs::path(tree.Path()) / "src";
    Write(src, kTree);
    // Must come second: the case about an unused entry overwrites UI.Core.h with a text that no
    // longer includes Lib.Types.h.
    Write(src, test.Files);
    EXPECT_EQ(CheckIncludes(src, kLayers), test.Faults) << test.What;
  }
}

}  // namespace
