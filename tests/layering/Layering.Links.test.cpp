#include "Layering.Links.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Each case drops a library's line from a list that keeps the rows exactly
// (main has two libraries; ui's interface header has one of its own) and adds
// one, as CMake writes them.
TEST(LinkCheck, EachDifferenceNamesThePlaceAndTheLibrary) {
  const std::vector<std::string> kLibraries = {"zt_lib\tlib\tThreads::Threads;dl", "zt_ui_intf\tui\t;zt_lib",
                                               "zt_ui\tui\tzt_ui_intf;zt_lib;Qt6::Widgets;zt_ui_intf;zt_lib",
                                               "zt_settings\tmain\tzt_lib",
                                               "zt_main\tmain\tzt_settings;zt_ui;Qt6::Widgets"};
  const TLayers kLayers = {{"lib", {}},
                           {"ui/UI.Intf.h", {"lib"}, "zt_ui_intf"},
                           {"ui", {"ui/UI.Intf.h", "lib"}},
                           {"main", {"ui", "lib"}}};
  const struct {
    const char* What;
    const char* Drop;
    const char* Add;
    std::vector<std::string> Faults;
  } kCases[] = {
      {"the links alone keep the rows", nullptr, nullptr, {}},
      {"a link that the row does not list",
       "zt_settings",
       "zt_settings\tmain\tzt_lib;zt_ui_intf",
       {"src/main: its library zt_settings links zt_ui_intf (src/ui/UI.Intf.h), which its row does not "
        "list"}},
      {"a place of the row that no library of the place links",
       "zt_main",
       "zt_main\tmain\tzt_settings;Qt6::Widgets",
       {"src/main: its row lists src/ui, which none of its libraries links"}},
      {"a library whose folder has no row",
       nullptr,
       "zt_tools\ttools\tzt_lib",
       {"src/tools: its library zt_tools has no row in the table"}},
      {"a row that no library is made of",
       "zt_ui_intf",
       nullptr,
       {"src/ui/UI.Intf.h: no library is made of it",
        "src/ui: its row lists src/ui/UI.Intf.h, which none of its libraries links"}},
  };
  const TTempFolder folder("zt_layering");
  const fs::path file = folder / "Libraries.txt";
  for (const auto& test : kCases) {
    {
      std::ofstream out(file);
      for (const std::string& line : kLibraries)
        if (test.Drop == nullptr || !line.starts_with(std::string(test.Drop) + "\t")) out << line << "\n";
      if (test.Add != nullptr) out << test.Add << "\n";
    }
    EXPECT_EQ(CheckLinks(file, kLayers), test.Faults) << test.What;
  }

  std::ofstream(file) << "zt_lib\tlib\t\nzt_lib lib\n";
  EXPECT_EQ(CheckLinks(file, {{"lib", {}}}),
            (std::vector<std::string>{file.string() + ":2: not \"<library>\\t<folder>\\t<links>\""}));
  EXPECT_EQ(CheckLinks(folder / "None.txt", {{"lib", {}}}),
            (std::vector<std::string>{(folder / "None.txt") + ": cannot be read",
                                      "src/lib: no library is made of it"}));
}

}  // namespace
