/*
 * Runs CheckLinks on lists written to a temporary file and compares the complete fault lists, so
 * wording and order count too. The base list and table agree with each other, and each case
 * changes the list by at most one line dropped and one added. Malformed and unreadable files are
 * tried at the end with a table of one row.
 */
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
// (main has two libraries) and adds
// one, as CMake writes them.
TEST(LinkCheck, EachDifferenceNamesThePlaceAndTheLibrary) {
  // Empty pieces, repeated links and outside libraries are mixed in on purpose: none of them may
  // cause a fault.
  const std::vector<std::string> kLibraries = {
      "zt_lib\tlib\tThreads::Threads;dl", "zt_interfaces\tinterfaces\t;zt_lib",
      "zt_ui\tui\tzt_interfaces;zt_lib;Qt6::Widgets;zt_interfaces;zt_lib", "zt_settings\tmain\tzt_lib",
      "zt_main\tmain\tzt_settings;zt_ui;Qt6::Widgets"};
  const TLayers kLayers = {
      {"lib", {}}, {"interfaces", {"lib"}}, {"ui", {"interfaces", "lib"}}, {"main", {"ui", "lib"}}};
  const struct {
    const char* What;
    const char* Drop;
    const char* Add;
    std::vector<std::string> Faults;
  } kCases[] = {
      {"the links alone keep the rows", nullptr, nullptr, {}},
      {"a link that the row does not list",
       "zt_settings",
       "zt_settings\tmain\tzt_lib;zt_interfaces",
       {"src/main: its library zt_settings links zt_interfaces (src/interfaces), which its row does "
        "not list"}},
      {"a place of the row that no library of the place links",
       "zt_main",
       "zt_main\tmain\tzt_settings;Qt6::Widgets",
       {"src/main: its row lists src/ui, which none of its libraries links"}},
      {"a library whose folder has no row",
       nullptr,
       "zt_tools\ttools\tzt_lib",
       {"src/tools: its library zt_tools has no row in the table"}},
      {"a row that no library is made of",
       "zt_interfaces",
       nullptr,
       {"src/interfaces: no library is made of it",
        "src/ui: its row lists src/interfaces, which none of its libraries links"}},
  };
  const TTempFolder folder("zt_layering");
  const fs::path file = folder / "Libraries.txt";
  for (const auto& test : kCases) {
    {
      // The inner block closes the stream, so the whole list is in the file before CheckLinks
      // reads it.
      std::ofstream out(file);
      // The tab after the dropped name makes the match cover the whole library name, not just its
      // beginning.
      for (const std::string& line : kLibraries)
        if (test.Drop == nullptr || !line.starts_with(std::string(test.Drop) + "\t")) out << line << "\n";
      if (test.Add != nullptr) out << test.Add << "\n";
    }
    EXPECT_EQ(CheckLinks(file, kLayers), test.Faults) << test.What;
  }

  std::ofstream(file) << "zt_lib\tlib\t\nzt_lib lib\n";
  EXPECT_EQ(CheckLinks(file, {{"lib", {}}}),
            (std::vector<std::string>{file.string() + ":2: not \"<library>\\t<folder>\\t<links>\""}));
  // An unreadable file counts as an empty list, so the row is reported as well.
  EXPECT_EQ(CheckLinks(folder / "None.txt", {{"lib", {}}}),
            (std::vector<std::string>{(folder / "None.txt") + ": cannot be read",
                                      "src/lib: no library is made of it"}));
}

}  // namespace
